/*
 * Runs the server binary as a child process with a private temporary folder holding its secrets,
 * pictures, clock, port file and log. The constructor writes the input files, and Start forks,
 * executes the binary and polls until the port file and the health endpoint show that it is ready.
 * The port read there is the one that Client connects to, so Client is useful only after a
 * successful Start. A positive pid means there is a child still to be reaped, and Kill and Stop do
 * nothing without one.
 */
#include "tests/server/ServerProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <httplib.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace server::test {


ServerProcess::ServerProcess(Options options_) : options(std::move(options_)) {
    std::random_device device;
    folder = std::filesystem::temp_directory_path() /
             ("brevanta-server-it-" + std::to_string(::getpid()) + "-" + std::to_string(device() % 1000000000u));
    std::filesystem::create_directories(folder / "images");
    std::ofstream(folder / "token") << options.token << "\n";
    std::ofstream(folder / "country-key") << options.countryKey << "\n";
    std::ofstream(folder / "countries") << options.countryTable;
    // Settled once here, so a later Start reopens the same database file and finds the data of the
    // previous run.
    if (options.databaseUrl.empty()) options.databaseUrl = "sqlite:" + (folder / "server.db").string();
}

ServerProcess::~ServerProcess() {
    Stop();
    // With an error_code, remove_all reports failure through it instead of throwing a filesystem
    // error out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

bool ServerProcess::Start() {
    std::filesystem::path portFile = folder / "port";
    // A port file left by an earlier run would otherwise be read below as the new server's port.
    std::filesystem::remove(portFile);
    std::vector<std::string> arguments = {BREVANTA_SERVER_BINARY, "--listen", options.listen,
                                          "--db", options.databaseUrl, "--images", (folder / "images").string(),
                                          "--port-file", portFile.string(), "--country-table",
                                          (folder / "countries").string(), "--clock-file",
                                          (folder / "clock").string(), "--threads", "4", "--poll-ms", "100"};
    if (options.withToken) arguments.insert(arguments.end(), {"--token-file", (folder / "token").string()});
    if (options.withCountryKey) {
        arguments.insert(arguments.end(), {"--country-key-file", (folder / "country-key").string()});
    }
    arguments.insert(arguments.end(), options.extraArguments.begin(), options.extraArguments.end());

    std::string logPath = (folder / "server.log").string();
    pid = ::fork();
    if (pid == 0) {
        int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(log, 1);
        ::dup2(log, 2);
        // execv needs a null-terminated array of mutable pointers. They point into the strings of
        // arguments, which must stay unchanged until the call.
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // The child has exited and is now reaped. Its pid may be reused by the system, so it is
        // cleared before anything can signal it.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return false;
        }
        std::ifstream in(portFile);
        if (in >> port && port > 0) {
            auto client = Client();
            if (auto answer = client->Get("/healthz"); answer && answer->status == 200) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On a timeout pid stays set, so Stop or the destructor can still end the child.
    return false;
}

void ServerProcess::Kill() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

void ServerProcess::Stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    // Waits up to 200 × 25 ms, about 5 seconds, for an orderly exit before falling back to
    // SIGKILL.
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    Kill();
}

std::unique_ptr<httplib::Client> ServerProcess::Client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_connection_timeout(5);
    client->set_read_timeout(10);
    return client;
}

void ServerProcess::SetTime(std::int64_t unixSeconds) const {
    // Replace, not rewrite in place: the server never reads half a number.
    std::filesystem::path next = folder / "clock.next";
    // The temporary stream closes at the end of this statement, so the number is written out
    // before the rename.
    std::ofstream(next) << unixSeconds << "\n";
    std::filesystem::rename(next, folder / "clock");
}

std::string ServerProcess::LogText() const {
    std::ifstream in(folder / "server.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace server::test
