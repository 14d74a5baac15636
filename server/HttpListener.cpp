#include "server/HttpListener.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <algorithm>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <vector>

#include "server/HttpConnection.h"
#include "server/Log.h"

namespace server {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

// Every connection is a descriptor: take what the system allows, and keep the
// connection limit below it so that accepting never fails for want of one.
std::size_t RaiseDescriptorLimit(std::size_t wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
    rlim_t target = limit.rlim_max == RLIM_INFINITY ? static_cast<rlim_t>(wanted + 1024)
                                                    : std::min<rlim_t>(limit.rlim_max, wanted + 1024);
    if (target > limit.rlim_cur) {
        limit.rlim_cur = target;
        ::setrlimit(RLIMIT_NOFILE, &limit);
        ::getrlimit(RLIMIT_NOFILE, &limit);
    }
    // Room for the database, the log, pictures being read and the refused connections.
    std::size_t usable = limit.rlim_cur > 512 ? static_cast<std::size_t>(limit.rlim_cur) - 512 : 64;
    return std::min(wanted, usable);
}

std::size_t UsableCores() {
    cpu_set_t cores;
    if (::sched_getaffinity(0, sizeof cores, &cores) != 0) return std::thread::hardware_concurrency();
    return static_cast<std::size_t>(CPU_COUNT(&cores));
}

}  // namespace

// The workers are declared last, so they stop and finish before the loop they post answers to goes.
struct HttpListener::Loop {
    explicit Loop(std::size_t workerThreads) : workers(workerThreads) {}

    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::steady_timer retry{io};
    asio::thread_pool workers;
};

HttpListener::HttpListener(HttpLimits limits_, HttpService& service_)
    : limits(limits_), service(service_), loop(std::make_unique<Loop>(std::max<std::size_t>(limits_.threads, 1))) {
    limits.threads = std::max<std::size_t>(limits.threads, 1);
    std::size_t allowed = RaiseDescriptorLimit(limits.maxConnections);
    if (allowed < limits.maxConnections) {
        Log::Warning("connections limited to " + std::to_string(allowed) + " by the descriptor limit");
        limits.maxConnections = allowed;
    }
}

HttpListener::~HttpListener() { Stop(); }

std::optional<int> HttpListener::Bind(const std::string& host, int port) {
    boost::system::error_code error;
    auto address = asio::ip::make_address(host, error);
    if (error) {
        tcp::resolver resolver(loop->io);
        auto found = resolver.resolve(host, "", error);
        if (error || found.empty()) {
            Log::Error("cannot resolve " + host);
            return std::nullopt;
        }
        address = found.begin()->endpoint().address();
    }
    tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    auto& acceptor = loop->acceptor;
    acceptor.open(endpoint.protocol(), error);
    // Address reuse for a quick restart, but no port sharing: a second server on
    // a port in use must fail, not silently take half of the traffic.
    if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        Log::Error("cannot listen on " + host + ":" + std::to_string(port) + ": " + error.message());
        acceptor.close(error);
        return std::nullopt;
    }
    return acceptor.local_endpoint().port();
}

void HttpListener::Run() {
    Accept();
    // Reading, parsing and writing take microseconds: a few loop threads serve every
    // connection, a quarter of the cores this process may run on (more would only
    // take turns on them).
    std::size_t loopThreads = std::clamp<std::size_t>(UsableCores() / 4, 1, kMaxLoopThreads);
    std::vector<std::thread> pool;
    for (std::size_t i = 1; i < loopThreads; ++i) pool.emplace_back([this] { loop->io.run(); });
    loop->io.run();
    for (std::thread& thread : pool) thread.join();
}

void HttpListener::Stop() {
    loop->io.stop();
    loop->workers.stop();
}

void HttpListener::Accept() {
    loop->acceptor.async_accept(asio::make_strand(loop->io), [this](boost::system::error_code error, tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;
        if (error) {
            // Out of descriptors or memory: wait a little instead of spinning on the error.
            Log::Throttled("accept_failed", "http: accept failed: " + error.message());
            loop->retry.expires_after(std::chrono::milliseconds(50));
            loop->retry.async_wait([this](boost::system::error_code) { Accept(); });
            return;
        }
        socket.set_option(tcp::no_delay(true), error);  // answers are small; coalescing only adds latency
        if (openCount >= limits.maxConnections) {
            Log::Throttled("connection_limit", "http: " + std::to_string(openCount.load()) +
                                                   " connections open; a new one is answered 503");
            HttpConnection::RefuseBusy(std::move(socket));
        } else {
            std::make_shared<HttpConnection>(std::move(socket), limits, service, loop->workers, openCount)->Start();
        }
        Accept();
    });
}

}  // namespace server
