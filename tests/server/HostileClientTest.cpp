// Clients that misbehave on purpose: slow, oversized, too many, pipelined,
// with conflicting headers or documents built to exhaust the server. Each
// gets a clear answer, and everyone else is served meanwhile.

#include <gtest/gtest.h>

#include <fstream>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "tests/server/RawConnection.h"
#include "tests/server/ServerProcess.h"

namespace server {
namespace {

using nlohmann::json;
using test::RawConnection;
using test::ServerProcess;

// Starts the server a test runs against, with the flags that test needs. A failed start is
// recorded with EXPECT, because ASSERT cannot be used in a function that returns a value. The
// caller gets the process back either way.
std::unique_ptr<ServerProcess> Launch(std::vector<std::string> arguments) {
    ServerProcess::Options options;
    options.extraArguments = std::move(arguments);
    auto server = std::make_unique<ServerProcess>(options);
    // Set before the start, so the server never answers with the real time. The pipelining test
    // expects exactly this text from /get_time, and the HEAD test counts on its ten digits.
    server->SetTime(1798416000);
    EXPECT_TRUE(server->Start()) << server->LogText();
    return server;
}

// A request that gets no response at all counts as unhealthy, just like a wrong status: the result
// is tested before it is dereferenced.
bool Healthy(const ServerProcess& server) {
    auto answer = server.Client()->Get("/healthz");
    return answer && answer->status == 200;
}

// The doubled braces make an object with one key: an empty array becomes {"requests":[]}.
std::string BatchBody(const json& requests) { return json{{"requests", requests}}.dump(); }

// Builds the request as raw text, so that a test can join several into one send. Content-Length is
// counted from the body, since in a pipeline it alone tells the server where the next request
// begins.
std::string Post(const std::string& path, const std::string& body) {
    return "POST " + path + " HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST(HostileClientTest, SlowClientsHoldNoThreadAndMeetTheirDeadlines) {
    struct Case {
        const char* what;
        std::string opening;  // sent at once
        char drip;            // then one of these at a time, never finishing
    };
    // Neither request can complete. The header line gets no line end, and the body promises 60000
    // bytes while the loop below drips at most 400.
    const Case cases[] = {
        {"head", "GET /healthz HTTP/1.1\r\nHost: t\r\nX-Slow: ", 'a'},
        {"body", "POST / HTTP/1.1\r\nHost: t\r\nContent-Length: 60000\r\n\r\n", ' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three times as many slow clients as threads.
        auto server = Launch({"--head-timeout", "1", "--body-timeout", "1"});
        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < 12; ++i) {
            slow.push_back(std::make_unique<RawConnection>(server->Port()));
            ASSERT_TRUE(slow.back()->Connected());
            slow.back()->Send(c.opening);
        }
        // Zero stands for "not answered yet". Only the dripping thread touches this vector until
        // join() returns, so it needs no lock.
        std::vector<int> statuses(slow.size(), 0);
        // Drips in the background so that the health checks below run while the slow clients are
        // still connected. The thread uses this frame by reference, so nothing may leave the scope
        // before join().
        std::thread dripping([&] {
            // An upper bound, so that a server without deadlines fails the test instead of hanging
            // it: 400 rounds of 50 ms are at least 20 seconds, against deadlines of one.
            for (int round = 0; round < 400; ++round) {
                bool waiting = false;
                for (std::size_t i = 0; i < slow.size(); ++i) {
                    // An answered client is left alone from here on; sending more could not change
                    // its result.
                    if (statuses[i] != 0) continue;
                    slow[i]->Send(std::string(1, c.drip));
                    // The wait is kept tiny because all twelve clients share this loop, and a long
                    // one would stop the drip of the others.
                    if (auto answer = slow[i]->Read(0.001)) statuses[i] = answer->status;
                    waiting = waiting || statuses[i] == 0;
                }
                if (!waiting) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        // EXPECT and not ASSERT: an early return here would destroy a thread that is still
        // joinable, which ends the whole process.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(Healthy(*server)) << "a normal client was locked out";
        dripping.join();
        // A client that was never answered still has 0 here and fails the same check.
        for (int status : statuses) EXPECT_EQ(status, 408);
        EXPECT_TRUE(Healthy(*server));
    }
}

// The head deadline starts at a request's first byte: waiting between requests
// is the idle timeout's business, however many connections wait.
TEST(HostileClientTest, KeepAliveConnectionsWaitUnderTheIdleTimeoutNotTheHeadDeadline) {
    // The two limits are far apart so that the pauses below fit between them: 600 and 1500 ms are
    // well past 0.2 seconds but short of 3.
    auto server = Launch({"--head-timeout", "0.2", "--idle-timeout", "3"});
    const std::string get = "GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n";
    // Kept under a default descriptor limit of 1024 for this process.
    constexpr int kWaiting = 400;
    std::vector<std::unique_ptr<RawConnection>> waiting;
    for (int i = 0; i < kWaiting; ++i) waiting.push_back(std::make_unique<RawConnection>(server->Port()));
    // The last round comes after a longer wait, past the part read into a buffer.
    for (int round = 0; round < 3; ++round) {
        // Every request goes out before the first answer is read, so all 400 connections have one
        // outstanding together.
        for (auto& connection : waiting) ASSERT_TRUE(connection->Send(get));
        int answered = 0;
        for (auto& connection : waiting) {
            auto answer = connection->Read();
            // Counted rather than checked one by one, so that a broken round gives a single
            // failure with the number that got through.
            answered += answer && answer->status == 200 ? 1 : 0;
        }
        EXPECT_EQ(answered, kWaiting) << "round " << round;
        // Three head deadlines, then more than a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(round == 0 ? 600 : 1500));
    }
    // Past the idle timeout the server closes a silent connection.
    EXPECT_TRUE(waiting.front()->ClosedWithin(10));
}

// The closing zero-length chunk is never sent, so a 413 can only come from a server that counts
// while it reads. The filler is not JSON either: the size has to be refused before the content is
// looked at.
TEST(HostileClientTest, ChunkedBodiesMeetTheirLimitWhileRead) {
    auto server = Launch({});
    const std::pair<const char*, const char*> cases[] = {
        {"POST / HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n", "batch"},
        {"PUT /documents/WriteToUs/1 HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n", "message"},
    };
    // Chunk sizes are written in hexadecimal: "1000" announces 4096 bytes, the same 0x1000 that
    // builds the filler. The two must change together or the framing breaks.
    const std::string chunk = "1000\r\n" + std::string(0x1000, 'x') + "\r\n";
    for (const auto& [head, what] : cases) {
        RawConnection connection(server->Port());
        ASSERT_TRUE(connection.Send(head)) << what;
        std::optional<RawConnection::Answer> answer;
        // 64 MiB at most: far past every limit, so only a server that buffers it all gets there.
        for (int i = 0; i < 16384 && !answer && connection.Send(chunk); ++i) answer = connection.Read(0.0);
        // The loop also ends when a send fails, which can happen once the server has refused the
        // body. Its answer may still be waiting to be read, so this takes one more look with the
        // normal wait.
        if (!answer) answer = connection.Read();
        ASSERT_TRUE(answer) << what;
        EXPECT_EQ(answer->status, 413) << what;
    }
    EXPECT_TRUE(Healthy(*server));
}

TEST(HostileClientTest, ConnectionsPastTheLimitGet503AtOnce) {
    auto server = Launch({"--max-connections", "4"});
    const std::string get = "GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n";
    std::vector<std::unique_ptr<RawConnection>> open;
    // Each connection gets its answer before the next one opens, so the server has surely taken
    // all four before the fifth arrives. The vector keeps them open.
    for (int i = 0; i < 4; ++i) {
        open.push_back(std::make_unique<RawConnection>(server->Port()));
        ASSERT_TRUE(open.back()->Send(get));
        auto answer = open.back()->Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
    }
    RawConnection extra(server->Port());
    // The result is not checked, because the server may refuse and close before this request
    // reaches it. What counts is the answer read next.
    extra.Send(get);
    auto refused = extra.Read();
    ASSERT_TRUE(refused) << "a client past the limit was left hanging";
    EXPECT_EQ(refused->status, 503);
    EXPECT_TRUE(extra.ClosedWithin(5));

    // A freed place is taken by the next client.
    open.pop_back();
    int status = 0;
    // The server may notice the closed connection a moment later, so a 503 is not final here. A
    // hundred tries with 20 ms between them allow about two seconds.
    for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
        RawConnection next(server->Port());
        next.Send(get);
        auto answer = next.Read();
        // No answer counts as 0 and is tried again like a refusal.
        status = answer ? answer->status : 0;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(status, 200);
}

// Pipelined answers carry nothing that names their request, so order is the only link between
// them. The four requests are chosen so that each answer can be told from the others by its body
// or status.
TEST(HostileClientTest, PipelinedRequestsAreAnsweredInOrder) {
    auto server = Launch({});
    json read = {{"requestType", "getLeaderboardQuiz"}, {"type", "16"}, {"userId", "ann"}, {"id", "1"}};
    RawConnection connection(server->Port());
    // All four go out in one send, so later requests can already be in the server's buffer while
    // it works on the first.
    ASSERT_TRUE(connection.Send("GET /get_time HTTP/1.1\r\nHost: t\r\n\r\n" + Post("/", BatchBody(json::array({read}))) +
                                "GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n" + "GET /nowhere HTTP/1.1\r\nHost: t\r\n\r\n"));
    auto time = connection.Read();
    auto batch = connection.Read();
    auto health = connection.Read();
    auto missing = connection.Read();
    // All four are checked before any is dereferenced below.
    ASSERT_TRUE(time && batch && health && missing);
    EXPECT_EQ(time->body, "1798416000");
    EXPECT_EQ(json::parse(batch->body)[0]["id"], "1");
    EXPECT_EQ(health->body, "ok\n");
    EXPECT_EQ(missing->status, 404);
    // Still open for the next one.
    ASSERT_TRUE(connection.Send("GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n"));
    auto again = connection.Read();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
}

// A client that stops reading holds its connection only until the write
// deadline, even with its next request waiting unread behind the answer.
TEST(HostileClientTest, AClientThatStopsReadingIsCutOffAtTheWriteDeadline) {
    // Only the one-second limit can explain the close this test waits for: the idle timeout of 60
    // seconds is far longer than the eight or so the test spends.
    auto server = Launch({"--body-timeout", "1", "--idle-timeout", "60"});
    // Far more than the socket buffers on both sides hold.
    std::ofstream(server->Folder() / "images" / "big.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n", 8) << std::string(64 << 20, 'x');
    RawConnection connection(server->Port());
    const std::string get = "GET /images/big.png HTTP/1.1\r\nHost: t\r\n\r\n";
    ASSERT_TRUE(connection.Send(get));
    // Gives the server time to start on the first answer, so that the second request arrives while
    // it is writing.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(connection.Send(get));  // unread by the server while it writes
    // Nothing is read for three seconds. The socket buffers fill, the write stalls, and its
    // one-second deadline passes.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_TRUE(connection.ClosedWithin(5)) << "the write waited for the client past its deadline";
    // A complete answer here would mean that all 64 MiB were delivered in spite of the stall.
    EXPECT_FALSE(connection.Read(0.1)) << "the whole answer went out";
    EXPECT_TRUE(Healthy(*server));
}

// HEAD is GET without the body, with the length GET would send; a path GET
// does not take answers 405. The next request on the connection must not meet stray body bytes.
TEST(HostileClientTest, HeadIsAnsweredAsGetWithoutItsBody) {
    auto server = Launch({});
    struct Case {
        const char* path;
        int status;
        const char* length;  // the GET body's length, as Content-Length
    };
    // The lengths are those of bodies known from elsewhere: ten digits of the fixed time, and
    // three bytes for "ok" with its newline. A null length leaves the header unchecked.
    const Case cases[] = {
        {"/get_time", 200, "10"},
        {"/healthz", 200, "3"},
        {"/nowhere", 404, nullptr},
        {"/images/missing.png", 404, nullptr},
        {"/", 405, nullptr},
    };
    RawConnection connection(server->Port());
    for (const Case& c : cases) {
        // The GET follows in the same send. If the HEAD answer carried a body, those bytes would
        // come first and spoil the reading of the GET's answer.
        ASSERT_TRUE(connection.Send(std::string("HEAD ") + c.path + " HTTP/1.1\r\nHost: t\r\n\r\n" +
                                    "GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n"))
            << c.path;
        // The second argument says that no body follows. Content-Length still names the size GET
        // would send, so a reader that trusted it would wait for bytes that never come.
        auto head = connection.Read(10, true);
        ASSERT_TRUE(head) << c.path;
        EXPECT_EQ(head->status, c.status) << c.path;
        EXPECT_TRUE(head->body.empty()) << c.path;
        if (c.length) {
            EXPECT_NE(head->head.find(std::string("Content-Length: ") + c.length + "\r\n"), std::string::npos) << head->head;
        }
        if (c.status == 405) {
            EXPECT_NE(head->head.find("Allow: POST\r\n"), std::string::npos) << head->head;
        }
        auto next = connection.Read();
        ASSERT_TRUE(next) << c.path;
        EXPECT_EQ(next->status, 200) << c.path;
        EXPECT_EQ(next->body, "ok\n") << "after HEAD " << c.path;
    }
    auto get = server->Client()->Get("/");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 405) << "the batch endpoint takes only POST";
}

// libcurl, the studio's client, asks before sending a large upload.
TEST(HostileClientTest, AnExpectationOfContinueIsAnsweredBeforeTheBodyIsSent) {
    auto server = Launch({});
    // Sent without a token: this collection takes messages from players, unlike the
    // /documents/General requests further down, which carry the studio's.
    const std::string message = R"({"Language":"en","Database":"data_worldwide","Text":"hello"})";
    RawConnection connection(server->Port());
    // Only the head goes out, with the full body length announced. A server that waited for the
    // body before answering would leave the read below with nothing.
    ASSERT_TRUE(connection.Send("PUT /documents/WriteToUs/7 HTTP/1.1\r\nHost: t\r\nExpect: 100-continue\r\n"
                                "Content-Length: " + std::to_string(message.size()) + "\r\n\r\n"));
    auto interim = connection.Read();
    ASSERT_TRUE(interim);
    EXPECT_EQ(interim->status, 100);
    ASSERT_TRUE(connection.Send(message));
    auto stored = connection.Read();
    ASSERT_TRUE(stored);
    // The final answer comes separately from the interim 100, on the same connection, once the
    // promised bytes have arrived.
    EXPECT_EQ(stored->status, 204);
}

TEST(HostileClientTest, AmbiguousOrOversizedHeadsAreRefused) {
    auto server = Launch({});
    const std::string body = BatchBody(json::array());
    const std::string length = std::to_string(body.size());
    // In the length cases the body is a valid empty batch of 15 bytes, so the head alone is at
    // fault. Two equal lengths are refused just like two different ones, and a length next to
    // chunked is refused in either order.
    const std::pair<std::string, int> cases[] = {
        {"POST / HTTP/1.1\r\nHost: t\r\nContent-Length: " + length + "\r\nContent-Length: " + length + "\r\n\r\n" + body, 400},
        {"POST / HTTP/1.1\r\nHost: t\r\nContent-Length: " + length + "\r\nContent-Length: 3\r\n\r\n" + body, 400},
        {"POST / HTTP/1.1\r\nHost: t\r\nContent-Length: " + length + ", " + length + "\r\n\r\n" + body, 400},
        {"POST / HTTP/1.1\r\nHost: t\r\nContent-Length: " + length + "\r\nTransfer-Encoding: chunked\r\n\r\n" + body, 400},
        {"POST / HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\nContent-Length: " + length + "\r\n\r\n" + body, 400},
        {"POST / HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: gzip\r\n\r\n" + body, 400},
        {"GET /healthz HTTP/1.1\r\nHost: t\r\nX-Pad: " + std::string(20000, 'a') + "\r\n\r\n", 431},
        {"GET healthz HTTP/1.1\r\nHost: t\r\n\r\n", 400},
        {"GET /images/%zz HTTP/1.1\r\nHost: t\r\n\r\n", 400},
    };
    for (const auto& [request, status] : cases) {
        RawConnection connection(server->Port());
        // Not asserted: the server may answer and close before it has taken the whole request,
        // above all the one with 20000 bytes of padding.
        connection.Send(request);
        auto answer = connection.Read();
        // The cut keeps that padding out of the failure message.
        ASSERT_TRUE(answer) << request.substr(0, 120);
        EXPECT_EQ(answer->status, status) << request.substr(0, 120);
        // The close matters as much as the status: when the length is in doubt, nobody can say
        // where the next request would begin, so the connection must not be reused.
        EXPECT_TRUE(connection.ClosedWithin(5)) << request.substr(0, 120);
    }
    EXPECT_TRUE(Healthy(*server));
}

TEST(HostileClientTest, DeepDocumentsAreRefusedAndTheServerKeepsServing) {
    auto server = Launch({});
    auto client = server->Client();
    httplib::Headers studio{{"Authorization", "Bearer " + server->Settings().token}};
    // Builds the text directly, without a JSON library that might itself recurse: nested(2) gives
    // {"a":{"a":1}}.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "{\"a\":";
        text += "1";
        for (int i = 0; i < depth; ++i) text += "}";
        return text;
    };
    auto deep = client->Put("/documents/General/deep", studio, nested(100000), "application/json");
    // A crash would show up as no response at all, so this comes before the status.
    ASSERT_TRUE(deep) << "the server died on a deep document";
    EXPECT_EQ(deep->status, 400);
    // Ordinary nesting must still pass, or a server that refused every document would satisfy the
    // check above.
    auto shallow = client->Put("/documents/General/shallow", studio, nested(60), "application/json");
    ASSERT_TRUE(shallow);
    EXPECT_EQ(shallow->status, 204);
    auto list = client->Get("/documents/General", studio);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 200);

    // The same attack on the batch endpoint, with arrays inside an otherwise normal envelope.
    std::string deepBatch = "{\"requests\":" + std::string(50000, '[') + std::string(50000, ']') + "}";
    auto batch = client->Post("/", deepBatch, "application/json");
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->status, 400);
    // Here the nested document travels as a string. The batch itself is shallow and parses, and
    // the depth only shows when the metadata is parsed on its own. That is why the answer is an
    // error for this one element and not a 400 for the batch.
    json update = {{"requestType", "updateLeaderboardQuiz"}, {"type", "16"}, {"userId", "ann"}, {"amount", "1"},
                   {"seconderyAmount", "0"}, {"country", "FR"}, {"metadata", nested(5000)},
                   {"leaderboardId", "all"}, {"id", "1"}};
    auto metadata = client->Post("/", BatchBody(json::array({update})), "application/json");
    ASSERT_TRUE(metadata);
    EXPECT_TRUE(json::parse(metadata->body)[0].contains("errorId"));
    EXPECT_TRUE(Healthy(*server));
}

// The address a batch came from reaches the allowances; the machine's own is not limited.
TEST(HostileClientTest, ReportsAreLimitedByTheAddressTheyComeFrom) {
    // The allowance for new players is set far above the three used here, so that a refusal can
    // only come from the limit of two reports.
    auto server = Launch({"--reports-per-minute", "2", "--new-players-per-minute", "100"});
    json reports = json::array();
    for (int i = 0; i < 3; ++i) {
        reports.push_back({{"requestType", "updateLeaderboardQuiz"}, {"type", "16"}, {"userId", "p" + std::to_string(i)},
                           {"amount", "1"}, {"seconderyAmount", "0"}, {"country", "FR"}, {"metadata", "{}"},
                           {"leaderboardId", "all"}, {"id", std::to_string(i)}});
    }
    const std::pair<const char*, std::vector<bool>> cases[] = {
        {"127.0.0.2", {false, false, true}},
        {"127.0.0.1", {false, false, false}},
    };
    for (const auto& [from, refused] : cases) {
        RawConnection connection(server->Port(), from);
        ASSERT_TRUE(connection.Send(Post("/", BatchBody(reports)))) << from;
        auto answer = connection.Read();
        ASSERT_TRUE(answer) << from;
        json elements = json::parse(answer->body);
        ASSERT_EQ(elements.size(), 3u) << from;
        for (std::size_t i = 0; i < 3; ++i) {
            // The default covers elements without an errorId. Only this one error is looked for,
            // so any other outcome counts as not limited.
            EXPECT_EQ(elements[i].value("errorId", "") == "too_many_reports", refused[i]) << from << " " << i;
        }
    }
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

TEST(HostileClientTest, AFloodOfRefusalsWritesAFewLinesAndACount) {
    auto server = Launch({});
    auto client = server->Client();
    json idless = json::array();
    // Fifty requests without an id in each batch, yet the counts below go by batch: a batch writes
    // one line however many of its requests are skipped.
    for (int i = 0; i < 50; ++i) idless.push_back({{"requestType", "getLeaderboardQuiz"}});
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(client->Post("/", BatchBody(idless), "application/json"));
        ASSERT_TRUE(client->Post("/", "not json", "application/json"));
    }
    // Has to come before the log is read, or the counts for the current minute would be missing.
    server->Stop();  // writes the counts of what was suppressed
    std::string log = server->LogText();
    EXPECT_LE(Count(log, "cannot be answered; skipped"), 10u) << log.substr(0, 2000);
    EXPECT_LE(Count(log, "batch refused"), 10u);
    // A hundred batches of each kind with ten lines let through leave 90. The exact number needs
    // the whole loop to fit within one minute of the throttle.
    EXPECT_NE(log.find("suppressed 90 more \"batch_skipped\" warnings"), std::string::npos) << log.substr(0, 4000);
    EXPECT_NE(log.find("suppressed 90 more \"batch_refused\" warnings"), std::string::npos);
}

}  // namespace
}  // namespace server
