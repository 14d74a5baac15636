#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "server/HttpLimits.h"
#include "server/HttpService.h"

namespace server {

// The event-driven HTTP/1.1 transport: a few event loops, one thread each, read
// and write every connection, and a fixed pool of workers (limits.threads) runs the
// handlers, so a waiting or slow connection holds no thread and a handler that
// waits for the database holds up no other connection. Connections past the
// limit are answered 503 at once.
class HttpListener {
public:
    HttpListener(HttpLimits limits, HttpService& service);
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // The port listened on (port 0 picks one); nullopt (logged) when the address is taken or invalid.
    std::optional<int> Bind(const std::string& host, int port);
    // Serves on the pool until Stop.
    void Run();
    // Safe from any thread, before or during Run.
    void Stop();

    std::size_t OpenConnections() const { return openCount; }

private:
    static constexpr std::size_t kMaxLoopThreads = 4;
    struct Loop;
    void Accept();

    HttpLimits limits;
    HttpService& service;
    std::atomic<std::size_t> openCount{0};
    std::unique_ptr<Loop> loop;
};

}  // namespace server
