#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Http.h"
#include "engine/platform/PostToMain.h"

namespace engine {

// A test stand-in for IHttp: it sends nothing and lets the test answer each request.
// Requests wait until the test answers them (Answer, AnswerAll), or a handler answers
// them as they arrive; those answers run at the next DeliverReady(), or through
// `postToMain` when one is given, never inside Get or Post.
class FakeHttp : public IHttp {
public:
    struct Request {
        HttpRequestId id = 0;
        std::string method;  // "GET", "POST" or "PUT"
        std::string url;
        std::string body;
        std::string header;
        double timeoutSeconds = 0;
    };
    // An answer for the request, or nothing to leave it waiting for the test.
    using Handler = std::function<std::optional<HttpResult>(const Request&)>;

    explicit FakeHttp(PostToMain postToMain = {});

    HttpRequestId Get(const std::string& url, double timeoutSeconds, HttpDone done) override;
    HttpRequestId Put(const std::string& url, const std::string& utf8Body, const std::string& header,
                      double timeoutSeconds, HttpDone done) override;
    HttpRequestId Post(const std::string& url, const std::string& utf8Body, const std::string& header,
                       double timeoutSeconds, HttpDone done) override;
    void Cancel(HttpRequestId id) override;

    void SetHandler(Handler newHandler) { handler = std::move(newHandler); }

    // Every request made, in order, answered or not.
    const std::vector<Request>& Requests() const { return requests; }
    std::size_t WaitingCount() const { return waiting.size(); }
    // The oldest waiting request, if any.
    const Request* NextWaiting() const;

    // Answer the oldest waiting request (or the one with `id`); false when there is none.
    // The callback runs inside the call.
    bool AnswerNext(HttpResult result);
    bool Answer(HttpRequestId id, HttpResult result);
    // Answers every waiting request with the same result, oldest first.
    std::size_t AnswerAll(const HttpResult& result);
    // Runs the handler's answers that are ready; returns how many ran.
    std::size_t DeliverReady();

private:
    struct Pending {
        Request request;
        HttpDone done;
    };
    struct Ready {
        HttpDone done;
        HttpResult result;
    };

    HttpRequestId Add(Request request, HttpDone done);
    void MakeReady(HttpDone done, HttpResult result);

    PostToMain postToMain;
    Handler handler;
    std::vector<Request> requests;
    std::vector<Pending> waiting;
    std::vector<Ready> ready;
    HttpRequestId nextId = 1;
};

}  // namespace engine
