#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <sqlite3.h>
#include <sys/types.h>

#include "server/ProcessTurn.h"
#include "server/Storage.h"

namespace server {

// The embedded store: one SQLite file in WAL mode. One connection behind a
// mutex, since SQLite has a single writer anyway and the leaderboard reads are
// served from memory. WAL with synchronous=FULL keeps every answered
// transaction across a power cut. The WAL is copied back into the database by a
// thread of its own, beside the writers, so that no answer waits for that fsync.
//
// Reports are answered once they are in the report log, a second file beside
// the database (PATH.reports) whose rows go in change-number order, so a
// group's commit writes a page or two at the log's tail rather than a page of
// `scores` per report. A folder thread applies the log to `scores` in large
// sorted batches in the cores' idle time, recording how far it folded in the
// same transaction, and the commit thread deletes what was folded. Board loads
// and the change feed read the log beside `scores`, the review of flagged
// reports folds first, so every answered report is seen. A report whose row
// only `scores` holds is judged by the ranking's copy (JudgeBy) when that copy
// is known to have every change `scores` may hold, rather than read.
class SqliteStorage final : public Storage {
public:
    // Unfolded rows past which the commits fold a batch themselves before their own:
    // the idle folder is then behind a load the core cannot carry.
    static constexpr std::size_t kMaxUnfolded = 262144;

    static std::unique_ptr<SqliteStorage> Open(const std::filesystem::path& path,
                                               std::size_t maxUnfolded = kMaxUnfolded);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    std::optional<std::vector<ReportResult>> ApplyReports(const std::vector<ScoreReport>& reports,
                                                          const RaiseLimit& limit, std::int64_t now) override;
    void ApplyReportsThen(std::vector<ScoreReport> reports, const RaiseLimit& limit, std::int64_t now,
                          ReportsDone done) override;
    void JudgeBy(const HeldRows* rows) override;
    std::optional<std::int64_t> UnfoldedReports() override;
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

    SqliteStorage(std::filesystem::path path, sqlite3* db, sqlite3* checkpointDb, std::size_t maxUnfolded);
    // Runs the batches in one transaction; false (rolled back, logged) on any failure.
    bool CommitGroup(std::vector<PendingReports>& group);
    // A read-only connection of its own to `file`, mapped; nullptr (logged) when it cannot open.
    static sqlite3* OpenReader(const std::filesystem::path& file);
    // The board's rows that only the log holds yet (the latest of each player),
    // each newer than the folded mark; nullopt (logged) on failure.
    std::optional<std::unordered_map<std::string, ScoreRow>> LoggedRows(protocol::LeaderboardType type,
                                                                        const std::string& period) const;
    // The log's tables, and the numbers it hands out next, past everything stored.
    bool PrepareLog();
    // Inside the group's log transaction: other instances' logged rows join
    // `unfolded`; what the folder applied leaves it, and the log.
    bool CatchUp();
    void Unfold(const std::string& key, const JudgedRow& row);
    // Older than the mark: `scores` holds that row now, or a later one.
    void DropFolded(std::int64_t folded);
    // The stored row a report replaces: staged in this group, logged, held by `held`
    // (nullptr: not this group), or in `scores` (read by `lookup`).
    std::optional<std::optional<JudgedRow>> PreviousRow(sqlite3_stmt* lookup, const HeldRows* held,
                                                     const std::string& key, const ScoreReport& report,
                                                     const std::unordered_map<std::string, JudgedRow>& staged);
    // Applies the log, as it stood at the call, to `scores` in sorted batches; false
    // (logged) on failure. `yielding`: the idle folder's, which stops (false) as soon
    // as another caller waits to fold.
    bool FoldAll(bool yielding = false);
    // `foldMutex`, which the idle folder gives up for the caller at its next row.
    std::unique_lock<std::mutex> TakeFoldLock();
    // One batch of up to `batch` log rows, under `foldMutex`; the folded mark after it,
    // nullopt on failure or on yielding.
    std::optional<std::int64_t> FoldBatch(bool yielding, std::int64_t batch);
    void FoldLoop();
    // The board's rows whose row numbers are in [first, end).
    bool ScanRows(protocol::LeaderboardType type, const std::string& period, std::int64_t first, std::int64_t end,
                  const std::function<void(const ScoreRow&)>& visit);
    // Commits whatever is queued, as one group, and hands it to the answerer.
    void CommitLoop();
    // Answers the committed groups in commit order, while the next group commits.
    void AnswerLoop();
    void CheckpointLoop();
    bool Migrate();
    bool Execute(const char* sql) { return Execute(db, sql); }
    static bool Execute(sqlite3* connection, const char* sql);
    // One statement kept prepared, for those every group commit runs.
    bool ExecuteCached(sqlite3* connection, const std::string& sql);
    // Prepared once per connection; callers hold the lock of `connection` (`mutex` for `db`).
    sqlite3_stmt* Prepare(const std::string& sql) { return Prepare(db, sql); }
    sqlite3_stmt* Prepare(sqlite3* connection, const std::string& sql);

    // A writer of `db`'s other tables: holds `mutex`, and goes before the idle folder's next batch.
    class Writer {
    public:
        explicit Writer(SqliteStorage& storage);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

    private:
        SqliteStorage& storage;
        std::lock_guard<std::mutex> lock;
    };

    // `db`'s wait for a lock: the first try has the idle folder, which may hold it, finish at normal priority.
    static int WaitForWriteLock(void* storage, int tries);

    const std::filesystem::path path;
    std::mutex mutex;
    sqlite3* db;
    std::unordered_map<sqlite3*, std::unordered_map<std::string, sqlite3_stmt*>> statements;  // under each user's lock
    // The report log as the change feed reads it (under `mutex`).
    sqlite3* feedLog = nullptr;
    std::mutex ownRunMutex;
    // (first, last]: change numbers that are all this instance's own.
    std::pair<std::int64_t, std::int64_t> ownRun{0, 0};

    // The commit thread's own: the log's writer, a reader of `scores`, and the
    // latest logged row of each key the folder has not applied yet, as judged.
    sqlite3* logDb = nullptr;
    // Instances sharing the file take turns at the log's write lock.
    std::unique_ptr<ProcessTurn> logTurn;
    sqlite3* lookupDb = nullptr;
    std::unordered_map<std::string, JudgedRow> unfolded;
    // Each row put into `unfolded`, in change order, so that what a fold applied
    // leaves it at the cost of what left, not of a pass over all of it.
    std::deque<std::pair<std::int64_t, const std::pair<const std::string, JudgedRow>*>> unfoldedOrder;
    const std::size_t maxUnfolded;
    std::int64_t seenSeq = 0;     // every logged row up to here is in `unfolded` or folded
    std::int64_t prunedSeq = 0;   // the folded mark last applied to `unfolded` and the log
    std::int64_t prunedFlags = 0;
    std::int64_t scoresTop = 0;  // the highest change number in `scores`, as this group reads it
    std::pair<std::int64_t, std::int64_t> pendingPrune{0, 0};  // the mark of this group, applied on its commit

    // The folder's own: a writer of the database and a reader of the log.
    std::mutex foldMutex;  // one fold at a time: the folder's or a reader's
    std::atomic<int> foldersWaiting{0};
    std::atomic<int> writersWaiting{0};  // `Writer`s that hold or wait for the write lock
    std::atomic<pid_t> folderThread{0};  // the idle folder's, once it runs
    sqlite3* foldDb = nullptr;
    sqlite3* foldLogDb = nullptr;
    std::mutex foldWakeMutex;
    std::condition_variable foldWake;
    bool foldStopping = false;      // under foldWakeMutex
    std::size_t loggedSinceFold = 0;  // under foldWakeMutex
    std::thread folder;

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
    struct CommittedGroup {
        std::vector<PendingReports> batches;
        bool committed = false;
        std::int64_t top = 0;  // the last change number handed out when it committed
    };
    std::vector<CommittedGroup> committed;
    bool committerDone = false;  // under answerMutex
    // Every report of this instance numbered up to here has been answered, so
    // `heldRows` holds it.
    std::atomic<std::int64_t> answeredThrough{0};
    std::shared_mutex heldRowsMutex;  // each group holds it shared, JudgeBy alone
    const HeldRows* heldRows = nullptr;
    // Last: they start once everything they use is there.
    std::thread answerer;
    std::thread committer;
};

}  // namespace server
