#pragma once

#include <string>

namespace server {

struct HttpReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

}  // namespace server
