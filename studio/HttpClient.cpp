/*
 * Sends one blocking request at a time over a single libcurl handle that lives as long as the
 * object. Send clears the handle, sets it up from its arguments, then lets libcurl pull body bytes
 * through Supply and push answer bytes through Collect until the transfer ends. The handle is
 * shared state, so two threads must not call Send on one object at once. Escape does not touch it
 * and serves callers that build the url.
 */
#include "studio/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>

namespace studio {
namespace {

constexpr long kTimeoutSeconds = 60;
constexpr long kConnectTimeoutSeconds = 5;

struct Upload {
    std::string_view body;
    std::size_t sent = 0;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Returning 0 tells libcurl that the body is over. A 10-byte body read through a 4-byte buffer
// goes out as 4, 4 and 2 bytes.
std::size_t Supply(char* buffer, std::size_t size, std::size_t count, void* source) {
    auto* upload = static_cast<Upload*>(source);
    const std::size_t n = std::min(size * count, upload->body.size() - upload->sent);
    upload->body.copy(buffer, n, upload->sent);
    upload->sent += n;
    return n;
}

void InitOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

}  // namespace

HttpClient::HttpClient() {
    InitOnce();
    curl = curl_easy_init();
}

HttpClient::~HttpClient() {
    if (curl != nullptr) curl_easy_cleanup(static_cast<CURL*>(curl));
}

HttpClient::Response HttpClient::Send(std::string_view method, const std::string& url,
                                      const std::vector<std::string>& headers, std::string_view body) {
    Response response;
    auto* handle = static_cast<CURL*>(curl);
    if (handle == nullptr) {
        response.error = "cannot start an HTTP session";
        return response;
    }
    // Options outlive a transfer: without the reset, a GET after a PUT would still upload, reading
    // from an Upload that no longer exists.
    curl_easy_reset(handle);
    curl_slist* list = nullptr;
    for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
    // libcurl would otherwise send "Expect: 100-continue" and wait on uploads.
    list = curl_slist_append(list, "Expect:");
    Upload upload{body};
    // libcurl needs a terminated string, which a string_view does not promise.
    const std::string verb(method);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);
    if (verb == "PUT" || verb == "POST") {
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, Supply);
        curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.size()));
        // CURLOPT_UPLOAD by itself means PUT, so a POST has to name its verb.
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, verb.c_str());
    } else if (verb != "GET") {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, verb.c_str());
    }
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
    } else {
        // A 404 or 500 also arrives here as CURLE_OK, so callers must check the status as well as
        // the error.
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    }
    // libcurl does not copy the list, so it can be freed only after the transfer.
    curl_slist_free_all(list);
    return response;
}

std::string HttpClient::Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // Works byte by byte: a space becomes %20, and a UTF-8 "É" becomes %C3%89.
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace studio
