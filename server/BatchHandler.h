#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/AddressLimiter.h"
#include "server/HttpReply.h"
#include "server/Leaderboards.h"
#include "server/Metrics.h"

namespace server {

// The batched leaderboard endpoint: one JSON body of requests in, one JSON
// array out with an element per request, each carrying the request's "id".
// A request that cannot be served gets "errorId" and the others are still
// answered; a body that is not a batch gets 400 and no element.
class BatchHandler {
public:
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;
    static constexpr std::size_t kMaxRequests = 50;
    static constexpr std::size_t kMaxMetadataBytes = 1024;
    static constexpr std::size_t kMaxUserIdBytes = 256;

    struct Limits {
        std::size_t rowLimit = 100;
        std::int64_t maxAmount = 1000000;
        // Per caller address a minute; the machine's own address is not limited.
        std::size_t reportsPerMinute = 1200;
        std::size_t newPlayersPerMinute = 120;
    };

    BatchHandler(Leaderboards& leaderboards, Metrics& metrics, Limits limits);

    using Answer = std::function<void(HttpReply)>;
    using Offload = std::function<void(std::function<void()>)>;

    // Answers the batch through `done`, once, from this thread or the one that
    // committed its reports. With the ranking in memory and a database that commits
    // in the background nothing waits, so it runs here; otherwise the whole batch
    // goes to `offload` (a worker, where it may wait for the database). `body` and
    // `caller` must outlive the answer. `caller` is the sender's address, for the
    // per-address limits; empty: not limited.
    void Handle(std::string_view body, std::int64_t now, std::string_view caller, Answer done,
                const Offload& offload);
    // The same, waiting for the answer, as one text.
    HttpReply Handle(std::string_view body, std::int64_t now, std::string_view caller = {});

    // One request of a batch as read (named here for the helpers that fill it).
    struct Item;

private:
    void Run(std::string_view body, std::int64_t now, std::string_view caller, Answer done);
    // The batch's answer once its reports are stored (or failed; nullopt also when it had none).
    HttpReply Compose(const std::vector<Item>& parsed, const std::optional<std::vector<ReportResult>>& stored,
                      std::int64_t now);
    // The errorId that refuses one more report of `userId` from `caller`, or empty.
    // `newPlayerChecks` keeps the batch's answer for each player.
    std::string CallerLimit(std::string_view caller, protocol::LeaderboardType type, const std::string& userId,
                            std::map<std::string, std::string>& newPlayerChecks, std::int64_t now);

    Leaderboards& leaderboards;
    Metrics& metrics;
    Limits limits;
    AddressLimiter reportLimiter;
    AddressLimiter newPlayerLimiter;
};

}  // namespace server
