// Loopback HTTP through HttpClient: the cost the client adds per request (worker hand-off,
// libcurl set-up, completion through the main-thread queue), one request at a time and with
// many in flight on the single worker.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"

namespace {

class Queue {
public:
    engine::PostToMain Poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex);
            posted.push_back(std::move(work));
            changed.notify_one();
        };
    }
    void RunOne() {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !posted.empty(); });
            work = std::move(posted.front());
            posted.pop_front();
        }
        work();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> posted;
};

struct Server {
    Server() {
        server.Get("/picture",
                   [this](const httplib::Request&, httplib::Response& res) { res.set_content(body, "image/png"); });
        // Enough handler threads for every connection the client keeps open, connections
        // kept for the whole run, and no Nagle delay between the header and body writes.
        server.new_task_queue = [] { return new httplib::ThreadPool(64); };
        server.set_keep_alive_max_count(1000000);
        server.set_tcp_nodelay(true);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        server.stop();
        thread.join();
    }
    std::string body = std::string(20000, 'p');  // about one small question picture
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

void BM_LoopbackGet(benchmark::State& state) {
    ::setenv("no_proxy", "127.0.0.1", 1);
    Server server;
    Queue queue;
    engine::HttpClient client(queue.Poster());
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/picture";
    const auto inFlight = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    int failures = 0;
    const auto round = [&](int count) {
        for (int i = 0; i < count; ++i) {
            client.Get(url, 10, [&](engine::HttpResult r) {
                bytes += r.body.size();
                if (!r.ok) ++failures;
            });
        }
        for (int i = 0; i < count; ++i) queue.RunOne();
    };
    // Open the connections a few at a time first: the server's listen backlog is 5, and
    // connections dropped beyond it wait a whole second for the SYN to be sent again.
    for (int opened = 0; opened < inFlight; opened += 4) round(opened + 4);
    bytes = 0;
    for (auto _ : state) round(inFlight);
    state.SetItemsProcessed(state.iterations() * inFlight);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["failures"] = failures;
}
BENCHMARK(BM_LoopbackGet)->Arg(1)->Arg(8)->Arg(32)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
