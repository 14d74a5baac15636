/*
 * Runs HTTP requests on one worker thread and hands their results back through the main-thread
 * queue. The public calls pack a request into a Transfer and queue it under a mutex; the worker
 * loop takes the queue, checks and configures each transfer, and lets one curl multi handle drive
 * them all. A transfer that ends, fails or is cancelled leaves the active map and is posted as a
 * completion. The queues and the stop flag are shared under the mutex, while the active map
 * belongs to the worker alone.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The worker wakes at least this often even when nothing happens, as a safety net.
constexpr int kIdlePollMilliseconds = 1000;

// curl_global_init must run once per process before other curl use; call_once also makes
// concurrent first callers wait. A failure is remembered and not retried.
bool CurlReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

// One request from submission to completion. It cannot be copied because curl keeps raw pointers
// into it: the body, the error buffer and the object itself as the target of Receive. Its easy
// handle must be off the multi handle before the destructor runs, and the header list is freed
// after the handle that uses it.
struct Transfer {
    HttpRequestId id = 0;
    std::string url;
    // "GET", "POST" or "PUT"; the last two send `body`.
    const char* method = "GET";
    std::string body;
    std::string header;
    double timeoutSeconds = 0;
    HttpDone done;

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string received;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (headers != nullptr) curl_slist_free_all(headers);
    }
};

// Called by curl for each chunk of the answer, on the worker thread. The size is tested before
// appending, so `received` never exceeds maxBody: with a limit of 100 and 90 bytes held, a chunk
// of 10 fits and a chunk of 11 aborts.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->received.size() + bytes > transfer->maxBody) {
        transfer->tooLarge = true;
        return 0;  // anything but `bytes` makes curl abort the transfer
    }
    // An exception must not travel through curl's C code, so running out of memory becomes an
    // abort reported like an oversized answer.
    try {
        transfer->received.append(data, bytes);
    } catch (const std::bad_alloc&) {
        transfer->tooLarge = true;
        return 0;
    }
    return bytes;
}

// The address without its query and user part, so keys and passwords never reach the log.
std::string ForLog(const std::string& url) {
    std::string shown = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = shown.find("://");
    const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::size_t at = shown.find('@', start);
    // An '@' after the first slash belongs to the path and stays. Without a slash the search gives
    // npos, which is larger than every position, so the user part still goes.
    if (at != std::string::npos && at < shown.find('/', start)) shown.erase(start, at + 1 - start);
    return shown;
}

// Returns the reason an address cannot be used, or nothing when it is a well-formed http or https
// address. The parse gets no flags, so an address without a scheme is refused rather than
// completed by a guess.
std::optional<std::string> UrlProblem(const std::string& url) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return "out of memory";
    std::optional<std::string> problem;
    const CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    char* scheme = nullptr;
    if (code != CURLUE_OK) {
        problem = curl_url_strerror(code);
    } else if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || scheme == nullptr) {
        problem = "no scheme";
    } else if (std::string_view(scheme) != "http" && std::string_view(scheme) != "https") {
        problem = "only http and https are spoken, not " + std::string(scheme);
    }
    // The scheme string was allocated by curl and is freed here, also when still null; the message
    // above already holds its own copy.
    curl_free(scheme);
    curl_url_cleanup(parsed);
    return problem;
}

// One "Name: value" line: a CR or LF would let the text add headers of its own.
bool ValidHeader(std::string_view header) {
    if (header.empty()) return true;
    // The explicit length of 3 keeps the NUL in the search set. A NUL in the header would end the
    // C string early when it is passed to curl.
    if (header.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
    const std::size_t colon = header.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    // The name before the first colon may hold only visible ASCII: "X-Key: 1" passes, "X Key: 1"
    // fails on the space. Later colons are part of the value.
    return std::none_of(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= ' ' || byte >= 0x7F;
    });
}

long TimeoutMilliseconds(double seconds) {
    if (!(seconds > 0)) seconds = IHttp::kDefaultTimeoutSeconds;
    return std::max(1L, std::lround(std::min(seconds, 86400.0) * 1000.0));
}

// Start has already checked the first address, but a redirect can still lead to a malformed or
// unsupported one. Codes not listed count as a broken exchange.
HttpError ErrorOf(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HttpError::CannotConnect;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpError::BadUrl;
        default:
            return HttpError::Transfer;
    }
}

}  // namespace

// The state behind the client. Callers only queue work and wake the thread; apart from setup and
// teardown, the curl handles are worked on by Run and the methods it calls.
struct HttpClient::Worker {
    PostToMain post;
    HttpClientOptions options;
    // Read by completions on the main thread, cleared by the destructor on the main thread.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    // Ids start at 1, which leaves 0 for a request that could not be queued.
    std::atomic<HttpRequestId> nextId{1};

    // Guards incoming, cancels and stopping, the three fields that both sides touch.
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<HttpRequestId> cancels;
    bool stopping = false;

    // While the worker runs, other threads may only call curl_multi_wakeup on it, which curl
    // allows from any thread.
    CURLM* multi = nullptr;
    // Keyed by easy handle, because that is how curl reports a finished transfer.
    std::map<CURL*, std::unique_ptr<Transfer>> active;  // worker thread only
    // Being joinable doubles as the sign that the worker runs, which Submit and RequestCancel
    // test.
    std::thread thread;

    // Each step needs the one before: global curl setup, then the multi handle, then the thread. A
    // failed step leaves the thread unstarted, and Submit then turns every request into an error
    // result.
    Worker(PostToMain postToMain, HttpClientOptions clientOptions)
        : post(std::move(postToMain)), options(std::move(clientOptions)) {
        if (!post) Log::Error("HTTP client without a main-thread queue: its completions are lost");
        if (!CurlReady()) {
            Log::Error("libcurl cannot start: every HTTP request fails");
            return;
        }
        multi = curl_multi_init();
        if (multi == nullptr) {
            Log::Error("cannot create a libcurl multi handle: every HTTP request fails");
            return;
        }
        try {
            thread = std::thread([this] { Run(); });
        } catch (const std::system_error& failure) {
            Log::Error(std::string("cannot start the HTTP worker: ") + failure.what());
        }
    }

    // Clearing `alive` first silences completions already posted. The multi handle is cleaned up
    // only after the join, because Run still detaches its transfers from it on the way out.
    ~Worker() {
        alive->store(false);
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        if (thread.joinable()) {
            curl_multi_wakeup(multi);
            thread.join();
        }
        if (multi != nullptr) curl_multi_cleanup(multi);
    }

    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Numbers the request and passes ownership to the worker. The id is kept in a local, since the
    // transfer may already be finished and freed once the lock is released.
    HttpRequestId Submit(std::unique_ptr<Transfer> transfer) {
        const HttpRequestId id = nextId++;
        transfer->id = id;
        transfer->maxBody = options.maxBodyBytes;
        if (!thread.joinable()) {
            Fail(*transfer, HttpError::Transfer, "the HTTP worker is not running");
            return id;
        }
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(transfer));
        }
        // Woken after the lock is released, so the worker does not run straight into a held mutex.
        curl_multi_wakeup(multi);
        return id;
    }

    // Only records the wish; the worker does the cancelling. Without a worker each request has
    // already failed in Submit, so there is nothing to cancel.
    void RequestCancel(HttpRequestId id) {
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(mutex);
            cancels.push_back(id);
        }
        curl_multi_wakeup(multi);
    }

    // Each round takes over the queued work, lets curl advance, collects finished transfers and
    // sleeps. Swapping the vectors keeps the lock short and leaves curl calls and deliveries
    // outside it.
    void Run() {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> starting;
            std::vector<HttpRequestId> cancelling;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                starting.swap(incoming);
                cancelling.swap(cancels);
            }
            // Started first, so a cancel sent right after its request still finds it.
            for (auto& transfer : starting) Start(std::move(transfer));
            for (const HttpRequestId id : cancelling) CancelActive(id);

            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                // Handle and result are copied out because Finish removes the handle, which
                // invalidates the message.
                CURL* easy = message->easy_handle;
                const CURLcode code = message->data.result;
                Finish(easy, code);
            }
            // Returns early on socket activity, a curl timer or a wakeup. A wakeup sent before the
            // poll begins is not lost: it ends the next poll at once.
            curl_multi_poll(multi, nullptr, 0, kIdlePollMilliseconds, nullptr);
        }
        // Destroyed: what is still in flight ends here without a word to anyone.
        for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi, easy);
        // Clearing destroys the easy handles, so it must follow their removal from the multi
        // handle.
        active.clear();
    }

    // Takes ownership. Every early return has delivered a failure and frees the transfer, so
    // `active` holds only transfers that were added to the multi handle.
    void Start(std::unique_ptr<Transfer> transfer) {
        if (auto problem = UrlProblem(transfer->url)) {
            Fail(*transfer, HttpError::BadUrl, "bad address " + ForLog(transfer->url) + ": " + *problem);
            return;
        }
        if (!ValidHeader(transfer->header)) {
            Fail(*transfer, HttpError::BadHeader, "bad header for " + ForLog(transfer->url));
            return;
        }
        transfer->easy = curl_easy_init();
        if (transfer->easy == nullptr) {
            Fail(*transfer, HttpError::Transfer, "cannot create a transfer for " + ForLog(transfer->url));
            return;
        }
        if (const CURLcode code = Configure(*transfer); code != CURLE_OK) {
            Fail(*transfer, HttpError::Transfer,
                 "cannot set up " + ForLog(transfer->url) + ": " + curl_easy_strerror(code));
            return;
        }
        if (curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
            Fail(*transfer, HttpError::Transfer, "cannot start " + ForLog(transfer->url));
            return;
        }
        // Moving the unique_ptr leaves the Transfer at its address, so the pointers Configure gave
        // to curl stay valid.
        CURL* easy = transfer->easy;
        active.emplace(easy, std::move(transfer));
    }

    // `set` does nothing after the first error, so the code returned is that of the first option
    // refused. The body, error buffer and header list are not copied by curl and must outlive the
    // transfer.
    CURLcode Configure(Transfer& transfer) {
        CURL* easy = transfer.easy;
        CURLcode code = CURLE_OK;
        const auto set = [&](CURLoption option, auto value) {
            if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
        };
        set(CURLOPT_URL, transfer.url.c_str());
        // Neither a remote setting nor a redirect may turn a request into file or other access.
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, options.maxRedirects);
        set(CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
        set(CURLOPT_TIMEOUT_MS, TimeoutMilliseconds(transfer.timeoutSeconds));
        set(CURLOPT_USERAGENT, options.userAgent.c_str());
        set(CURLOPT_ACCEPT_ENCODING, "");
        set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        set(CURLOPT_WRITEFUNCTION, &Receive);
        set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
        set(CURLOPT_ERRORBUFFER, transfer.errorText);
        if (transfer.method != std::string_view("GET")) {
            set(CURLOPT_POST, 1L);
            // A PUT is set up as a POST with only the method word replaced, so both share the body
            // options below.
            if (transfer.method == std::string_view("PUT")) set(CURLOPT_CUSTOMREQUEST, "PUT");
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
            set(CURLOPT_POSTFIELDS, transfer.body.c_str());
            // No "Expect: 100-continue" round trip before a larger body.
            transfer.headers = curl_slist_append(transfer.headers, "Expect:");
        }
        if (!transfer.header.empty()) {
            // On failure the append returns null and leaves the old list intact; transfer.headers
            // still points to it, so the destructor frees it.
            curl_slist* extended = curl_slist_append(transfer.headers, transfer.header.c_str());
            if (extended == nullptr) return CURLE_OUT_OF_MEMORY;
            transfer.headers = extended;
        }
        if (transfer.headers != nullptr) set(CURLOPT_HTTPHEADER, transfer.headers);
        return code;
    }

    // Searches by id because the map is keyed by handle. The transfer is detached and taken out of
    // the map before delivery, and freed on return.
    void CancelActive(HttpRequestId id) {
        const auto found =
            std::find_if(active.begin(), active.end(), [id](const auto& entry) { return entry.second->id == id; });
        if (found == active.end()) return;  // already ended
        curl_multi_remove_handle(multi, found->first);
        const auto transfer = std::move(found->second);
        active.erase(found);
        // Bypasses Fail, so a cancel the caller asked for is not logged as a warning.
        Deliver(*transfer, HttpResult::Failure(HttpError::Cancelled, "cancelled"));
    }

    // Turns curl's verdict into one result. The local owner keeps the transfer alive until its
    // body, error text and callback have been used.
    void Finish(CURL* easy, CURLcode code) {
        const auto found = active.find(easy);
        if (found == active.end()) return;
        curl_multi_remove_handle(multi, easy);
        const auto transfer = std::move(found->second);
        active.erase(found);

        // Stays 0 when no answer arrived.
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        const std::string what = std::string(transfer->method) + " " + ForLog(transfer->url);
        if (code == CURLE_OK && status >= 200 && status < 300) {
            Deliver(*transfer, HttpResult::Success(status, std::move(transfer->received)));
        } else if (code == CURLE_OK) {
            // The exchange itself worked, so the answer's body goes along with the error for the
            // caller to read.
            Fail(*transfer, HttpError::HttpStatus, what + " answered " + std::to_string(status), status,
                 std::move(transfer->received));
        } else if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            // Tested before ErrorOf, because an abort by Receive looks like a plain write error to
            // curl. The partial body is dropped.
            Fail(*transfer, HttpError::Transfer,
                 what + ": answer larger than " + std::to_string(options.maxBodyBytes) + " bytes", status);
        } else {
            // The buffer holds curl's detailed text when it wrote one; otherwise the generic text
            // for the code serves.
            const std::string detail = transfer->errorText[0] != '\0' ? transfer->errorText : curl_easy_strerror(code);
            Fail(*transfer, ErrorOf(code), what + ": " + detail, status);
        }
    }

    // Runs on the worker, or on the submitting thread when no worker exists. The message is logged
    // before it is moved into the result.
    void Fail(Transfer& transfer, HttpError error, std::string message, long status = 0, std::string body = {}) {
        Log::Warning("HTTP " + std::string(HttpErrorName(error)) + ": " + message);
        Deliver(transfer, HttpResult::Failure(error, std::move(message), status, std::move(body)));
    }

    // The posted lambda owns its callback, its result and a share of `alive`, so it can run after
    // the Worker is gone and then does nothing. Destruction and completions share the main thread,
    // so the flag cannot change between the test and the call.
    void Deliver(Transfer& transfer, HttpResult result) {
        if (!post || !transfer.done) return;
        try {
            post([alive = alive, done = std::move(transfer.done), result = std::move(result)]() mutable {
                if (alive->load()) done(std::move(result));
            });
        } catch (const std::exception& failure) {
            // Caught here because an exception leaving the thread function would end the program.
            Log::Error(std::string("cannot hand an HTTP completion to the main thread: ") + failure.what());
        }
    }
};

HttpClient::HttpClient(PostToMain postToMain, HttpClientOptions options)
    : worker(std::make_unique<Worker>(std::move(postToMain), std::move(options))) {}

// Defined here, where Worker is a complete type, as unique_ptr needs to delete it.
HttpClient::~HttpClient() = default;

// Leaves the method at its default "GET" and sends no body or header. Address errors surface
// later, as a result from the worker.
HttpRequestId HttpClient::Get(const std::string& url, double timeoutSeconds, HttpDone done) {
    try {
        auto transfer = std::make_unique<Transfer>();
        transfer->url = url;
        transfer->timeoutSeconds = timeoutSeconds;
        transfer->done = std::move(done);
        return worker->Submit(std::move(transfer));
    } catch (const std::exception& failure) {
        Log::Error(std::string("cannot queue an HTTP request: ") + failure.what());
        return 0;
    }
}

HttpRequestId HttpClient::Post(const std::string& url, const std::string& utf8Body, const std::string& header,
                               double timeoutSeconds, HttpDone done) {
    return Send("POST", url, utf8Body, header, timeoutSeconds, std::move(done));
}

HttpRequestId HttpClient::Put(const std::string& url, const std::string& utf8Body, const std::string& header,
                              double timeoutSeconds, HttpDone done) {
    return Send("PUT", url, utf8Body, header, timeoutSeconds, std::move(done));
}

// Shared by Post and Put. Only the pointer to `method` is stored, so it must outlive the transfer,
// as a string literal does.
HttpRequestId HttpClient::Send(const char* method, const std::string& url, const std::string& utf8Body,
                               const std::string& header, double timeoutSeconds, HttpDone done) {
    try {
        auto transfer = std::make_unique<Transfer>();
        transfer->url = url;
        transfer->method = method;
        transfer->body = utf8Body;
        transfer->header = header;
        transfer->timeoutSeconds = timeoutSeconds;
        transfer->done = std::move(done);
        return worker->Submit(std::move(transfer));
    } catch (const std::exception& failure) {
        Log::Error(std::string("cannot queue an HTTP request: ") + failure.what());
        return 0;
    }
}

// Returns before the cancel takes effect; a request that finishes first delivers its normal result
// instead.
void HttpClient::Cancel(HttpRequestId id) {
    try {
        worker->RequestCancel(id);
    } catch (const std::exception& failure) {
        Log::Error(std::string("cannot cancel an HTTP request: ") + failure.what());
    }
}

}  // namespace engine
