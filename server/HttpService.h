#pragma once

#include <cstddef>
#include <functional>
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
    using Answer = std::function<void(HttpReply)>;
    using Offload = std::function<void(std::function<void()>)>;

    // The whole request, on an event-loop thread, which must never wait: answer
    // through `answer` (once, from any thread) at once, or hand what may wait for the
    // database to `offload`, which runs it on a worker. `request` lives until the answer.
    virtual void Handle(const HttpRequest& request, Answer answer, const Offload& offload) = 0;
};

}  // namespace server
