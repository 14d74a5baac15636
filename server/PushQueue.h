#pragma once

#include <cstdint>
#include <string_view>

#include "server/HttpReply.h"
#include "server/HttpRequest.h"
#include "server/Storage.h"

namespace server {

// The push queue's endpoints. The games speak JSON bodies with their token, which is their only
// key to their messages, so it never travels in an address (and so into a log):
//   POST /push/register {"token"}           keeps the token, so messages "to all" reach it
//   POST /push/fetch    {"token"}           {"messages":[{"id","type","data"}]}, the oldest first
//   POST /push/ack      {"token","ids":[]}  removes those messages: each is delivered once
// The studio, with its token: PUT /push/messages {"type","amount", "to" TOKEN or "all":true}
// answers {"queued": N}.
class PushQueue {
public:
    static constexpr std::string_view kPrefix = "/push/";
    // A gift far above any real one, so that a game's pending sums stay well inside 32 bits.
    static constexpr std::int64_t kMaxAmount = 1'000'000;
    static constexpr std::size_t kMaxFetched = 100;
    static constexpr std::size_t kMaxAcknowledged = 1000;

    explicit PushQueue(Storage& storage);

    // A request under kPrefix; `fromStudio` when it carries the studio token.
    HttpReply Handle(const HttpRequest& request, bool fromStudio, std::int64_t now);

    // 32 lower-case hexadecimal digits, as the game makes them.
    static bool IsValidToken(std::string_view token);

private:
    HttpReply Register(const HttpRequest& request, std::int64_t now);
    HttpReply Fetch(const HttpRequest& request);
    HttpReply Acknowledge(const HttpRequest& request);
    HttpReply Queue(const HttpRequest& request, std::int64_t now);

    Storage& storage;
};

}  // namespace server
