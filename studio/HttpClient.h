#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace studio {

// Blocking HTTP on libcurl, which is all a command-line tool needs.
class HttpClient {
public:
    struct Response {
        long status = 0;
        std::string body;
        std::string error;  // set when no HTTP answer came back

        bool Answered() const { return error.empty(); }
    };

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // `headers` are full "Name: value" lines. Redirects are not followed, so
    // the token never travels to another address.
    Response Send(std::string_view method, const std::string& url, const std::vector<std::string>& headers,
                  std::string_view body = {});

    // Percent-encodes one path segment or query value.
    static std::string Escape(std::string_view text);

private:
    void* curl;
};

}  // namespace studio
