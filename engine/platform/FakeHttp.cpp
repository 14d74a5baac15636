/*
 * Records requests and holds their callbacks until the test, the handler or a cancel settles them.
 * Get, Post and Put all pass through Add, which either asks the handler for an answer or puts the
 * request in `waiting`. Answer, AnswerNext and AnswerAll run callbacks at once, while handler
 * answers and cancellations go through MakeReady and run later.
 */
#include "engine/platform/FakeHttp.h"

#include <algorithm>

namespace engine {

FakeHttp::FakeHttp(PostToMain post) : postToMain(std::move(post)) {}

HttpRequestId FakeHttp::Get(const std::string& url, double timeoutSeconds, HttpDone done) {
    return Add({0, "GET", url, {}, {}, timeoutSeconds}, std::move(done));
}

HttpRequestId FakeHttp::Post(const std::string& url, const std::string& utf8Body, const std::string& header,
                             double timeoutSeconds, HttpDone done) {
    return Add({0, "POST", url, utf8Body, header, timeoutSeconds}, std::move(done));
}

HttpRequestId FakeHttp::Put(const std::string& url, const std::string& utf8Body, const std::string& header,
                            double timeoutSeconds, HttpDone done) {
    return Add({0, "PUT", url, utf8Body, header, timeoutSeconds}, std::move(done));
}

HttpRequestId FakeHttp::Add(Request request, HttpDone done) {
    // The id is set before the request is recorded, so the log, the handler and the waiting entry
    // all carry the same one.
    const HttpRequestId id = nextId++;
    request.id = id;
    requests.push_back(request);
    if (handler) {
        if (auto answer = handler(request)) {
            MakeReady(std::move(done), std::move(*answer));
            return id;
        }
    }
    waiting.push_back({std::move(request), std::move(done)});
    return id;
}

void FakeHttp::Cancel(HttpRequestId id) {
    const auto found =
        std::find_if(waiting.begin(), waiting.end(), [id](const Pending& pending) { return pending.request.id == id; });
    // A request that is already answered, or whose answer is ready, is no longer waiting, so
    // cancelling it changes nothing.
    if (found == waiting.end()) return;
    HttpDone done = std::move(found->done);
    waiting.erase(found);
    MakeReady(std::move(done), HttpResult::Failure(HttpError::Cancelled, "cancelled"));
}

// The pointer leads into `waiting` and holds only until that list changes.
const FakeHttp::Request* FakeHttp::NextWaiting() const { return waiting.empty() ? nullptr : &waiting.front().request; }

bool FakeHttp::AnswerNext(HttpResult result) {
    if (waiting.empty()) return false;
    return Answer(waiting.front().request.id, std::move(result));
}

bool FakeHttp::Answer(HttpRequestId id, HttpResult result) {
    const auto found =
        std::find_if(waiting.begin(), waiting.end(), [id](const Pending& pending) { return pending.request.id == id; });
    if (found == waiting.end()) return false;
    // Taken out first: the callback may well send the next request.
    HttpDone done = std::move(found->done);
    waiting.erase(found);
    if (done) done(std::move(result));
    return true;
}

std::size_t FakeHttp::AnswerAll(const HttpResult& result) {
    std::vector<Pending> answering;
    // Swapped out first, so requests sent by these callbacks join a fresh list and stay waiting
    // instead of disturbing the loop.
    answering.swap(waiting);
    for (auto& pending : answering) {
        if (pending.done) pending.done(result);
    }
    return answering.size();
}

void FakeHttp::MakeReady(HttpDone done, HttpResult result) {
    // With a poster, `ready` stays empty and DeliverReady has nothing to run.
    if (postToMain) {
        postToMain([done = std::move(done), result = std::move(result)]() mutable {
            if (done) done(std::move(result));
        });
        return;
    }
    ready.push_back({std::move(done), std::move(result)});
}

std::size_t FakeHttp::DeliverReady() {
    std::vector<Ready> delivering;
    // Answers that become ready during these callbacks are kept for the next call.
    delivering.swap(ready);
    for (auto& answer : delivering) {
        if (answer.done) answer.done(std::move(answer.result));
    }
    return delivering.size();
}

}  // namespace engine
