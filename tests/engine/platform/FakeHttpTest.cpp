#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/FakeHttp.h"

namespace {

using engine::FakeHttp;
using engine::HttpError;
using engine::HttpResult;

TEST(FakeHttp, RecordsRequestsAndAnswersThemWhenTold) {
    FakeHttp http;
    std::vector<std::string> answers;
    http.Get("http://a/get_time", 5, [&](HttpResult r) { answers.push_back(r.body); });
    http.Post("http://a/", "{\"x\":1}", "Content-Type: application/json", 10, [&](HttpResult r) {
        answers.push_back(r.body);
        // A callback may send the next request at once.
        http.Get("http://a/next", 1, [&](HttpResult next) { answers.push_back(next.body); });
    });
    ASSERT_EQ(http.Requests().size(), 2u);
    EXPECT_EQ(http.Requests()[1].method, "POST");
    EXPECT_EQ(http.Requests()[1].body, "{\"x\":1}");
    EXPECT_EQ(http.Requests()[1].header, "Content-Type: application/json");
    EXPECT_EQ(http.Requests()[1].timeoutSeconds, 10);
    EXPECT_TRUE(answers.empty());
    ASSERT_NE(http.NextWaiting(), nullptr);
    EXPECT_EQ(http.NextWaiting()->url, "http://a/get_time");

    // The second request is answered first, by its id, and its callback sends a third that joins
    // the waiting ones.
    EXPECT_TRUE(http.Answer(http.Requests()[1].id, HttpResult::Success(200, "batch")));
    // The oldest waiting request is now get_time, so its answer comes second. Only the third is
    // left for AnswerAll, which therefore returns 1, and its failure carries no body, hence the
    // empty last entry.
    EXPECT_TRUE(http.AnswerNext(HttpResult::Success(200, "1735689600")));
    EXPECT_EQ(http.AnswerAll(HttpResult::Failure(HttpError::Timeout, "slow")), 1u);
    EXPECT_FALSE(http.AnswerNext(HttpResult::Success(200, "none left")));
    EXPECT_EQ(answers, (std::vector<std::string>{"batch", "1735689600", ""}));
}

TEST(FakeHttp, HandlerAnswersArriveLaterNeverInsideTheCall) {
    std::vector<std::function<void()>> posted;
    for (const bool withQueue : {false, true}) {
        // Given a queue, the client posts finished answers there. Without one it holds them until
        // DeliverReady is called.
        FakeHttp http(withQueue ? engine::PostToMain([&](std::function<void()> work) { posted.push_back(work); })
                                : engine::PostToMain());
        http.SetHandler([](const FakeHttp::Request& request) -> std::optional<HttpResult> {
            // Returning nothing leaves the request waiting, as if there were no handler.
            if (request.url.ends_with("/wait")) return std::nullopt;
            return HttpResult::Success(200, "auto");
        });
        std::vector<std::string> answers;
        http.Get("http://a/now", 1, [&](HttpResult r) { answers.push_back(r.body); });
        const auto waiting =
            http.Get("http://a/wait", 1, [&](HttpResult r) { answers.emplace_back(HttpErrorName(r.error)); });
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(http.WaitingCount(), 1u);

        // A cancelled request still gets its callback, with the cancelled error, and it is
        // delivered in the same way as an answer.
        http.Cancel(waiting);
        if (withQueue) {
            // Both results went to the queue, so none are left here. Without a queue the same two
            // are counted below.
            EXPECT_EQ(http.DeliverReady(), 0u);
            for (auto& work : posted) work();
            // The queue outlives this round's client and answers, so it must not keep work that
            // refers to them.
            posted.clear();
        } else {
            EXPECT_EQ(http.DeliverReady(), 2u);
        }
        EXPECT_EQ(answers, (std::vector<std::string>{"auto", "cancelled"})) << withQueue;
    }
}

}  // namespace
