#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpError;
using engine::HttpResult;

// Stands in for the frame loop's queue: work posted from the worker runs only when the
// test thread drains it.
class MainQueue {
public:
    engine::PostToMain Poster() {
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex);
            posted.push_back(std::move(work));
            changed.notify_all();
        };
    }
    // Waits (without running anything) until `count` items are posted.
    bool WaitForPosted(std::size_t count, std::chrono::milliseconds limit = 5s) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return posted.size() >= count; });
    }
    // Runs posted work on this thread until `finished` holds or the time is up.
    bool RunUntil(const std::function<bool()>& finished, std::chrono::milliseconds limit = 5s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!finished()) {
            std::function<void()> work;
            {
                std::unique_lock lock(mutex);
                if (!changed.wait_until(lock, deadline, [&] { return !posted.empty(); })) return finished();
                work = std::move(posted.front());
                posted.pop_front();
            }
            work();
        }
        return true;
    }
    std::size_t Drain() {
        std::deque<std::function<void()>> work;
        {
            std::lock_guard lock(mutex);
            work.swap(posted);
        }
        for (auto& item : work) item();
        return work.size();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> posted;
};

// A real HTTP server on a free loopback port.
class LoopbackServer {
public:
    LoopbackServer() {
        server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, world", "text/plain");
        });
        server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(AllBytes(), "application/octet-stream");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
        server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.Get("/file-redirect",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        const auto echo = [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                received.push_back({req.method, req.body, req.get_header_value("Content-Type")});
            }
            res.set_content("received", "text/plain");
        };
        server.Post("/echo", echo);
        server.Put("/echo", echo);
        // Answers once `parallelCount` requests have arrived together.
        server.Get("/together", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            ++arrived;
            changed.notify_all();
            const bool all = changed.wait_for(lock, 5s, [&] { return arrived >= parallelCount || released; });
            res.set_content(all ? "together" : "alone", "text/plain");
        });
        // Holds the request until the test ends.
        server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            ++arrived;
            changed.notify_all();
            changed.wait_for(lock, 10s, [&] { return released; });
            res.set_content("late", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        server.stop();
        thread.join();
    }

    static std::string AllBytes() {
        std::string bytes;
        for (int round = 0; round < 4; ++round) {
            for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
        }
        return bytes;
    }

    int Port() const { return port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    bool WaitForArrivals(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return arrived >= count; });
    }

    struct Received {
        std::string method;
        std::string body;
        std::string contentType;
    };
    std::vector<Received> Requests() {
        std::lock_guard lock(mutex);
        return received;
    }

    int parallelCount = 1;

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Received> received;
    int arrived = 0;
    bool released = false;
};

// A listening socket that never answers: connections are made, requests go unanswered.
class SilentServer {
public:
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            ADD_FAILURE() << "cannot listen on loopback";
        }
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int fd = -1;
    int port = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loopback must never go through a proxy the environment may name.
        ::setenv("no_proxy", "127.0.0.1", 1);
        ::setenv("NO_PROXY", "127.0.0.1", 1);
    }

    // Runs one request to its end and returns its result.
    template <class Start>
    HttpResult Run(HttpClient& through, Start start) {
        std::optional<HttpResult> result;
        start(through, [&](HttpResult r) { result = std::move(r); });
        EXPECT_TRUE(queue.RunUntil([&] { return result.has_value(); }));
        return result.value_or(HttpResult::Failure(HttpError::Transfer, "test gave up"));
    }
    HttpResult RunGet(const std::string& url, double timeout = 5) {
        return Run(client, [&](HttpClient& c, engine::HttpDone done) { c.Get(url, timeout, std::move(done)); });
    }

    MainQueue queue;  // declared first: it must outlive the client
    LoopbackServer server;
    HttpClient client{queue.Poster()};
};

TEST_F(HttpClientTest, GetReturnsTextAndBytesUnchanged) {
    const HttpResult text = RunGet(server.Url("/text"));
    EXPECT_TRUE(text.ok) << text.message;
    EXPECT_EQ(text.status, 200);
    EXPECT_EQ(text.body, "hello, world");
    EXPECT_EQ(text.error, HttpError::None);

    const HttpResult bytes = RunGet(server.Url("/bytes"));
    EXPECT_TRUE(bytes.ok) << bytes.message;
    EXPECT_EQ(bytes.body, LoopbackServer::AllBytes());

    const HttpResult redirected = RunGet(server.Url("/redirect"));
    EXPECT_TRUE(redirected.ok) << redirected.message;
    EXPECT_EQ(redirected.body, "hello, world");
}

TEST_F(HttpClientTest, PostAndPutSendTheBodyAndHeaderAsGiven) {
    std::string body = "{\"user_name\":\"Zoë Ñúñez ⚽ שלום مرحبا\",\"pad\":\"";
    body += std::string(3000, 'p') + "\"}";  // large enough that curl would otherwise wait for 100-continue
    for (const std::string method : {"POST", "PUT"}) {
        const HttpResult result = Run(client, [&](HttpClient& c, engine::HttpDone done) {
            if (method == "POST") {
                c.Post(server.Url("/echo"), body, "Content-Type: application/json", 10, std::move(done));
            } else {
                c.Put(server.Url("/echo"), body, "Content-Type: application/json", 10, std::move(done));
            }
        });
        EXPECT_TRUE(result.ok) << method << ": " << result.message;
        EXPECT_EQ(result.body, "received");
    }
    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(received[i].method, i == 0 ? "POST" : "PUT");
        EXPECT_EQ(received[i].body, body);
        EXPECT_EQ(received[i].contentType, "application/json");
    }
}

struct FailureCase {
    std::string name;
    std::function<HttpResult()> run;
    HttpError error;
    long status;
};

TEST_F(HttpClientTest, FailuresArriveAsErrorResults) {
    SilentServer silent;
    int closedPort = 0;
    {
        SilentServer closing;  // a port that was free a moment ago and is closed now
        closedPort = closing.port;
    }
    const auto local = [](int port, const std::string& path) {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    };
    const std::vector<FailureCase> cases = {
        {"not found", [&] { return RunGet(server.Url("/missing")); }, HttpError::HttpStatus, 404},
        {"no answer", [&] { return RunGet(local(silent.port, "/get_time"), 0.3); }, HttpError::Timeout, 0},
        {"refused", [&] { return RunGet(local(closedPort, "/")); }, HttpError::CannotConnect, 0},
        {"no scheme", [&] { return RunGet("127.0.0.1/text"); }, HttpError::BadUrl, 0},
        {"empty", [&] { return RunGet(""); }, HttpError::BadUrl, 0},
        {"file scheme", [&] { return RunGet("file:///etc/passwd"); }, HttpError::BadUrl, 0},
        {"redirect to a file", [&] { return RunGet(server.Url("/file-redirect")); }, HttpError::BadUrl, 0},
        {"endless redirects", [&] { return RunGet(server.Url("/loop")); }, HttpError::Transfer, 0},
        {"header with a line break",
         [&] {
             return Run(client, [&](HttpClient& c, engine::HttpDone done) {
                 c.Post(server.Url("/echo"), "{}", "Content-Type: a\r\nX-Injected: b", 5, std::move(done));
             });
         },
         HttpError::BadHeader, 0},
        {"header without a name",
         [&] {
             return Run(client, [&](HttpClient& c, engine::HttpDone done) {
                 c.Post(server.Url("/echo"), "{}", ": value", 5, std::move(done));
             });
         },
         HttpError::BadHeader, 0},
    };
    for (const auto& c : cases) {
        const HttpResult result = c.run();
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.error, c.error) << c.name << ": " << HttpErrorName(result.error) << " " << result.message;
        if (c.status != 0) {
            EXPECT_EQ(result.status, c.status) << c.name;
        }
        EXPECT_FALSE(result.message.empty()) << c.name;
    }
    EXPECT_TRUE(server.Requests().empty());  // the bad headers never left
    // The answer of a failed status is still there for callers that read it.
    EXPECT_EQ(RunGet(server.Url("/missing")).body, "not here");
}

TEST_F(HttpClientTest, KeysAndPasswordsInAddressesStayOutOfTheLog) {
    engine::testing::LogCapture log(engine::LogLevel::Debug);
    const HttpResult result = RunGet(server.Url("/missing?key=s3cret"));
    const HttpResult withUser =
        RunGet("http://player:pa55word@127.0.0.1:" + std::to_string(server.Port()) + "/missing#s3cret");
    const std::vector<std::string> logged = log.lines;
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(withUser.status, 404) << withUser.message;
    ASSERT_FALSE(logged.empty());
    for (const auto& text : logged) {
        EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
        EXPECT_EQ(text.find("pa55word"), std::string::npos) << text;
    }
    for (const auto& text : {result.message, withUser.message}) {
        EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;
        EXPECT_EQ(text.find("pa55word"), std::string::npos) << text;
    }
}

TEST_F(HttpClientTest, OversizedAnswerFails) {
    engine::HttpClientOptions options;
    options.maxBodyBytes = 1000;
    HttpClient small(queue.Poster(), options);
    const HttpResult result =
        Run(small, [&](HttpClient& c, engine::HttpDone done) { c.Get(server.Url("/big"), 5, std::move(done)); });
    EXPECT_EQ(result.error, HttpError::Transfer) << result.message;
    EXPECT_TRUE(result.body.empty());
}

TEST_F(HttpClientTest, CompletionsRunOnlyThroughThePostedWork) {
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    std::thread::id ranOn;
    client.Get(server.Url("/text"), 5, [&](HttpResult) {
        ++calls;
        ranOn = std::this_thread::get_id();
    });
    // Even a failure known at once is never reported inside the call.
    client.Get("not a url", 5, [&](HttpResult) { ++calls; });
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(queue.WaitForPosted(2));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(HttpClientTest, ManyTransfersAreInFlightAtOnce) {
    constexpr int kCount = 5;  // within the test server's listen backlog
    server.parallelCount = kCount;
    std::vector<std::string> bodies;
    for (int i = 0; i < kCount; ++i) {
        client.Get(server.Url("/together"), 10, [&](HttpResult r) { bodies.push_back(r.body); });
    }
    ASSERT_TRUE(queue.RunUntil([&] { return bodies.size() == kCount; }, 8s));
    EXPECT_EQ(bodies, std::vector<std::string>(kCount, "together"));
}

TEST_F(HttpClientTest, CancelEndsARequestWithCancelled) {
    std::optional<HttpResult> result;
    const auto id = client.Get(server.Url("/hold"), 10, [&](HttpResult r) { result = std::move(r); });
    ASSERT_TRUE(server.WaitForArrivals(1));
    client.Cancel(id);
    client.Cancel(id + 100);  // unknown ids are ignored
    ASSERT_TRUE(queue.RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->error, HttpError::Cancelled);
    EXPECT_EQ(queue.Drain(), 0u);  // exactly one completion
}

TEST_F(HttpClientTest, DestructionWithTransfersInFlightCallsNothing) {
    int calls = 0;
    {
        HttpClient doomed(queue.Poster());
        doomed.Get(server.Url("/text"), 5, [&](HttpResult) { ++calls; });
        ASSERT_TRUE(queue.WaitForPosted(1));  // finished, its completion not yet run
        for (int i = 0; i < 3; ++i) doomed.Get(server.Url("/hold"), 10, [&](HttpResult) { ++calls; });
        doomed.Post(server.Url("/echo"), "{}", "", 10, [&](HttpResult) { ++calls; });
        ASSERT_TRUE(server.WaitForArrivals(3));
    }
    queue.Drain();
    EXPECT_EQ(calls, 0);
}

}  // namespace
