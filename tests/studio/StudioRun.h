#pragma once

// Runs `brevanta-studio` with arguments as the studio's shell would, and reads back its exit status
// and everything it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace studio::test {

struct CommandRun {
    int status = -1;
    std::string output;
};

inline CommandRun Studio(const std::string& arguments) {
    CommandRun run;
    const std::string command = std::string(BREVANTA_STUDIO_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace studio::test
