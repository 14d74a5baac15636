#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <sqlite3.h>

#include "server/Storage.h"

namespace server {

// The embedded store: one SQLite file in WAL mode. One connection behind a
// mutex, since SQLite has a single writer anyway and the leaderboard reads are
// served from memory. WAL with synchronous=FULL keeps every answered
// transaction across a power cut. The WAL is copied back into the database by a
// thread of its own, beside the writers, so that no answer waits for that fsync.
class SqliteStorage final : public Storage {
public:
    static std::unique_ptr<SqliteStorage> Open(const std::filesystem::path& path);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    std::optional<std::vector<ReportResult>> ApplyReports(const std::vector<ScoreReport>& reports,
                                                          const RaiseLimit& limit, std::int64_t now) override;
    void ApplyReportsThen(std::vector<ScoreReport> reports, const RaiseLimit& limit, std::int64_t now,
                          ReportsDone done) override;
    bool CommitsInBackground() const override { return true; }
    bool ScanBoard(protocol::LeaderboardType type, const std::string& period,
                   const std::function<void(const ScoreRow&)>& visit) override;
    bool ScanBoardInParts(protocol::LeaderboardType type, const std::string& period, std::size_t parts,
                          const std::function<void(std::size_t, const ScoreRow&)>& visit) override;
    std::optional<std::int64_t> ChangeCursor() override;
    std::optional<ChangeFeed> ChangesSince(std::int64_t cursor) override;
    bool InsertRows(protocol::LeaderboardType type, const std::string& period,
                    const std::vector<ScoreRow>& rows) override;
    std::optional<std::vector<FlaggedReport>> Flagged(std::size_t limit) override;

    std::optional<std::optional<std::string>> GetDocument(const std::string& collection,
                                                          const std::string& id) override;
    bool PutDocument(const std::string& collection, const std::string& id, const std::string& body,
                     std::int64_t now) override;
    std::optional<std::vector<StoredDocument>> ListDocuments(const std::string& collection) override;
    bool AddMessage(const std::string& id, const std::string& body, std::int64_t now) override;
    std::optional<std::vector<StoredDocument>> ListMessages() override;
    std::optional<std::optional<std::string>> GetMessage(const std::string& id) override;

    bool RegisterPushToken(const std::string& token, std::int64_t now) override;
    std::optional<std::int64_t> QueuePush(const std::optional<std::string>& token, const std::string& type,
                                          std::int64_t amount, std::int64_t now) override;
    std::optional<std::vector<PushMessage>> PendingPushes(const std::string& token, std::size_t limit) override;
    bool RemovePushes(const std::string& token, const std::vector<std::int64_t>& ids) override;

private:
    // One batch waiting for the group commit.
    struct PendingReports {
        std::vector<ScoreReport> reports;
        RaiseLimit limit;
        std::int64_t now;
        ReportsDone done;
        std::optional<std::vector<ReportResult>> results;
    };

    SqliteStorage(std::filesystem::path path, sqlite3* db, sqlite3* checkpointDb);
    // Runs the batches in one transaction; false (rolled back, logged) on any failure.
    bool CommitGroup(std::vector<PendingReports>& group);
    // A read-only connection of its own, mapped; nullptr (logged) when it cannot open.
    sqlite3* OpenReader() const;
    // The board's rows whose row numbers are in [first, end).
    bool ScanRows(protocol::LeaderboardType type, const std::string& period, std::int64_t first, std::int64_t end,
                  const std::function<void(const ScoreRow&)>& visit);
    // Commits whatever is queued, as one group, and hands it to the answerer.
    void CommitLoop();
    // Answers the committed groups in commit order, while the next group commits.
    void AnswerLoop();
    void CheckpointLoop();
    bool Migrate();
    bool Execute(const char* sql);
    // Prepared once per connection; callers hold the mutex.
    sqlite3_stmt* Prepare(const std::string& sql);

    const std::filesystem::path path;
    std::mutex mutex;
    sqlite3* db;
    // (first, last]: change numbers that are all this instance's own.
    std::pair<std::int64_t, std::int64_t> ownRun{0, 0};
    std::unordered_map<std::string, sqlite3_stmt*> statements;

    std::mutex queueMutex;
    std::condition_variable queueWake;
    std::vector<PendingReports> queue;
    bool closing = false;  // under queueMutex

    sqlite3* checkpointDb;
    std::mutex checkpointMutex;
    std::condition_variable checkpointWake;
    bool stopping = false;
    std::thread checkpointer;
    std::mutex answerMutex;
    std::condition_variable answerWake;
    std::vector<std::pair<std::vector<PendingReports>, bool>> committed;  // each group, and whether it committed
    bool committerDone = false;  // under answerMutex
    // Last: they start once everything they use is there.
    std::thread answerer;
    std::thread committer;
};

}  // namespace server
