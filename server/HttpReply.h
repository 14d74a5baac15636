#pragma once

#include <string>
#include <utility>
#include <vector>

namespace server {

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;  // beyond the type and length
};

}  // namespace server
