#include "server/HttpListener.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/executor_work_guard.hpp>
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

// Reading, parsing and writing take microseconds: a few event loops serve every
// connection, one thread each, a quarter of the cores this process may run on
// (more would only take turns on them). Each connection stays on one loop.
// The workers are declared last, so they stop and finish before the loops they post answers to go.
struct HttpListener::Loop {
    using Guard = asio::executor_work_guard<asio::io_context::executor_type>;

    Loop(std::size_t loopCount, std::size_t workerThreads) : loops(MakeLoops(loopCount)), workers(workerThreads) {
        for (auto& io : loops) guards.emplace_back(io->get_executor());
    }

    static std::vector<std::unique_ptr<asio::io_context>> MakeLoops(std::size_t count) {
        std::vector<std::unique_ptr<asio::io_context>> made;
        // One thread runs each: the hint spares the loop waking others.
        for (std::size_t i = 0; i < count; ++i) made.push_back(std::make_unique<asio::io_context>(1));
        return made;
    }

    asio::io_context& Next() { return *loops[next++ % loops.size()]; }

    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<Guard> guards;  // a loop with no connection yet still runs
    std::size_t next = 0;
    tcp::acceptor acceptor{*loops.front()};
    asio::steady_timer retry{*loops.front()};
    asio::thread_pool workers;
};

HttpListener::HttpListener(HttpLimits limits_, HttpService& service_)
    : limits(limits_),
      service(service_),
      loop(std::make_unique<Loop>(std::clamp<std::size_t>(UsableCores() / 4, 1, kMaxLoopThreads),
                                  std::max<std::size_t>(limits_.threads, 1))) {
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
        tcp::resolver resolver(*loop->loops.front());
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
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < loop->loops.size(); ++i) others.emplace_back([io = loop->loops[i].get()] { io->run(); });
    loop->loops.front()->run();
    for (std::thread& thread : others) thread.join();
}

void HttpListener::Stop() {
    for (auto& io : loop->loops) io->stop();
    loop->workers.stop();
}

void HttpListener::Accept() {
    loop->acceptor.async_accept(loop->Next(), [this](boost::system::error_code error, HttpConnection::Socket socket) {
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
