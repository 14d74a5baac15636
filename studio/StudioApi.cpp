/*
 * Sends requests to one server, whose base address and token are fixed at construction. Get and
 * Put both go through Send, which adds the headers, joins base and path, and turns the response
 * into a Result: ok for a 2xx status, otherwise an error text.
 */
#include "studio/StudioApi.h"

#include <utility>
#include <vector>

#include "studio/DocumentBuilder.h"

namespace studio {

StudioApi::StudioApi(std::string serverUrl, std::string studioToken)
    : base(DocumentBuilder::NormalisedBase(std::move(serverUrl))), token(std::move(studioToken)) {}

bool StudioApi::IsServerUrl(std::string_view url) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    const bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!scheme || url.size() > 2000) return false;
    for (unsigned char c : url) {
        // Refuses blanks, control characters, DEL and bytes outside ASCII.
        if (c <= 0x20 || c >= 0x7F) return false;
    }
    return true;
}

std::string StudioApi::Path(std::initializer_list<std::string_view> segments) {
    std::string path;
    for (const auto segment : segments) {
        if (!path.empty()) path += '/';
        // Escaping each segment before joining keeps the separating slashes out of the escaping.
        path += HttpClient::Escape(segment);
    }
    return path;
}

StudioApi::Result StudioApi::Get(const std::string& path) { return Send("GET", path, {}, {}); }

StudioApi::Result StudioApi::Put(const std::string& path, std::string_view body, std::string_view contentType) {
    return Send("PUT", path, body, contentType);
}

StudioApi::Result StudioApi::Send(std::string_view method, const std::string& path, std::string_view body,
                                  std::string_view contentType) {
    std::vector<std::string> headers = {"Authorization: Bearer " + token};
    // Get passes an empty type, so its requests carry no Content-Type.
    if (!contentType.empty()) headers.push_back("Content-Type: " + std::string(contentType));
    const std::string url = base + path;
    auto response = http.Send(method, url, headers, body);
    Result result;
    result.status = response.status;
    // The body is kept for error statuses too; PushCommand reads the server's refusal from it.
    result.body = std::move(response.body);
    const std::string what = std::string(method) + " " + url;
    if (!response.Answered()) {
        result.error = what + ": " + response.error;
    } else if (response.status < 200 || response.status >= 300) {
        result.error = what + ": HTTP " + std::to_string(response.status);
        if (response.status == 401 || response.status == 403) result.error += " (is the studio token right?)";
    } else {
        result.ok = true;
    }
    return result;
}

}  // namespace studio
