#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// One request as the handlers see it, whatever carried it: the path and the
// query already percent-decoded, header names compared without case.
struct HttpRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> params;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string remoteAddress;

    std::string Header(std::string_view name) const;
    bool HasParam(const std::string& name) const { return params.count(name) != 0; }
    std::string Param(const std::string& name) const;

    // Splits a request target into the decoded path and query; false when it is not
    // an origin form ("/..."), or a percent escape is broken.
    bool SetTarget(std::string_view target);
};

}  // namespace server
