#pragma once

#include <cstddef>
#include <variant>

#include "server/HttpReply.h"
#include "server/HttpRequest.h"

namespace server {

// What the transport asks of the application; the handlers know nothing of sockets.
class HttpService {
public:
    virtual ~HttpService() = default;

    // Called with the head only, before any of the body is read: a reply to send at
    // once (the body is never read), or the largest body to accept.
    virtual std::variant<HttpReply, std::size_t> CheckHead(const HttpRequest& head) = 0;
    // The whole request. Runs on a transport thread, so it may block on the database.
    virtual HttpReply Handle(const HttpRequest& request) = 0;
};

}  // namespace server
