#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "protocol/LeaderboardProtocol.h"
#include "server/RankIndex.h"
#include "server/ScoreRow.h"

struct redisContext;

namespace server {

// The rankings kept in Redis, for any number of instances at once: per board a
// sorted set for the world and one per country, and a hash of each player's row
// (change number, country, member name, metadata) beside them. A row applies
// only over an older one (a script compares change numbers), so instances may
// write in any order. The database stays the record of truth: a board whose
// "loaded" mark is missing is rebuilt from it.
class RedisRanking {
public:
    // "redis://HOST:PORT", or "redis://HOST:PORT/KEYSPACE" to keep apart from other
    // users of the same Redis ([A-Za-z0-9_-], default "rank"). nullptr (logged)
    // when Redis cannot be reached.
    static std::unique_ptr<RedisRanking> Connect(const std::string& url, std::size_t connections);
    ~RedisRanking();
    RedisRanking(const RedisRanking&) = delete;
    RedisRanking& operator=(const RedisRanking&) = delete;

    // Applies the rows (newer ones over older) in one round trip; false (logged) on failure.
    bool Apply(protocol::LeaderboardType type, const std::string& period, const std::vector<const ScoreRow*>& rows);
    // Whether the board was rebuilt since Redis last lost it; nullopt on failure.
    std::optional<bool> Loaded(protocol::LeaderboardType type, const std::string& period);
    bool MarkLoaded(protocol::LeaderboardType type, const std::string& period);

    struct Ranked {
        std::vector<ScoreRow> rows;  // user id, amount, country, metadata and change number
        std::int64_t userRank = -1;
        bool missing = false;  // the board is not loaded: rebuild, then ask again
    };
    // The first rows of a list with the player's position, in one round trip; nullopt on failure.
    std::optional<Ranked> Read(protocol::LeaderboardType type, const std::string& period, const std::string& country,
                               std::size_t limit, const std::string& userId);

private:
    class Lease;
    RedisRanking(std::vector<redisContext*> connections, std::string keySpace, std::string applyDigest,
                 std::string readDigest);
    // The board's keys start with this.
    std::string Prefix(protocol::LeaderboardType type, const std::string& period) const;
    redisContext* Acquire();
    void Release(redisContext* connection);

    const std::string keySpace;
    const std::string applyDigest;  // the scripts, as Redis knows them
    const std::string readDigest;
    std::mutex mutex;
    std::condition_variable available;
    std::vector<redisContext*> idle;
    std::vector<redisContext*> all;
};

}  // namespace server
