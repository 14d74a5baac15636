#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/RankIndex.h"
#include "server/RedisRanking.h"
#include "server/Storage.h"

namespace server {

// A ranked slice of one list: the first rows and where a player stands.
struct RankedRows {
    std::vector<ScoreRow> rows;
    std::int64_t userRank = -1;
};

// The same for a batch answer: the first rows as their JSON array, prepared once
// and shared by every read until a change reaches them.
struct RankedTop {
    std::shared_ptr<const std::string> rowsJson;
    std::int64_t userRank = -1;
};

// The current period of each leaderboard type, ranked in memory and kept in
// step with the database: this instance's own writes apply at once, other
// instances' writes arrive through the change feed, polled a few times a second.
// With a Redis address, the rankings live in Redis instead, shared by every
// instance, and this one keeps no copy.
class Leaderboards final : private HeldRows {
public:
    // `rankUrl`: empty (in memory) or "redis://HOST:PORT".
    Leaderboards(Storage& storage, RaiseLimit limit, int pollMilliseconds, std::string rankUrl = "");
    ~Leaderboards() override;
    Leaderboards(const Leaderboards&) = delete;
    Leaderboards& operator=(const Leaderboards&) = delete;

    // Loads the current boards and starts the feed. False (logged) when the database fails.
    bool Start(std::int64_t now);
    // Stops the feed; called by the destructor too.
    void Stop();

    // Stores the reports in one transaction and shows the stored ones, then hands
    // the results to `done`: on this thread, or on the database's commit thread.
    void Report(std::vector<ScoreReport> reports, std::int64_t now, Storage::ReportsDone done);
    // The same, waiting for the results.
    std::optional<std::vector<ReportResult>> Report(const std::vector<ScoreReport>& reports, std::int64_t now);
    // True when reports and reads of the current periods never wait: the ranking is
    // in memory with every current board loaded, and the database commits in the background.
    bool AnswersWithoutWaiting(std::int64_t now);

    // Best first, at most `limit` rows of the world (empty country) or one country,
    // with `userId`'s position among all rows of that list. Past periods are read
    // from the database; nullopt when it fails.
    std::optional<RankedRows> Read(protocol::LeaderboardType type, const std::string& period,
                                   const std::string& country, std::size_t limit, const std::string& userId,
                                   std::int64_t now);
    // As Read, for the batch answer: the per-request work is the player's own rank.
    std::optional<RankedTop> ReadTop(protocol::LeaderboardType type, const std::string& period,
                                     const std::string& country, std::size_t limit, const std::string& userId,
                                     std::int64_t now);

    // Applies the change feed once; the feed thread calls it, tests call it to skip the wait.
    bool PollOnce();

private:
    static constexpr std::size_t kMaxLoadParts = 4;
    using BoardKey = std::pair<protocol::LeaderboardType, std::string>;
    struct Prepared {
        std::uint64_t version = 0;
        std::shared_ptr<const std::string> rowsJson;
    };
    // What tells a change that reaches a list's prepared rows from one that does not.
    struct ListWatch {
        // Bumped by a change that reaches or leaves the first `preparedDepth` rows,
        // the deepest any answer was prepared to.
        std::uint64_t version = 0;
        // The last of those rows when they were prepared at `cutoffVersion`: while
        // the version stays there, a change ranked below it on both sides of it
        // leaves them as they are. Any other state counts every change.
        bool cutoffKnown = false;
        std::int64_t cutoffAmount = 0;
        std::int64_t cutoffReachedSeq = 0;
        std::uint64_t cutoffVersion = 0;
        std::size_t cutoffDepth = 0;

        // Whether a row ranked at (amount, reachedSeq) is among the watched rows, or may be.
        bool Reaches(std::int64_t amount, std::int64_t reachedSeq, std::size_t depth) const;
    };
    // One period's ranking with its own lock, so writes to one board never hold up reads of another.
    struct Board {
        std::shared_mutex mutex;
        RankIndex index;
        // Every other instance's change numbered up to here is in `index`: the
        // load's, then the feed's. This instance's own reach it as they are answered.
        std::atomic<std::int64_t> completeThrough{0};
        // Per list (empty: the world): changed under `mutex` held alone, or under
        // it shared and `preparedMutex`.
        std::unordered_map<std::string, ListWatch> watches;
        std::atomic<std::size_t> preparedDepth{0};
        std::mutex preparedMutex;  // readers share `mutex`, so the answers have a lock of their own
        std::map<std::pair<std::string, std::size_t>, Prepared> prepared;
    };

    // The board of a current period, loaded on first use; nullptr when the database fails.
    // Shared: a reader keeps a board that a roll-over retires meanwhile.
    std::shared_ptr<Board> CurrentBoard(protocol::LeaderboardType type, const std::string& period);
    // Reads and ranks one board; nullptr (logged) when the database fails.
    std::shared_ptr<Board> LoadBoard(protocol::LeaderboardType type, const std::string& period);
    void Install(protocol::LeaderboardType type, const std::string& period, std::shared_ptr<Board> board);
    // Shows the stored reports in the ranking (memory or Redis).
    void ShowStored(const std::vector<BoardKey>& keys, const std::vector<ReportResult>& results);
    // Under the board's exclusive lock.
    static void Apply(Board& board, const ScoreRow& row);
    std::optional<Held> Find(protocol::LeaderboardType type, const std::string& period,
                             const std::string& userId) const override;
    // Under the board's shared lock.
    static std::shared_ptr<const std::string> PreparedTop(Board& board, const std::string& country, std::size_t limit);
    void FeedLoop();
    // Redis: the board's rows from the database, applied over what Redis holds,
    // when Redis lost the board or missed a write; false (logged) on failure.
    bool RebuildInRedis(protocol::LeaderboardType type, const std::string& period);
    // Applies every row of the board from the database to Redis, over what it holds.
    bool CopyToRedis(protocol::LeaderboardType type, const std::string& period);
    std::optional<RedisRanking::Ranked> ReadRedis(protocol::LeaderboardType type, const std::string& period,
                                                  const std::string& country, std::size_t limit,
                                                  const std::string& userId);

    Storage& storage;
    RaiseLimit limit;
    int pollMilliseconds;
    std::string rankUrl;
    std::unique_ptr<RedisRanking> redis;
    std::mutex rebuildMutex;  // one rebuild at a time; guards `missedWrites`
    std::set<BoardKey> missedWrites;  // boards whose Redis copy missed a write

    mutable std::shared_mutex boardsMutex;  // guards the map; each board has its own lock
    std::map<BoardKey, std::shared_ptr<Board>> boards;
    std::mutex loadMutex;  // one board load at a time, outside the readers' lock

    bool judging = false;  // the storage judges reports by the boards
    std::mutex feedMutex;
    bool stopping = false;
    std::condition_variable feedWake;
    std::thread feed;
};

}  // namespace server
