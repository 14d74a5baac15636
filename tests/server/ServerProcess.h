#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace httplib {
class Client;
}

namespace server::test {

// The real brevanta-server, started on a free loopback port with its own
// folder (pictures, secrets, log). Stopped when destroyed.
class ServerProcess {
public:
    struct Options {
        std::string databaseUrl;  // empty: a SQLite file in the folder
        std::string listen = "127.0.0.1:0";
        std::string token = "studio-token-for-tests";
        std::string countryKey = "country-key-for-tests";
        std::string countryTable = "127.0.0.0/8 PT\n";
        std::vector<std::string> extraArguments;
        bool withToken = true;
        bool withCountryKey = true;
    };

    explicit ServerProcess(Options options);
    ServerProcess() : ServerProcess(Options{}) {}
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Starts (or restarts) the server and waits until it answers; false when it
    // exits first or after 20 s.
    bool Start();
    void Kill();  // SIGKILL, no clean-up
    void Stop();  // SIGTERM and wait

    int Port() const { return port; }
    const std::filesystem::path& Folder() const { return folder; }
    const Options& Settings() const { return options; }
    std::unique_ptr<httplib::Client> Client() const;
    // Sets the server's clock (through its clock file).
    void SetTime(std::int64_t unixSeconds) const;
    std::string LogText() const;

private:
    Options options;
    std::filesystem::path folder;
    pid_t pid = -1;
    int port = 0;
};

}  // namespace server::test
