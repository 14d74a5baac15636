// brevanta-server: the studio server the game talks to.

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <pthread.h>
#include <thread>

#include "server/Config.h"
#include "server/HttpServer.h"
#include "server/Log.h"
#include "server/Storage.h"

namespace {

// Splits at the last colon, so an IPv6 address keeps its own: "[::1]:8080" gives host "::1" and
// port 8080. On false the config may already hold the new host or port, so the caller must not go
// on with it.
bool SplitListen(const std::string& listen, server::ServerConfig& config) {
    std::size_t colon = listen.rfind(':');
    // A colon at position 0 means an empty host, so ":8080" is refused rather than read as some
    // default address.
    if (colon == std::string::npos || colon == 0) return false;
    config.listenHost = listen.substr(0, colon);
    // The size test leaves a bare "[]" as it is, since stripping it would produce an empty host.
    if (config.listenHost.size() > 2 && config.listenHost.front() == '[' && config.listenHost.back() == ']') {
        config.listenHost = config.listenHost.substr(1, config.listenHost.size() - 2);
    }
    try {
        std::size_t used = 0;
        // stoi stops quietly at the first character that is no digit, so the count it consumed is
        // compared with the whole tail: "80x" uses 2 of 3 characters and fails. An empty tail or a
        // huge number throws and ends in the catch.
        config.listenPort = std::stoi(listen.substr(colon + 1), &used);
        return used == listen.size() - colon - 1 && config.listenPort >= 0 && config.listenPort <= 65535;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    server::ServerConfig config;
    std::string listen;
    std::string tokenFile, countryKeyFile, countryTable, clockFile, portFile;
    std::string images;
    CLI::App app{"brevanta-server: leaderboards, time, documents, pictures and country lookup"};
    app.add_option("--listen", listen, "ADDR:PORT to listen on (port 0 picks a free one)")->required();
    app.add_option("--db", config.databaseUrl, "sqlite:PATH, a plain path, or postgresql://...")->required();
    app.add_option("--images", images, "folder of the picture host")->required();
    app.add_option("--rank", config.rankUrl, "redis://HOST:PORT to keep the rankings in Redis, shared by instances");
    app.add_option("--token-file", tokenFile, "file holding the studio token");
    app.add_option("--country-key-file", countryKeyFile, "file holding the country lookup's access key");
    app.add_option("--country-table", countryTable, "file of \"CIDR CC\" lines");
    app.add_option("--country-default", config.countryDefault, "country code for loopback callers");
    app.add_option("--leaderboard-limit", config.leaderboardLimit, "rows per leaderboard answer")->check(CLI::Range(1, 10000));
    app.add_option("--max-raise-per-minute", config.maxRaisePerMinute, "how much a report may raise an amount per minute")
        ->check(CLI::Range(1, 1000000000));
    app.add_option("--max-amount", config.maxAmount, "the largest amount a report may carry")->check(CLI::Range(1, 1000000000));
    app.add_option("--messages-per-minute", config.messagesPerMinute, "WriteToUs messages per caller address a minute")
        ->check(CLI::Range(1, 100000));
    app.add_option("--max-message-bytes", config.maxMessageBytes, "largest WriteToUs message")->check(CLI::Range(64, 1048576));
    app.add_option("--reports-per-minute", config.reportsPerMinute, "leaderboard reports per caller address a minute")
        ->check(CLI::Range(1, 100000000));
    app.add_option("--new-players-per-minute", config.newPlayersPerMinute, "new player ids per caller address a minute")
        ->check(CLI::Range(1, 100000000));
    app.add_option("--threads", config.http.threads, "threads serving every connection's requests")
        ->check(CLI::Range(1, 1024));
    app.add_option("--max-connections", config.http.maxConnections, "open connections past which a new one gets 503")
        ->check(CLI::Range(1, 1000000));
    // These are read as fractions of a second and converted after parsing. The lower bound of 0.05
    // becomes 50 ms, so no timeout can round down to zero.
    double idleSeconds = 60, headSeconds = 10, bodySeconds = 30;
    app.add_option("--idle-timeout", idleSeconds, "seconds a keep-alive connection may wait for its next request")
        ->check(CLI::Range(0.05, 3600.0));
    app.add_option("--head-timeout", headSeconds, "seconds from a request's first byte to the end of its head")
        ->check(CLI::Range(0.05, 600.0));
    app.add_option("--body-timeout", bodySeconds, "seconds to read a request's body or write an answer")
        ->check(CLI::Range(0.05, 3600.0));
    app.add_option("--db-connections", config.databaseConnections, "PostgreSQL connections")->check(CLI::Range(1, 256));
    app.add_option("--poll-ms", config.pollMilliseconds, "how often to read other instances' writes (0: never)")
        ->check(CLI::Range(0, 60000));
    app.add_option("--clock-file", clockFile, "file whose Unix time overrides the clock (tests)");
    app.add_option("--clock-offset", config.clockOffset, "seconds added to the clock (tests)");
    app.add_option("--port-file", portFile, "file to write the port listened on");
    // The macro returns from main by itself on a bad option or on --help, so the code below runs
    // with values that passed their range checks.
    CLI11_PARSE(app, argc, argv);

    if (!SplitListen(listen, config)) {
        server::Log::Error("--listen wants ADDR:PORT, got " + listen);
        return 2;
    }
    // The cast cuts off fractions of a millisecond: 2.5 gives 2500, and 1.2345 gives 1234.
    auto milliseconds = [](double seconds) { return std::chrono::milliseconds(static_cast<long>(seconds * 1000)); };
    config.http.idleTimeout = milliseconds(idleSeconds);
    config.http.headTimeout = milliseconds(headSeconds);
    config.http.bodyTimeout = milliseconds(bodySeconds);
    config.imagesDir = images;
    // The optional paths are assigned when given, so config keeps its own defaults otherwise.
    if (!tokenFile.empty()) config.tokenFile = tokenFile;
    if (!countryKeyFile.empty()) config.countryKeyFile = countryKeyFile;
    if (!countryTable.empty()) config.countryTable = countryTable;
    if (!clockFile.empty()) config.clockFile = clockFile;
    if (!portFile.empty()) config.portFile = portFile;

    // Signals are taken by one thread that stops the server in an orderly way.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that starts them, so this must come before anything
    // below can start one. A thread with SIGTERM unblocked could take the signal, and its default
    // action would end the process without Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the peer has closed raises SIGPIPE, which ends the process by
    // default. Ignored, it turns into an ordinary write error.
    std::signal(SIGPIPE, SIG_IGN);

    auto storage = server::Storage::Open(config.databaseUrl, config.databaseConnections);
    if (!storage) return 1;
    // Declared after storage and handed a reference to it, so it is destroyed first.
    server::HttpServer http(config, *storage);
    std::atomic<bool> startFailed{false};
    // The thread captures locals of main by reference, which is why main joins it before returning
    // on both paths.
    std::thread stopper([&] {
        int received = 0;
        sigwait(&signals, &received);
        if (!startFailed) server::Log::Info("stopping on signal " + std::to_string(received));
        http.Stop();
    });
    bool served = http.Run();
    if (!served) {
        // Wake the signal thread so the process can end.
        startFailed = true;
        // The signal is blocked, so it stays pending if the thread has not reached sigwait yet and
        // is not lost. The flag is set first so that the thread does not log this wake-up as a
        // real stop request.
        pthread_kill(stopper.native_handle(), SIGTERM);
    }
    // After a normal run the thread has already been released by the signal that stopped the
    // server. Destroying a thread that is still joinable would call std::terminate.
    stopper.join();
    return served ? 0 : 1;
}
