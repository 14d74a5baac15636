#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class HttpError {
    None,
    BadUrl,         // malformed, or a scheme other than http and https
    BadHeader,      // not "Name: value" on one line
    CannotConnect,  // name not resolved, connection refused or unreachable
    Timeout,        // the whole exchange took longer than its timeout
    HttpStatus,     // an answer came, with a status outside 200..299
    Transfer,       // the exchange broke off, or the answer was unusable or too large
    Cancelled,      // Cancel() was called first
};

std::string_view HttpErrorName(HttpError error);

struct HttpResult {
    bool ok = false;
    // The answer's status; 0 when no answer arrived.
    long status = 0;
    // The answer's bytes exactly as received, also for a non-2xx answer.
    std::string body;
    HttpError error = HttpError::None;
    // What went wrong, for the log; empty on success.
    std::string message;

    static HttpResult Success(long status, std::string body);
    static HttpResult Failure(HttpError error, std::string message, long status = 0, std::string body = {});
};

using HttpRequestId = std::uint64_t;
using HttpDone = std::function<void(HttpResult)>;

// An HTTP client. Every request ends in exactly one call of its `done`, on the main
// thread and never inside Get or Post, whatever happens: a failure is an error result,
// nothing is thrown. The only exception: a client destroyed first calls nothing more.
class IHttp {
public:
    virtual ~IHttp() = default;

    // A timeout of zero or less means kDefaultTimeoutSeconds.
    virtual HttpRequestId Get(const std::string& url, double timeoutSeconds, HttpDone done) = 0;
    // `utf8Body` travels as is; `header` is one "Name: value" line, or empty for none.
    virtual HttpRequestId Post(const std::string& url, const std::string& utf8Body, const std::string& header,
                               double timeoutSeconds, HttpDone done) = 0;
    // Replaces the resource at `url` with `utf8Body`, as Post sends it.
    virtual HttpRequestId Put(const std::string& url, const std::string& utf8Body, const std::string& header,
                              double timeoutSeconds, HttpDone done) = 0;
    // Ends the request with a Cancelled result, unless it has already ended.
    virtual void Cancel(HttpRequestId id) = 0;

    static constexpr double kDefaultTimeoutSeconds = 30;
};

}  // namespace engine
