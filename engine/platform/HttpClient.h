#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/platform/Http.h"
#include "engine/platform/PostToMain.h"

namespace engine {

struct HttpClientOptions {
    // Larger answers fail with HttpError::Transfer instead of filling memory.
    std::size_t maxBodyBytes = std::size_t{64} << 20;
    long maxRedirects = 5;
    std::string userAgent = "Brevanta";
};

// HTTP over libcurl. All transfers run on one worker thread (a curl multi handle, so
// many are in flight at once); each completion is handed to `postToMain`. Only http and
// https are spoken, also across redirects. Destroy it on the main thread: destruction
// cancels what is in flight, joins the worker, and no completion runs after it, even one
// already posted.
class HttpClient : public IHttp {
public:
    explicit HttpClient(PostToMain postToMain, HttpClientOptions options = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId Get(const std::string& url, double timeoutSeconds, HttpDone done) override;
    HttpRequestId Put(const std::string& url, const std::string& utf8Body, const std::string& header,
                      double timeoutSeconds, HttpDone done) override;
    HttpRequestId Post(const std::string& url, const std::string& utf8Body, const std::string& header,
                       double timeoutSeconds, HttpDone done) override;
    void Cancel(HttpRequestId id) override;

private:
    HttpRequestId Send(const char* method, const std::string& url, const std::string& utf8Body,
                       const std::string& header, double timeoutSeconds, HttpDone done);

    struct Worker;
    std::unique_ptr<Worker> worker;
};

}  // namespace engine
