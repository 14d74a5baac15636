#include "server/Leaderboards.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <malloc.h>

#include "server/Log.h"
#include "server/Periods.h"
#include "server/RowsJson.h"

namespace server {

Leaderboards::Leaderboards(Storage& storage_, RaiseLimit limit_, int pollMilliseconds_, std::string rankUrl_)
    : storage(storage_), limit(limit_), pollMilliseconds(pollMilliseconds_), rankUrl(std::move(rankUrl_)) {}

Leaderboards::~Leaderboards() { Stop(); }

bool Leaderboards::Start(std::int64_t now) {
    if (!rankUrl.empty()) {
        redis = RedisRanking::Connect(rankUrl, 16);
        if (redis == nullptr) return false;
        std::vector<protocol::LeaderboardType> held;
        for (protocol::LeaderboardType type : protocol::kLeaderboardTypes) {
            std::string period = Periods::CurrentId(type, now);
            auto loaded = redis->Loaded(type, period);
            if (!loaded) return false;
            if (*loaded) {
                held.push_back(type);
            } else if (!RebuildInRedis(type, period)) {
                return false;
            }
        }
        // An instance killed between its commit and its Redis write left Redis a
        // row behind the database: boards Redis held already are applied over once
        // more, beside the answers (newer rows in Redis stay as they are).
        feed = std::thread([this, now, held] {
            for (protocol::LeaderboardType type : held) CopyToRedis(type, Periods::CurrentId(type, now));
        });
        return true;
    }
    // The boards load side by side: each is one read and one sort.
    std::vector<std::future<std::shared_ptr<Board>>> loads;
    for (protocol::LeaderboardType type : protocol::kLeaderboardTypes) {
        loads.push_back(std::async(std::launch::async, [this, type, now] {
            return LoadBoard(type, Periods::CurrentId(type, now));
        }));
    }
    bool loaded = true;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        auto board = loads[i].get();
        protocol::LeaderboardType type = protocol::kLeaderboardTypes[i];
        if (board == nullptr) {
            loaded = false;
        } else {
            Install(type, Periods::CurrentId(type, now), board);
        }
    }
    if (!loaded) return false;
    // The loads' staging (rows as read, sort orders) is freed by now; hand it back
    // to the system rather than keep it as the loader threads' idle heap.
    malloc_trim(0);
    storage.JudgeBy(this);
    judging = true;
    if (pollMilliseconds > 0) feed = std::thread([this] { FeedLoop(); });
    return true;
}

void Leaderboards::Stop() {
    if (judging) {
        storage.JudgeBy(nullptr);
        judging = false;
    }
    {
        std::lock_guard lock(feedMutex);
        stopping = true;
    }
    feedWake.notify_all();
    if (feed.joinable()) feed.join();
}

std::shared_ptr<Leaderboards::Board> Leaderboards::CurrentBoard(protocol::LeaderboardType type, const std::string& period) {
    BoardKey key{type, period};
    {
        std::shared_lock lock(boardsMutex);
        auto found = boards.find(key);
        if (found != boards.end()) return found->second;
    }
    std::lock_guard loading(loadMutex);
    {
        std::shared_lock lock(boardsMutex);
        auto found = boards.find(key);
        if (found != boards.end()) return found->second;
    }
    auto board = LoadBoard(type, period);
    if (board != nullptr) Install(type, period, board);
    return board;
}

std::shared_ptr<Leaderboards::Board> Leaderboards::LoadBoard(protocol::LeaderboardType type, const std::string& period) {
    auto started = std::chrono::steady_clock::now();
    // The board is read in shares side by side, each into a builder of its own;
    // the boards of the three types load at once, so each takes a third of the cores.
    std::size_t parts = std::clamp<std::size_t>(std::thread::hardware_concurrency() / std::size(protocol::kLeaderboardTypes),
                                                1, kMaxLoadParts);
    std::vector<RankIndex::Builder> builders(parts);
    // Taken before the read, which then has every change up to it.
    auto complete = storage.ChangeCursor();
    bool scanned = complete && storage.ScanBoardInParts(type, period, parts, [&builders](std::size_t part, const ScoreRow& row) {
        builders[part].Add(row);
    });
    RankIndex::Builder builder = std::move(builders[0]);
    for (std::size_t part = 1; part < parts; ++part) builder.Take(std::move(builders[part]));
    if (!scanned) {
        Log::Error("leaderboards: cannot load " + Periods::TypeName(type) + " " + period);
        return nullptr;
    }
    auto read = std::chrono::steady_clock::now();
    auto board = std::make_shared<Board>();
    board->completeThrough = *complete;
    std::size_t count = builder.Size();
    board->index.Build(std::move(builder));
    auto ranked = std::chrono::steady_clock::now();
    auto milliseconds = [](auto duration) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
    };
    Log::Info("leaderboards: loaded " + Periods::TypeName(type) + " " + period + " with " + std::to_string(count) +
              " rows in " + milliseconds(ranked - started) + " ms (read " + milliseconds(read - started) +
              " ms, ranked " + milliseconds(ranked - read) + " ms)");
    return board;
}

void Leaderboards::Install(protocol::LeaderboardType type, const std::string& period, std::shared_ptr<Board> board) {
    std::unique_lock lock(boardsMutex);
    // A new period of a type retires the older ones (their ids sort by time); the rows stay in the database.
    for (auto it = boards.begin(); it != boards.end();) {
        it = it->first.first == type && it->first.second < period ? boards.erase(it) : std::next(it);
    }
    boards.emplace(BoardKey{type, period}, std::move(board));
}

void Leaderboards::Report(std::vector<ScoreReport> reports, std::int64_t now, Storage::ReportsDone done) {
    // The results follow the reports' order; each one's board is all that is kept of them.
    std::vector<BoardKey> keys;
    keys.reserve(reports.size());
    for (const ScoreReport& report : reports) keys.emplace_back(report.type, report.period);
    storage.ApplyReportsThen(std::move(reports), limit, now,
                             [this, keys = std::move(keys), done = std::move(done)](auto results) {
                                 if (results) ShowStored(keys, *results);
                                 done(std::move(results));
                             });
}

std::optional<std::vector<ReportResult>> Leaderboards::Report(const std::vector<ScoreReport>& reports,
                                                              std::int64_t now) {
    std::promise<std::optional<std::vector<ReportResult>>> results;
    Report(reports, now, [&results](auto stored) { results.set_value(std::move(stored)); });
    return results.get_future().get();
}

bool Leaderboards::AnswersWithoutWaiting(std::int64_t now) {
    if (redis || !storage.CommitsInBackground()) return false;
    std::shared_lock lock(boardsMutex);
    for (protocol::LeaderboardType type : protocol::kLeaderboardTypes) {
        if (!boards.contains({type, Periods::CurrentId(type, now)})) return false;
    }
    return true;
}

void Leaderboards::ShowStored(const std::vector<BoardKey>& keys, const std::vector<ReportResult>& results) {
    if (redis) {
        std::map<BoardKey, std::vector<const ScoreRow*>> byBoard;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (results[i].stored) byBoard[keys[i]].push_back(&results[i].row);
        }
        for (const auto& [key, rows] : byBoard) {
            // Stored is stored: the database holds the report, and the board is
            // rebuilt from it before it is read again.
            if (!redis->Apply(key.first, key.second, rows)) {
                Log::Warning("leaderboards: Redis missed a write; the board is rebuilt before its next read");
                std::lock_guard lock(rebuildMutex);
                missedWrites.insert(key);
            }
        }
        return;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!results[i].stored) continue;
        auto board = CurrentBoard(keys[i].first, keys[i].second);
        if (board == nullptr) continue;  // the feed or the next load brings it
        std::unique_lock lock(board->mutex);
        Apply(*board, results[i].row);
    }
}

bool Leaderboards::ListWatch::Reaches(std::int64_t amount, std::int64_t reachedSeq, std::size_t depth) const {
    if (!cutoffKnown || cutoffVersion != version || cutoffDepth < depth) return true;
    // Ranked ahead of the cutoff or level with it (ties go either way).
    return amount > cutoffAmount || (amount == cutoffAmount && reachedSeq <= cutoffReachedSeq);
}

void Leaderboards::Apply(Board& board, const ScoreRow& row) {
    std::size_t depth = board.preparedDepth.load();
    if (depth == 0) {
        board.index.Apply(row);
        return;
    }
    // Only a change within a prepared answer's rows makes it stale: one comparison
    // with the last of them, where one was prepared, rather than a rank on each side.
    auto touch = [&](std::string_view list, std::int64_t amount, std::int64_t reachedSeq) {
        auto watch = board.watches.find(std::string(list));
        if (watch != board.watches.end() && watch->second.Reaches(amount, reachedSeq, depth)) ++watch->second.version;
    };
    std::optional<RankIndex::Standing> before;
    if (!board.index.Apply(row, &before)) return;  // stale
    if (before) {
        touch("", before->amount, before->reachedSeq);
        touch(before->country, before->amount, before->reachedSeq);
    }
    touch("", row.amount, row.reachedSeq);
    touch(row.country, row.amount, row.reachedSeq);
}

std::shared_ptr<const std::string> Leaderboards::PreparedTop(Board& board, const std::string& country,
                                                             std::size_t limit) {
    std::lock_guard lock(board.preparedMutex);
    ListWatch& watch = board.watches[country];
    Prepared& slot = board.prepared[{country, limit}];
    if (slot.rowsJson && slot.version == watch.version) return slot.rowsJson;
    // Writers wait for the shared lock held here, so they see the deeper watch first.
    if (board.preparedDepth.load() < limit) board.preparedDepth = limit;
    slot.version = watch.version;
    auto rows = board.index.Top(country, limit);
    slot.rowsJson = std::make_shared<const std::string>(RowsJson(rows));
    // The deepest answer's last row, when the list fills it: shallower answers lie inside it.
    if (limit == board.preparedDepth.load()) {
        watch.cutoffKnown = rows.size() == limit && limit > 0;
        if (watch.cutoffKnown) {
            watch.cutoffAmount = rows.back().amount;
            watch.cutoffReachedSeq = rows.back().reachedSeq;
            watch.cutoffVersion = watch.version;
            watch.cutoffDepth = limit;
        }
    }
    return slot.rowsJson;
}

std::optional<RankedTop> Leaderboards::ReadTop(protocol::LeaderboardType type, const std::string& period,
                                               const std::string& country, std::size_t count,
                                               const std::string& userId, std::int64_t now) {
    if (redis && period == Periods::CurrentId(type, now)) {
        auto ranked = ReadRedis(type, period, country, count, userId);
        if (!ranked) return std::nullopt;
        std::vector<RankedRow> rows;
        for (const ScoreRow& row : ranked->rows) rows.push_back({row.userId, row.amount, row.country, row.metadata});
        return RankedTop{std::make_shared<const std::string>(RowsJson(rows)), ranked->userRank};
    }
    if (period != Periods::CurrentId(type, now)) {
        auto past = Read(type, period, country, count, userId, now);
        if (!past) return std::nullopt;
        std::vector<RankedRow> rows;
        for (const ScoreRow& row : past->rows) rows.push_back({row.userId, row.amount, row.country, row.metadata});
        return RankedTop{std::make_shared<const std::string>(RowsJson(rows)), past->userRank};
    }
    auto board = CurrentBoard(type, period);
    if (board == nullptr) return std::nullopt;
    std::shared_lock lock(board->mutex);
    RankedTop top;
    top.userRank = userId.empty() ? -1 : board->index.RankOf(userId, country);
    top.rowsJson = PreparedTop(*board, country, count);
    return top;
}

std::optional<RankedRows> Leaderboards::Read(protocol::LeaderboardType type, const std::string& period,
                                             const std::string& country, std::size_t count,
                                             const std::string& userId, std::int64_t now) {
    auto fill = [&](const RankIndex& board) {
        RankedRows ranked;
        for (const RankedRow& row : board.Top(country, count)) {
            ScoreRow copy;
            copy.userId = row.userId;
            copy.amount = row.amount;
            copy.country = row.country;
            copy.metadata = row.metadata;
            copy.reachedSeq = row.reachedSeq;
            copy.changeSeq = row.changeSeq;
            ranked.rows.push_back(std::move(copy));
        }
        ranked.userRank = userId.empty() ? -1 : board.RankOf(userId, country);
        return ranked;
    };
    if (redis && period == Periods::CurrentId(type, now)) {
        auto ranked = ReadRedis(type, period, country, count, userId);
        if (!ranked) return std::nullopt;
        return RankedRows{std::move(ranked->rows), ranked->userRank};
    }
    if (period == Periods::CurrentId(type, now)) {
        auto board = CurrentBoard(type, period);
        if (board == nullptr) return std::nullopt;
        std::shared_lock lock(board->mutex);
        return fill(board->index);
    }
    auto rows = storage.LoadBoard(type, period);
    if (!rows) return std::nullopt;
    RankIndex past;
    past.Build(*rows);
    return fill(past);
}

std::optional<RedisRanking::Ranked> Leaderboards::ReadRedis(protocol::LeaderboardType type, const std::string& period,
                                                            const std::string& country, std::size_t count,
                                                            const std::string& userId) {
    bool missed;
    {
        std::lock_guard lock(rebuildMutex);
        missed = missedWrites.contains({type, period});
    }
    if (missed && !RebuildInRedis(type, period)) return std::nullopt;
    auto ranked = redis->Read(type, period, country, count, userId);
    if (ranked && ranked->missing) {
        // Redis lost the board (a restart without its files, an eviction): the database has it.
        if (!RebuildInRedis(type, period)) return std::nullopt;
        ranked = redis->Read(type, period, country, count, userId);
        if (ranked && ranked->missing) return std::nullopt;
    }
    return ranked;
}

bool Leaderboards::RebuildInRedis(protocol::LeaderboardType type, const std::string& period) {
    std::lock_guard lock(rebuildMutex);
    auto loaded = redis->Loaded(type, period);
    if (!loaded) return false;
    // Whole and up to date (perhaps another reader rebuilt it meanwhile).
    if (*loaded && !missedWrites.contains({type, period})) return true;
    if (!CopyToRedis(type, period) || !redis->MarkLoaded(type, period)) return false;
    missedWrites.erase({type, period});
    return true;
}

bool Leaderboards::CopyToRedis(protocol::LeaderboardType type, const std::string& period) {
    // The rows apply over whatever Redis holds: a newer row written by another
    // instance meanwhile stays, an older one is replaced.
    auto started = std::chrono::steady_clock::now();
    std::vector<ScoreRow> batch;
    std::size_t count = 0;
    bool applied = true;
    constexpr std::size_t kBatch = 500;
    bool scanned = storage.ScanBoard(type, period, [&](const ScoreRow& row) {
        batch.push_back(row);
        if (batch.size() < kBatch) return;
        std::vector<const ScoreRow*> rows;
        for (const ScoreRow& held : batch) rows.push_back(&held);
        applied = applied && redis->Apply(type, period, rows);
        count += batch.size();
        batch.clear();
    });
    std::vector<const ScoreRow*> rows;
    for (const ScoreRow& held : batch) rows.push_back(&held);
    applied = applied && redis->Apply(type, period, rows);
    count += batch.size();
    if (!scanned || !applied) {
        Log::Error("leaderboards: cannot copy " + Periods::TypeName(type) + " " + period + " to Redis");
        return false;
    }
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    Log::Info("leaderboards: copied " + Periods::TypeName(type) + " " + period + " to Redis, " +
              std::to_string(count) + " rows in " + std::to_string(took.count()) + " ms");
    return true;
}

std::optional<HeldRows::Held> Leaderboards::Find(protocol::LeaderboardType type, const std::string& period,
                                                 const std::string& userId) const {
    std::shared_lock boardsLock(boardsMutex);
    auto board = boards.find({type, period});
    if (board == boards.end()) return std::nullopt;
    std::shared_lock lock(board->second->mutex);
    // The mark only grows, and is read first: the row is as complete as it says, or more.
    Held held{board->second->completeThrough.load()};
    auto row = board->second->index.JudgedRowOf(userId);
    if (!row) return std::nullopt;
    held.row = *row;
    return held;
}

bool Leaderboards::PollOnce() {
    if (redis) return true;  // every instance writes to Redis itself
    // The boards there before the read, which starts where the least complete of
    // them stands: a board loaded while the feed moved on gets what it missed.
    std::vector<std::shared_ptr<Board>> installed;
    std::int64_t from = std::numeric_limits<std::int64_t>::max();
    {
        std::shared_lock lock(boardsMutex);
        for (const auto& [key, board] : boards) {
            installed.push_back(board);
            from = std::min(from, board->completeThrough.load());
        }
    }
    if (installed.empty()) return true;  // nothing to bring up to date
    auto changes = storage.ChangesSince(from);
    if (!changes) {
        // A database that stays away fails every poll: a few lines a minute say so.
        Log::Throttled("change_feed", "leaderboards: change feed failed; retrying");
        return false;
    }
    // Rows apply in any order (a stale one is ignored), so each board takes its
    // rows in short exclusive slices and readers slip in between.
    std::map<BoardKey, std::vector<const ScoreRow*>> byBoard;
    for (const BoardRow& change : changes->rows) byBoard[{change.type, change.period}].push_back(&change.row);
    constexpr std::size_t kSlice = 256;
    for (const auto& [key, rows] : byBoard) {
        std::shared_ptr<Board> board;
        {
            std::shared_lock lock(boardsMutex);
            auto found = boards.find(key);
            if (found == boards.end()) continue;
            board = found->second;
        }
        for (std::size_t start = 0; start < rows.size(); start += kSlice) {
            std::unique_lock lock(board->mutex);
            for (std::size_t i = start; i < std::min(rows.size(), start + kSlice); ++i) Apply(*board, *rows[i]);
        }
    }
    for (const auto& board : installed) {
        if (board->completeThrough.load() < changes->cursor) board->completeThrough = changes->cursor;
    }
    return true;
}

void Leaderboards::FeedLoop() {
    std::unique_lock lock(feedMutex);
    while (!stopping) {
        feedWake.wait_for(lock, std::chrono::milliseconds(pollMilliseconds), [this] { return stopping; });
        if (stopping) break;
        lock.unlock();
        PollOnce();
        lock.lock();
    }
}

}  // namespace server
