#pragma once

// Runs the real program with control commands on its standard input, as a bot or a reviewer does,
// and reads back its JSON answers, its exit code and its log.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProgramRun {
    std::vector<nlohmann::json> answers;
    std::string log;
    int exitCode = -1;
};

// `commandLine`: the program and its arguments, with any environment assignments before it, as the
// shell reads them. The commands are kept in `folder`/commands.txt and the log in `folder`/log.txt.
inline ProgramRun RunControlled(const std::string& commandLine, const std::vector<std::string>& commands,
                                const std::filesystem::path& folder) {
    const auto input = folder / "commands.txt";
    const auto logFile = folder / "log.txt";
    {
        std::ofstream out(input);
        for (const auto& c : commands) out << c << "\n";
    }
    const std::string command = commandLine + " < '" + input.string() + "' 2>'" + logFile.string() + "'";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[1 << 16];
    std::string line;
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            run.answers.push_back(nlohmann::json::parse(line, nullptr, false));
            line.clear();
        }
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.log = ReadFile(logFile);
    return run;
}

// The address of a loopback port that nothing listens on: connections are refused at once.
inline std::string ClosedPortUrl() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

}  // namespace test
