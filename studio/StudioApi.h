#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "studio/HttpClient.h"

namespace studio {

// The studio server's endpoints, called with the studio token. The token goes
// only into the Authorization header, never into a message.
class StudioApi {
public:
    struct Result {
        bool ok = false;  // answered with a 2xx status
        long status = 0;  // 0 when the server could not be reached
        std::string body;
        std::string error;  // for people: method, address and what went wrong
    };

    StudioApi(std::string serverUrl, std::string token);

    Result Get(const std::string& path);
    Result Put(const std::string& path, std::string_view body, std::string_view contentType);

    // An http:// or https:// address of printable ASCII without blanks.
    static bool IsServerUrl(std::string_view url);

    // "documents/General/generalData" from its segments, each percent-encoded.
    static std::string Path(std::initializer_list<std::string_view> segments);

private:
    Result Send(std::string_view method, const std::string& path, std::string_view body, std::string_view contentType);

    HttpClient http;
    std::string base;
    std::string token;
};

}  // namespace studio
