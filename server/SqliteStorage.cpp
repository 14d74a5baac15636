#include "server/SqliteStorage.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <limits>
#include <linux/ioprio.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <string>

#include "server/Log.h"
#include "server/Migrations.h"
#include "server/PacedWrites.h"

namespace server {
namespace {

// One use of a cached prepared statement, reset on every path.
class Statement {
public:
    // Borrows a cached statement (nullptr when it failed to prepare) and resets it when done.
    Statement(sqlite3* db_, sqlite3_stmt* statement_) : db(db_), statement(statement_) {}
    ~Statement() { Reset(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Valid() const { return statement != nullptr; }
    Statement& Bind(int index, std::int64_t value) {
        if (statement) sqlite3_bind_int64(statement, index, value);
        return *this;
    }
    Statement& Bind(int index, const std::string& value) {
        if (statement) sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE, or an error (logged).
    int Step() {
        if (!statement) return SQLITE_ERROR;
        int code = sqlite3_step(statement);
        if (code != SQLITE_ROW && code != SQLITE_DONE) {
            Log::Error(std::string("sqlite: statement failed: ") + sqlite3_errmsg(db));
        }
        return code;
    }
    bool Run() { return Step() == SQLITE_DONE; }
    void Reset() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(statement, column); }
    void TextInto(int column, std::string& out) const {
        const unsigned char* text = sqlite3_column_text(statement, column);
        out.assign(text ? reinterpret_cast<const char*>(text) : "", text ? static_cast<std::size_t>(sqlite3_column_bytes(statement, column)) : 0);
    }
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(statement, column);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
    }

private:
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
};

// Gives a thread (0: the calling one) the processor and the disk only when nothing
// else wants them (`idle`), or back its normal share; a refusal is logged and changes
// nothing. Back from idle takes CAP_SYS_NICE or an RLIMIT_NICE of 20. The calling
// thread's writes are paced while idle; a folder hurried by another thread stays
// paced, since the answers' syncs matter more than how soon a document is written.
void RunInIdleTime(pid_t thread, bool idle, const char* what) {
    if (thread == 0) PacedWrites::ForThisThread(idle);
    sched_param priority{};
    bool done = sched_setscheduler(thread, idle ? SCHED_IDLE : SCHED_OTHER, &priority) == 0;
    // Its writes too: the syncs an answer waits for go to the disk ahead of them.
    int ioClass = idle ? IOPRIO_CLASS_IDLE : IOPRIO_CLASS_NONE;
    done = syscall(SYS_ioprio_set, IOPRIO_WHO_PROCESS, thread, IOPRIO_PRIO_VALUE(ioClass, 0)) == 0 && done;
    if (!done) Log::Throttled("sqlite_priority", std::string("sqlite: cannot change the priority of ") + what);
}

// About 40 MB of WAL: past it, the checkpointer works until the WAL starts over.
constexpr int kMaxWalFrames = 10000;
// About 400 MB: the checkpointer found no pause between commits for that long, and
// holds the writers back once, rather than let the WAL fill the disk.
constexpr int kHardWalFrames = 100000;

// Folds run once this many reports are logged, or this long after the first one.
// Each report of a fold writes a page of `scores` or two whatever the fold's
// size, but a larger fold writes each inner page and each shared leaf once.
constexpr std::size_t kFoldRows = 65536;
constexpr auto kFoldInterval = std::chrono::seconds(10);
// Log rows one fold transaction applies: writers of other tables wait no longer than that.
constexpr std::int64_t kFoldBatch = 16384;

// The report log's file. Each row is an accepted report under its change number
// (the row id, so rows go in at the tail), or a report kept aside for review.
// `log_top` holds the last numbers handed out, which outlive the rows.
constexpr const char* kLogSchema = R"(
    CREATE TABLE IF NOT EXISTS report_log (
        seq INTEGER PRIMARY KEY,
        board_type INTEGER NOT NULL,
        period TEXT NOT NULL,
        user_id TEXT NOT NULL,
        amount INTEGER NOT NULL,
        secondary_amount INTEGER NOT NULL,
        country TEXT NOT NULL,
        metadata TEXT NOT NULL,
        reached_seq INTEGER NOT NULL,
        updated_at INTEGER NOT NULL,
        allowance INTEGER NOT NULL,
        written_by INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS flag_log (
        seq INTEGER PRIMARY KEY,
        board_type INTEGER NOT NULL,
        period TEXT NOT NULL,
        user_id TEXT NOT NULL,
        amount INTEGER NOT NULL,
        previous_amount INTEGER NOT NULL,
        previous_at INTEGER NOT NULL,
        country TEXT NOT NULL,
        metadata TEXT NOT NULL,
        received INTEGER NOT NULL,
        stored INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS log_top (
        id INTEGER PRIMARY KEY CHECK (id = 1),
        seq INTEGER NOT NULL,
        flag_seq INTEGER NOT NULL);
    INSERT OR IGNORE INTO log_top (id, seq, flag_seq) VALUES (1, 0, 0);)";

constexpr const char* kFlagColumns =
    "board_type, period, user_id, amount, previous_amount, previous_at, country, metadata, received, stored";

// A connection to `file`, waiting up to 5 s for another's lock; nullptr (logged) when it cannot open.
// `threading`: SQLITE_OPEN_NOMUTEX for a connection one thread uses at a time, which
// then takes no lock on every call.
sqlite3* Connect(const std::filesystem::path& file, int threading = SQLITE_OPEN_FULLMUTEX) {
    sqlite3* connection = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | threading;
    if (sqlite3_open_v2(file.c_str(), &connection, flags, nullptr) != SQLITE_OK) {
        Log::Error("sqlite: cannot open " + file.string() + ": " + (connection ? sqlite3_errmsg(connection) : "out of memory"));
        sqlite3_close(connection);
        return nullptr;
    }
    sqlite3_busy_timeout(connection, 5000);
    return connection;
}

// One board's row, as the log and the folder key it.
std::string RowKey(protocol::LeaderboardType type, const std::string& period, const std::string& userId) {
    return std::to_string(static_cast<int>(type)) + ':' + period + ':' + userId;
}

constexpr const char* kRowColumns =
    "user_id, amount, secondary_amount, country, metadata, reached_seq, change_seq, updated_at, allowance";

void ReadRowInto(const Statement& statement, int first, ScoreRow& row) {
    statement.TextInto(first, row.userId);
    row.amount = statement.Int(first + 1);
    row.secondaryAmount = statement.Int(first + 2);
    statement.TextInto(first + 3, row.country);
    statement.TextInto(first + 4, row.metadata);
    row.reachedSeq = statement.Int(first + 5);
    row.changeSeq = statement.Int(first + 6);
    row.updatedAt = statement.Int(first + 7);
    row.allowance = statement.Int(first + 8);
}

ScoreRow ReadRow(const Statement& statement, int first) {
    ScoreRow row;
    ReadRowInto(statement, first, row);
    return row;
}

constexpr const char* kUpsertRow =
    "INSERT INTO scores (board_type, period, user_id, amount, secondary_amount, country, metadata, "
    "reached_seq, change_seq, updated_at, allowance, written_by) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) "
    "ON CONFLICT (board_type, period, user_id) DO UPDATE SET amount = excluded.amount, "
    "secondary_amount = excluded.secondary_amount, country = excluded.country, metadata = excluded.metadata, "
    "reached_seq = excluded.reached_seq, change_seq = excluded.change_seq, updated_at = excluded.updated_at, "
    "allowance = excluded.allowance, written_by = excluded.written_by";

// The log's rows as ReadRowInto reads them: the row id is the change number.
constexpr const char* kLogRowColumns =
    "user_id, amount, secondary_amount, country, metadata, reached_seq, seq, updated_at, allowance";

constexpr const char* kLogRow =
    "INSERT INTO report_log (board_type, period, user_id, amount, secondary_amount, country, metadata, "
    "reached_seq, seq, updated_at, allowance, written_by) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)";

void BindRow(Statement& statement, protocol::LeaderboardType type, const std::string& period, const ScoreRow& row,
             std::int64_t writer) {
    statement.Bind(1, static_cast<std::int64_t>(type)).Bind(2, period).Bind(3, row.userId).Bind(4, row.amount);
    statement.Bind(5, row.secondaryAmount).Bind(6, row.country).Bind(7, row.metadata);
    statement.Bind(8, row.reachedSeq).Bind(9, row.changeSeq).Bind(10, row.updatedAt).Bind(11, row.allowance).Bind(12, writer);
}

std::optional<std::vector<StoredDocument>> ReadDocuments(Statement& statement) {
    std::vector<StoredDocument> documents;
    int code;
    while ((code = statement.Step()) == SQLITE_ROW) {
        documents.push_back({statement.Text(0), statement.Text(1), statement.Int(2)});
    }
    if (code != SQLITE_DONE) return std::nullopt;
    return documents;
}

std::optional<std::optional<std::string>> ReadOptionalText(Statement& statement) {
    int code = statement.Step();
    if (code == SQLITE_ROW) return std::optional<std::string>(statement.Text(0));
    if (code == SQLITE_DONE) return std::optional<std::string>();
    return std::nullopt;
}

}  // namespace

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::filesystem::path& path, std::size_t maxUnfolded) {
    PacedWrites::Install();
    sqlite3* db = Connect(path);
    if (db == nullptr) return nullptr;
    // WAL first, on the one connection, before the checkpointer opens its own.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("sqlite: cannot switch " + path.string() + " to WAL: " + sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3* checkpointDb = Connect(path);
    // A connection sees the WAL only once it has read the database; until then it cannot checkpoint.
    if (checkpointDb == nullptr ||
        sqlite3_exec(checkpointDb, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(checkpointDb);
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage(path, db, checkpointDb, maxUnfolded));
    // FULL: a commit is on the disk before its answer leaves, so an answered report
    // survives a power cut too.
    if (!storage->Execute("PRAGMA synchronous=FULL") || !storage->Execute("PRAGMA wal_autocheckpoint=0") ||
        !storage->Migrate() || !storage->PrepareLog()) {
        Log::Error("sqlite: cannot prepare " + path.string());
        return nullptr;
    }
    storage->folder = std::thread([raw = storage.get()] { raw->FoldLoop(); });
    return storage;
}

SqliteStorage::SqliteStorage(std::filesystem::path path_, sqlite3* db_, sqlite3* checkpointDb_,
                             std::size_t maxUnfolded_)
    : path(std::move(path_)),
      db(db_),
      statements{{db_, {}}},
      maxUnfolded(maxUnfolded_),
      checkpointDb(checkpointDb_),
      checkpointer([this] { CheckpointLoop(); }),
      answerer([this] { AnswerLoop(); }),
      committer([this] { CommitLoop(); }) {
    sqlite3_busy_handler(db, &SqliteStorage::WaitForWriteLock, this);
}

SqliteStorage::~SqliteStorage() {
    {
        // What is queued still commits and is answered.
        std::lock_guard lock(queueMutex);
        closing = true;
    }
    queueWake.notify_all();
    committer.join();
    {
        std::lock_guard lock(answerMutex);
        committerDone = true;
    }
    answerWake.notify_all();
    answerer.join();
    {
        std::lock_guard lock(foldWakeMutex);
        foldStopping = true;
    }
    foldWake.notify_all();
    if (folder.joinable()) {
        folder.join();
        // A clean stop leaves the next start nothing to replay.
        FoldAll();
    }
    {
        std::lock_guard lock(checkpointMutex);
        stopping = true;
    }
    checkpointWake.notify_all();
    checkpointer.join();
    for (auto& [connection, cache] : statements) {
        for (auto& [sql, statement] : cache) sqlite3_finalize(statement);
        if (connection != db) sqlite3_close(connection);
    }
    sqlite3_close(checkpointDb);
    sqlite3_close(db);
}

bool SqliteStorage::PrepareLog() {
    std::filesystem::path logPath = path.string() + ".reports";
    logTurn = ProcessTurn::Open(logPath.string() + "-turn");
    if (!logTurn) return false;
    // The commit thread's own (the log's writer, the reader of each report's previous row): no lock on each call.
    logDb = Connect(logPath, SQLITE_OPEN_NOMUTEX);
    feedLog = Connect(logPath);
    foldLogDb = Connect(logPath);
    lookupDb = Connect(path, SQLITE_OPEN_NOMUTEX);
    foldDb = Connect(path);
    // Each one opened is closed with the others, whichever failed to open.
    bool opened = true;
    for (sqlite3* connection : {logDb, feedLog, foldLogDb, lookupDb, foldDb}) {
        if (connection != nullptr) statements.emplace(connection, std::unordered_map<std::string, sqlite3_stmt*>());
        opened = opened && connection != nullptr;
    }
    if (!opened) return false;
    // The log's rows are short-lived and each group's commit is one small append:
    // the writer copies its WAL back itself now and then, so it stays small and
    // is written over in place.
    if (!Execute(logDb, "PRAGMA journal_mode=WAL") || !Execute(logDb, "PRAGMA synchronous=FULL") ||
        !Execute(logDb, kLogSchema)) {
        return false;
    }
    // A fold is on the disk before the log rows it applied are deleted; its large
    // page cache holds the table's pages between folds, which land all over it. The
    // checkpointer copies its WAL back: a copy inside a fold would hold the fold lock
    // at the folder's idle priority. Both readers of `scores` map it: the pages come
    // from the system's cache, not a copy each.
    if (!Execute(foldDb, "PRAGMA synchronous=FULL") || !Execute(foldDb, "PRAGMA wal_autocheckpoint=0") ||
        !Execute(foldDb, "PRAGMA cache_size=-262144") ||
        !Execute(foldDb, "PRAGMA mmap_size=2147418112") || !Execute(lookupDb, "PRAGMA mmap_size=2147418112")) {
        return false;
    }
    std::int64_t logged = 0;
    {
        // Numbers go on past everything stored, whichever file holds it.
        std::lock_guard lock(mutex);
        Statement stored(db, Prepare("SELECT (SELECT COALESCE(MAX(change_seq), 0) FROM scores), "
                                     "(SELECT COALESCE(MAX(seq), 0) FROM flagged_reports), "
                                     "(SELECT seq FROM report_log_folded), (SELECT flag_seq FROM report_log_folded)"));
        if (stored.Step() != SQLITE_ROW) return false;
        Statement raise(logDb, Prepare(logDb, "UPDATE log_top SET seq = MAX(seq, ?1, ?3), flag_seq = MAX(flag_seq, ?2, ?4)"));
        if (!raise.Bind(1, stored.Int(0)).Bind(2, stored.Int(1)).Bind(3, stored.Int(2)).Bind(4, stored.Int(3)).Run()) {
            return false;
        }
        Statement top(logDb, Prepare(logDb, "SELECT seq FROM log_top"));
        if (top.Step() != SQLITE_ROW) return false;
        logged = top.Int(0);
    }
    // What an earlier run logged and did not fold is applied before anything reads
    // `scores`; whatever is logged after `logged` the commit thread reads itself.
    seenSeq = logged;
    answeredThrough = logged;  // none of those is this instance's
    return FoldAll();
}

void SqliteStorage::CheckpointLoop() {
    auto checkpoint = [this](int& logFrames, int& copiedFrames) {
        int code = sqlite3_wal_checkpoint_v2(checkpointDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
        if (code != SQLITE_OK && code != SQLITE_BUSY) {
            Log::Warning(std::string("sqlite: checkpoint failed: ") + sqlite3_errmsg(checkpointDb));
            return false;
        }
        return true;
    };
    // Copying the folds' pages back and syncing them is work no answer waits for:
    // like the folds, it runs in the idle time of the server's cores.
    RunInIdleTime(0, true, "the checkpointer");
    std::unique_lock lock(checkpointMutex);
    while (!checkpointWake.wait_for(lock, std::chrono::milliseconds(500), [this] { return stopping; })) {
        lock.unlock();
        // PASSIVE never waits for a writer, and writers never wait for it: the copy
        // and its sync run beside the commits. The WAL starts over at the first commit
        // after a pass that copied everything, so while it is long, passes follow one
        // another until one lands in a pause between commits.
        int logFrames = 0;
        int copiedFrames = 0;
        bool ok = checkpoint(logFrames, copiedFrames);
        for (int pass = 0; ok && logFrames > kMaxWalFrames && copiedFrames < logFrames && pass < 1000; ++pass) {
            ok = checkpoint(logFrames, copiedFrames);
        }
        if (ok && logFrames > kHardWalFrames && copiedFrames < logFrames) {
            Log::Warning("sqlite: the WAL found no pause between commits; holding the folder for one checkpoint");
            // Holding the folder back, it must not wait for idle time itself.
            RunInIdleTime(0, false, "the held checkpoint");
            {
                std::lock_guard writer(foldMutex);
                checkpoint(logFrames, copiedFrames);
            }
            RunInIdleTime(0, true, "the checkpointer");
        }
        lock.lock();
    }
}

sqlite3_stmt* SqliteStorage::Prepare(sqlite3* connection, const std::string& sql) {
    auto& cache = statements.at(connection);
    auto found = cache.find(sql);
    if (found != cache.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(connection, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        Log::Error(std::string("sqlite: cannot prepare statement: ") + sqlite3_errmsg(connection));
        return nullptr;
    }
    cache.emplace(sql, statement);
    return statement;
}

bool SqliteStorage::Execute(sqlite3* connection, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(connection, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        Log::Error(std::string("sqlite: ") + (error ? error : "error") + " in: " + sql);
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool SqliteStorage::ExecuteCached(sqlite3* connection, const std::string& sql) {
    return Statement(connection, Prepare(connection, sql)).Run();
}

bool SqliteStorage::Migrate() {
    std::lock_guard lock(mutex);
    if (!Execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)")) return false;
    if (!Execute("BEGIN IMMEDIATE")) return false;
    std::int64_t current = 0;
    {
        Statement query(db, Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations"));
        if (query.Step() != SQLITE_ROW) {
            Execute("ROLLBACK");
            return false;
        }
        current = query.Int(0);
    }
    for (const Migration& step : Migrations()) {
        if (step.version <= current) continue;
        if (step.dialect != Dialect::PostgresOnly && !Execute(std::string(step.sql).c_str())) {
            Execute("ROLLBACK");
            return false;
        }
        Statement record(db, Prepare("INSERT INTO schema_migrations (version) VALUES (?1)"));
        if (!record.Bind(1, static_cast<std::int64_t>(step.version)).Run()) {
            Execute("ROLLBACK");
            return false;
        }
    }
    return Execute("COMMIT");
}

std::optional<std::vector<ReportResult>> SqliteStorage::ApplyReports(const std::vector<ScoreReport>& reports,
                                                                     const RaiseLimit& limit, std::int64_t now) {
    std::promise<std::optional<std::vector<ReportResult>>> results;
    ApplyReportsThen(reports, limit, now, [&results](auto stored) { results.set_value(std::move(stored)); });
    return results.get_future().get();
}

void SqliteStorage::ApplyReportsThen(std::vector<ScoreReport> reports, const RaiseLimit& limit, std::int64_t now,
                                     ReportsDone done) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(PendingReports{std::move(reports), limit, now, std::move(done), std::nullopt});
    }
    queueWake.notify_one();
}

void SqliteStorage::CommitLoop() {
    // Group commit: every batch queued while the last commit was being synced
    // goes into the next one, so the rate grows with the callers, not the syncs.
    std::unique_lock lock(queueMutex);
    while (true) {
        queueWake.wait(lock, [this] { return closing || !queue.empty(); });
        if (queue.empty()) return;
        std::vector<PendingReports> group;
        group.swap(queue);
        lock.unlock();
        // The folder works in the core's idle time; past the limit the commits fold
        // themselves, a short batch at a time, since every answer waits meanwhile.
        if (unfolded.size() > maxUnfolded) {
            auto fold = TakeFoldLock();
            FoldBatch(false, kFoldBatch / 4);
        }
        bool done = CommitGroup(group);
        {
            std::lock_guard answers(answerMutex);
            committed.push_back({std::move(group), done, seenSeq});
        }
        answerWake.notify_one();
        lock.lock();
    }
}

void SqliteStorage::AnswerLoop() {
    std::unique_lock lock(answerMutex);
    while (true) {
        answerWake.wait(lock, [this] { return committerDone || !committed.empty(); });
        if (committed.empty()) return;
        auto groups = std::move(committed);
        committed.clear();
        lock.unlock();
        for (CommittedGroup& group : groups) {
            for (PendingReports& pending : group.batches) {
                if (!group.committed) pending.results.reset();
                try {
                    pending.done(std::move(pending.results));
                } catch (const std::exception& failure) {
                    // One caller's fault must not stop the answers of everyone else.
                    Log::Error(std::string("sqlite: answering a committed batch failed: ") + failure.what());
                }
            }
            // Groups are answered in the order of their numbers.
            if (group.committed) answeredThrough.store(group.top, std::memory_order_release);
        }
        lock.lock();
    }
}

bool SqliteStorage::CatchUp() {
    // The log cannot change under the group's write lock, so what is read here
    // and the mark read after it fit together: a row deleted from the log was
    // folded, and the mark is at least its number.
    {
        Statement others(logDb, Prepare(logDb, std::string("SELECT board_type, period, ") + kLogRowColumns +
                                                   " FROM report_log WHERE seq > ?1 ORDER BY seq"));
        others.Bind(1, seenSeq);
        int code;
        while ((code = others.Step()) == SQLITE_ROW) {
            auto type = protocol::LeaderboardTypeFromNumber(others.Int(0));
            ScoreRow row = ReadRow(others, 2);
            seenSeq = std::max(seenSeq, row.changeSeq);
            if (type) Unfold(RowKey(*type, others.Text(1), row.userId), JudgedRow::Of(row));
        }
        if (code != SQLITE_DONE) return false;
    }
    Statement mark(lookupDb, Prepare(lookupDb, "SELECT seq, flag_seq, (SELECT COALESCE(MAX(change_seq), 0) FROM scores) "
                                               "FROM report_log_folded"));
    if (mark.Step() != SQLITE_ROW) return false;
    std::int64_t folded = mark.Int(0);
    std::int64_t foldedFlags = mark.Int(1);
    scoresTop = mark.Int(2);
    mark.Reset();
    if (folded > prunedSeq) {
        DropFolded(folded);
        Statement drop(logDb, Prepare(logDb, "DELETE FROM report_log WHERE seq <= ?1"));
        if (!drop.Bind(1, folded).Run()) return false;
    }
    if (foldedFlags > prunedFlags) {
        Statement drop(logDb, Prepare(logDb, "DELETE FROM flag_log WHERE seq <= ?1"));
        if (!drop.Bind(1, foldedFlags).Run()) return false;
    }
    pendingPrune = {folded, foldedFlags};
    return true;
}

void SqliteStorage::Unfold(const std::string& key, const JudgedRow& row) {
    auto entry = unfolded.insert_or_assign(key, row).first;
    unfoldedOrder.emplace_back(row.changeSeq, &*entry);
}

void SqliteStorage::DropFolded(std::int64_t folded) {
    // A key's entries come in change order, and only its latest one removes it:
    // an earlier one still finds the row there.
    while (!unfoldedOrder.empty() && unfoldedOrder.front().first <= folded) {
        auto [seq, entry] = unfoldedOrder.front();
        unfoldedOrder.pop_front();
        if (entry->second.changeSeq == seq) unfolded.erase(entry->first);
    }
}

void SqliteStorage::JudgeBy(const HeldRows* rows) {
    std::unique_lock lock(heldRowsMutex);
    heldRows = rows;
}

std::optional<std::optional<JudgedRow>> SqliteStorage::PreviousRow(
    sqlite3_stmt* lookup, const HeldRows* held, const std::string& key, const ScoreReport& report,
    const std::unordered_map<std::string, JudgedRow>& staged) {
    if (auto found = staged.find(key); found != staged.end()) return std::optional<JudgedRow>(found->second);
    if (auto found = unfolded.find(key); found != unfolded.end()) return std::optional<JudgedRow>(found->second);
    if (held != nullptr) {
        // Not logged, so `scores` has the row, numbered at most `scoresTop`: a
        // ranking with every change up to there holds that row or knows there is none.
        auto known = held->Find(report.type, report.period, report.userId);
        if (known && known->completeThrough >= scoresTop && (!known->row || known->row->changeSeq <= scoresTop)) {
            return known->row;
        }
    }
    Statement select(lookupDb, lookup);
    select.Bind(1, static_cast<std::int64_t>(report.type)).Bind(2, report.period).Bind(3, report.userId);
    int code = select.Step();
    if (code == SQLITE_ROW) {
        return std::optional<JudgedRow>(JudgedRow{select.Int(0), select.Int(1), select.Int(2), select.Int(3), select.Int(4)});
    }
    if (code == SQLITE_DONE) return std::optional<JudgedRow>();
    return std::nullopt;
}

bool SqliteStorage::CommitGroup(std::vector<PendingReports>& group) {
    // SQLite's own wait polls with growing sleeps: against another instance that
    // commits back to back, it could miss every gap until its time ran out.
    ProcessTurn::Held turn(*logTurn);
    std::shared_lock holding(heldRowsMutex);
    if (!ExecuteCached(logDb, "BEGIN IMMEDIATE")) return false;
    // One read of `scores` for the whole group: the folded mark and every row looked up fit together.
    if (!ExecuteCached(lookupDb, "BEGIN")) {
        Execute(logDb, "ROLLBACK");
        return false;
    }
    auto fail = [this] {
        Execute(lookupDb, "ROLLBACK");
        Execute(logDb, "ROLLBACK");
        return false;
    };
    if (!CatchUp()) return fail();
    // Changes are numbered under the log's write lock, so numbers follow commit order.
    std::int64_t seq = 0;
    std::int64_t flagSeq = 0;
    {
        Statement top(logDb, Prepare(logDb, "SELECT seq, flag_seq FROM log_top"));
        if (top.Step() != SQLITE_ROW) return fail();
        seq = top.Int(0);
        flagSeq = top.Int(1);
    }
    const std::int64_t seqAtStart = seq;
    Statement append(logDb, Prepare(logDb, kLogRow));
    Statement flag(logDb, Prepare(logDb, std::string("INSERT INTO flag_log (seq, ") + kFlagColumns +
                                             ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"));
    // Found once for the group: a report's own look-up then hashes no SQL text.
    sqlite3_stmt* lookup = Prepare(lookupDb, "SELECT amount, reached_seq, updated_at, allowance, change_seq FROM scores "
                                             "WHERE board_type = ?1 AND period = ?2 AND user_id = ?3");
    if (!append.Valid() || !flag.Valid() || lookup == nullptr) return fail();
    // The held rows hold this instance's reports once they are answered: those
    // numbered up to `scoresTop`, the ones `scores` may hold, must all be.
    const HeldRows* held = scoresTop <= answeredThrough.load(std::memory_order_acquire) ? heldRows : nullptr;

    // This group's rows: a player reported twice in one group is judged against the first.
    std::unordered_map<std::string, JudgedRow> staged;
    std::size_t logged = 0;
    for (PendingReports& pending : group) {
        std::vector<ReportResult> results;
        results.reserve(pending.reports.size());
        for (const ScoreReport& report : pending.reports) {
            std::string key = RowKey(report.type, report.period, report.userId);
            auto found = PreviousRow(lookup, held, key, report, staged);
            if (!found) return fail();
            const std::optional<ScoreRow> previous = *found ? std::optional<ScoreRow>((*found)->AsRow()) : std::nullopt;

            RaiseDecision decision = JudgeReport(pending.limit, previous, report, pending.now);
            if (decision.flag) {
                flag.Reset();
                flag.Bind(1, ++flagSeq).Bind(2, static_cast<std::int64_t>(report.type)).Bind(3, report.period);
                flag.Bind(4, report.userId).Bind(5, report.amount);
                flag.Bind(6, previous ? previous->amount : 0).Bind(7, previous ? previous->updatedAt : 0);
                flag.Bind(8, report.country).Bind(9, report.metadata).Bind(10, pending.now);
                flag.Bind(11, static_cast<std::int64_t>(decision.store));
                if (!flag.Run()) return fail();
            }
            if (!decision.store) {
                results.push_back({false, *previous});
                continue;
            }
            ScoreRow row;
            row.userId = report.userId;
            row.amount = report.amount;
            row.secondaryAmount = report.secondaryAmount;
            row.country = report.country;
            row.metadata = report.metadata;
            row.changeSeq = ++seq;
            row.reachedSeq = previous && previous->amount == report.amount ? previous->reachedSeq : row.changeSeq;
            row.updatedAt = pending.now;
            row.allowance = decision.allowance;
            append.Reset();
            BindRow(append, report.type, report.period, row, instanceId);
            if (!append.Run()) return fail();
            ++logged;
            staged[std::move(key)] = JudgedRow::Of(row);
            results.push_back({true, std::move(row)});
        }
        pending.results = std::move(results);
    }
    {
        Statement top(logDb, Prepare(logDb, "UPDATE log_top SET seq = ?1, flag_seq = ?2"));
        if (!top.Bind(1, seq).Bind(2, flagSeq).Run()) return fail();
    }
    if (!ExecuteCached(logDb, "COMMIT")) return fail();
    ExecuteCached(lookupDb, "COMMIT");
    std::tie(prunedSeq, prunedFlags) = pendingPrune;
    seenSeq = std::max(seenSeq, seq);
    std::vector<const std::pair<const std::string, JudgedRow>*> inChangeOrder;
    inChangeOrder.reserve(staged.size());
    for (const auto& entry : staged) inChangeOrder.push_back(&entry);
    std::sort(inChangeOrder.begin(), inChangeOrder.end(),
              [](auto* a, auto* b) { return a->second.changeSeq < b->second.changeSeq; });
    for (const auto* entry : inChangeOrder) Unfold(entry->first, entry->second);
    {
        // Numbers follow commit order here, so a group that starts where this
        // instance's last one ended extends a run that holds no other writer's change.
        std::lock_guard lock(ownRunMutex);
        if (seqAtStart != ownRun.second) ownRun.first = seqAtStart;
        ownRun.second = seq;
    }
    if (logged > 0) {
        std::lock_guard lock(foldWakeMutex);
        loggedSinceFold += logged;
        if (loggedSinceFold >= kFoldRows) foldWake.notify_one();
    }
    return true;
}

std::optional<std::int64_t> SqliteStorage::FoldBatch(bool yielding, std::int64_t batch) {
    if (yielding) {
        // The idle folder's batches run in the idle time of the cores the server may
        // use, so no answer waits for them, nor for the pages they write. A writer that
        // waited for the last one goes first, and may have hurried the folder.
        while (writersWaiting.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        RunInIdleTime(0, true, "the report folder");
    }
    if (!Execute(foldDb, "BEGIN IMMEDIATE")) return std::nullopt;
    auto fail = [this]() -> std::optional<std::int64_t> {
        Execute(foldDb, "ROLLBACK");
        return std::nullopt;
    };
    // The idle folder gives way to another caller that needs the log folded now,
    // who folds at its own priority: the folder would go on only in idle time.
    auto giveWay = [this, yielding] { return yielding && foldersWaiting.load() > 0; };
    // The mark moves in the same transaction as the rows it covers, so a fold
    // cut short by a crash is redone whole and a finished one never again.
    Statement mark(foldDb, Prepare(foldDb, "SELECT seq, flag_seq FROM report_log_folded"));
    if (mark.Step() != SQLITE_ROW) return fail();
    std::int64_t folded = mark.Int(0);
    std::int64_t foldedFlags = mark.Int(1);
    mark.Reset();

    std::vector<BoardRow> rows;
    std::vector<std::int64_t> writers;
    {
        Statement read(foldLogDb, Prepare(foldLogDb, std::string("SELECT board_type, period, ") + kLogRowColumns +
                                                         ", written_by FROM report_log WHERE seq > ?1 ORDER BY seq LIMIT ?2"));
        read.Bind(1, folded).Bind(2, batch);
        int code;
        while ((code = read.Step()) == SQLITE_ROW) {
            if (giveWay()) return fail();
            auto type = protocol::LeaderboardTypeFromNumber(read.Int(0));
            if (!type) continue;
            rows.push_back({*type, read.Text(1), ReadRow(read, 2)});
            writers.push_back(read.Int(11));
        }
        if (code != SQLITE_DONE) return fail();
    }
    std::int64_t foldTo = rows.empty() ? folded : std::max(folded, rows.back().row.changeSeq);
    // The latest row of each key, in key order: neighbours in the table are written together.
    std::unordered_map<std::string, std::size_t> latest;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        latest[RowKey(rows[i].type, rows[i].period, rows[i].row.userId)] = i;
    }
    std::vector<std::size_t> order;
    order.reserve(latest.size());
    for (const auto& [key, index] : latest) order.push_back(index);
    std::sort(order.begin(), order.end(), [&rows](std::size_t a, std::size_t b) {
        return std::tie(rows[a].type, rows[a].period, rows[a].row.userId) <
               std::tie(rows[b].type, rows[b].period, rows[b].row.userId);
    });
    if (giveWay()) return fail();
    {
        // A row already holding a later change keeps it: folding again changes nothing.
        Statement upsert(foldDb, Prepare(foldDb, std::string(kUpsertRow) + " WHERE excluded.change_seq > scores.change_seq"));
        for (std::size_t index : order) {
            if (giveWay()) return fail();
            upsert.Reset();
            BindRow(upsert, rows[index].type, rows[index].period, rows[index].row, writers[index]);
            if (!upsert.Run()) return fail();
        }
    }
    {
        Statement read(foldLogDb, Prepare(foldLogDb, std::string("SELECT seq, ") + kFlagColumns +
                                                         " FROM flag_log WHERE seq > ?1 ORDER BY seq"));
        Statement insert(foldDb, Prepare(foldDb, std::string("INSERT INTO flagged_reports (seq, ") + kFlagColumns +
                                                     ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"));
        read.Bind(1, foldedFlags);
        int code;
        while ((code = read.Step()) == SQLITE_ROW) {
            insert.Reset();
            insert.Bind(1, read.Int(0)).Bind(2, read.Int(1)).Bind(3, read.Text(2)).Bind(4, read.Text(3));
            insert.Bind(5, read.Int(4)).Bind(6, read.Int(5)).Bind(7, read.Int(6)).Bind(8, read.Text(7));
            insert.Bind(9, read.Text(8)).Bind(10, read.Int(9)).Bind(11, read.Int(10));
            if (!insert.Run()) return fail();
            foldedFlags = read.Int(0);
        }
        if (code != SQLITE_DONE) return fail();
    }
    Statement advance(foldDb, Prepare(foldDb, "UPDATE report_log_folded SET seq = ?1, flag_seq = ?2"));
    if (!advance.Bind(1, foldTo).Bind(2, foldedFlags).Run()) return fail();
    if (!Execute(foldDb, "COMMIT")) return fail();
    return foldTo;
}

std::unique_lock<std::mutex> SqliteStorage::TakeFoldLock() {
    ++foldersWaiting;
    std::unique_lock lock(foldMutex);
    --foldersWaiting;
    return lock;
}

bool SqliteStorage::FoldAll(bool yielding) {
    auto lock = yielding ? std::unique_lock(foldMutex) : TakeFoldLock();
    std::int64_t target = 0;
    {
        Statement top(foldLogDb, Prepare(foldLogDb, "SELECT seq FROM log_top"));
        if (top.Step() != SQLITE_ROW) return false;
        target = top.Int(0);
    }
    // Up to what was logged when the call began: a reader waits for no report that came after it.
    std::optional<std::int64_t> folded;
    do {
        std::optional<std::int64_t> before = folded;
        folded = FoldBatch(yielding, kFoldBatch);
        if (!folded) {
            if (yielding && foldersWaiting.load() > 0) return false;  // a reader folds instead
            Log::Error("sqlite: cannot fold the report log into " + path.string());
            return false;
        }
        if (before && *folded == *before) break;  // the log holds nothing more
    } while (*folded < target);
    return true;
}

void SqliteStorage::FoldLoop() {
    folderThread = static_cast<pid_t>(gettid());
    std::unique_lock lock(foldWakeMutex);
    while (!foldStopping) {
        foldWake.wait_for(lock, kFoldInterval, [this] { return foldStopping || loggedSinceFold >= kFoldRows; });
        if (foldStopping || loggedSinceFold == 0) continue;
        loggedSinceFold = 0;
        lock.unlock();
        FoldAll(true);
        lock.lock();
    }
    folderThread = 0;  // no writer changes the priority of whatever thread gets this id next
}

sqlite3* SqliteStorage::OpenReader(const std::filesystem::path& file) {
    // A reading connection of its own: boards load side by side, and writers
    // carry on meanwhile (WAL readers see the last commit before they began).
    sqlite3* reader = nullptr;
    if (sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        Log::Error("sqlite: cannot open " + file.string() + " to read: " + (reader ? sqlite3_errmsg(reader) : "out of memory"));
        sqlite3_close(reader);
        return nullptr;
    }
    sqlite3_busy_timeout(reader, 5000);
    // Mapped: a scan of millions of rows reads its pages without a copy each.
    sqlite3_exec(reader, "PRAGMA cache_size=-65536; PRAGMA mmap_size=2147418112", nullptr, nullptr, nullptr);
    return reader;
}

std::optional<std::unordered_map<std::string, ScoreRow>> SqliteStorage::LoggedRows(protocol::LeaderboardType type,
                                                                                    const std::string& period) const {
    // The log first, then the mark: a row deleted from the log before the read
    // was folded, so the mark read after it covers it, and `scores` has it.
    std::unordered_map<std::string, ScoreRow> rows;
    auto read = [&](const std::filesystem::path& file, const std::string& sql, auto&& bind, auto&& take) {
        sqlite3* reader = OpenReader(file);
        if (reader == nullptr) return false;
        sqlite3_stmt* statement = nullptr;
        int code = SQLITE_ERROR;
        if (sqlite3_prepare_v2(reader, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            Log::Error(std::string("sqlite: cannot prepare statement: ") + sqlite3_errmsg(reader));
        } else {
            Statement query(reader, statement);
            bind(query);
            while ((code = query.Step()) == SQLITE_ROW) take(query);
        }
        sqlite3_finalize(statement);
        sqlite3_close(reader);
        return code == SQLITE_DONE;
    };
    bool logRead = read(
        path.string() + ".reports",
        std::string("SELECT ") + kLogRowColumns + " FROM report_log WHERE board_type = ?1 AND period = ?2 ORDER BY seq",
        [&](Statement& query) { query.Bind(1, static_cast<std::int64_t>(type)).Bind(2, period); },
        [&](Statement& query) {
            ScoreRow row = ReadRow(query, 0);
            rows[row.userId] = std::move(row);
        });
    std::int64_t folded = 0;
    bool markRead = logRead && read(
        path, "SELECT seq FROM report_log_folded", [](Statement&) {},
        [&](Statement& query) { folded = query.Int(0); });
    if (!markRead) return std::nullopt;
    std::erase_if(rows, [folded](const auto& entry) { return entry.second.changeSeq <= folded; });
    return rows;
}

bool SqliteStorage::ScanBoard(protocol::LeaderboardType type, const std::string& period,
                              const std::function<void(const ScoreRow&)>& visit) {
    return ScanBoardInParts(type, period, 1, [&visit](std::size_t, const ScoreRow& row) { visit(row); });
}

bool SqliteStorage::ScanBoardInParts(protocol::LeaderboardType type, const std::string& period, std::size_t parts,
                                     const std::function<void(std::size_t, const ScoreRow&)>& visit) {
    // What the log holds and `scores` does not yet replaces the folded rows,
    // every share reading `scores` as of the mark or later.
    auto logged = LoggedRows(type, period);
    if (!logged) return false;
    auto visitFolded = [&logged, &visit](std::size_t part, const ScoreRow& row) {
        if (!logged->contains(row.userId)) visit(part, row);
    };
    // A share is a range of row numbers, which the index holds: a row of another
    // share is passed over in the index without being read, and the rows of one
    // share lie close together, as the whole board's do.
    sqlite3* reader = OpenReader(path);
    if (reader == nullptr) return false;
    std::optional<std::pair<std::int64_t, std::int64_t>> span;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(reader, "SELECT MIN(rowid), MAX(rowid) FROM scores WHERE board_type = ?1 AND period = ?2",
                           -1, &statement, nullptr) != SQLITE_OK) {
        Log::Error(std::string("sqlite: cannot prepare statement: ") + sqlite3_errmsg(reader));
    } else {
        Statement query(reader, statement);
        query.Bind(1, static_cast<std::int64_t>(type)).Bind(2, period);
        if (query.Step() == SQLITE_ROW) span.emplace(query.Int(0), query.Int(1));
    }
    sqlite3_finalize(statement);
    sqlite3_close(reader);
    if (!span) return false;
    parts = std::max<std::size_t>(parts, 1);
    auto [low, high] = *span;
    std::vector<std::future<bool>> scans;
    for (std::size_t part = 0; part < parts; ++part) {
        auto shares = static_cast<std::int64_t>(parts);
        std::int64_t first = low + (high - low + 1) * static_cast<std::int64_t>(part) / shares;
        std::int64_t end = low + (high - low + 1) * static_cast<std::int64_t>(part + 1) / shares;
        scans.push_back(std::async(std::launch::async, [this, type, &period, first, end, part, &visitFolded] {
            return ScanRows(type, period, first, end, [part, &visitFolded](const ScoreRow& row) { visitFolded(part, row); });
        }));
    }
    bool scanned = true;
    for (auto& scan : scans) scanned = scan.get() && scanned;
    // The first share's thread is done: its rows go on here.
    for (const auto& [user, row] : *logged) visit(0, row);
    return scanned;
}

bool SqliteStorage::ScanRows(protocol::LeaderboardType type, const std::string& period, std::int64_t first,
                             std::int64_t end, const std::function<void(const ScoreRow&)>& visit) {
    sqlite3* reader = OpenReader(path);
    if (reader == nullptr) return false;
    sqlite3_stmt* statement = nullptr;
    std::string sql = std::string("SELECT ") + kRowColumns +
                      " FROM scores WHERE board_type = ?1 AND period = ?2 AND rowid >= ?3 AND rowid < ?4";
    if (sqlite3_prepare_v2(reader, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        Log::Error(std::string("sqlite: cannot prepare statement: ") + sqlite3_errmsg(reader));
        sqlite3_close(reader);
        return false;
    }
    int code;
    {
        Statement query(reader, statement);
        query.Bind(1, static_cast<std::int64_t>(type)).Bind(2, period).Bind(3, first).Bind(4, end);
        ScoreRow row;  // reused: its strings keep their room from one row to the next
        while ((code = query.Step()) == SQLITE_ROW) {
            ReadRowInto(query, 0, row);
            visit(row);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(reader);
    return code == SQLITE_DONE;
}

std::optional<std::int64_t> SqliteStorage::UnfoldedReports() {
    std::lock_guard lock(mutex);
    Statement mark(db, Prepare("SELECT seq FROM report_log_folded"));
    if (mark.Step() != SQLITE_ROW) return std::nullopt;
    // Rows numbered up to the mark are folded, whether or not the log still holds
    // them; the rest are counted by their numbers, which a public endpoint reads
    // in one descent of the log rather than a scan.
    Statement newest(feedLog, Prepare(feedLog, "SELECT seq FROM report_log ORDER BY seq DESC LIMIT 1"));
    int code = newest.Step();
    if (code == SQLITE_DONE) return 0;
    if (code != SQLITE_ROW) return std::nullopt;
    return std::max<std::int64_t>(0, newest.Int(0) - mark.Int(0));
}

std::optional<std::int64_t> SqliteStorage::ChangeCursor() {
    std::lock_guard lock(mutex);
    Statement query(feedLog, Prepare(feedLog, "SELECT seq FROM log_top"));
    if (query.Step() != SQLITE_ROW) return std::nullopt;
    return query.Int(0);
}

std::optional<ChangeFeed> SqliteStorage::ChangesSince(std::int64_t cursor) {
    std::lock_guard lock(mutex);
    {
        // Past this instance's own run of changes: the feed reads nothing of what it wrote.
        std::lock_guard own(ownRunMutex);
        if (cursor >= ownRun.first && cursor < ownRun.second) cursor = ownRun.second;
    }
    constexpr std::int64_t kLimit = 20000;
    ChangeFeed feed;
    feed.cursor = cursor;
    // Everything past the cursor is in the log or, once folded and deleted from
    // it, in `scores`: the log is read first, so a row folded in between is
    // found in `scores`. Where a read stops at its limit, the cursor stops too.
    std::int64_t complete = std::numeric_limits<std::int64_t>::max();
    auto read = [&](Statement& query, int typeColumn) {
        std::int64_t count = 0;
        int code;
        while ((code = query.Step()) == SQLITE_ROW) {
            ++count;
            auto type = protocol::LeaderboardTypeFromNumber(query.Int(typeColumn));
            if (!type) continue;
            BoardRow change{*type, query.Text(typeColumn + 1), ReadRow(query, typeColumn + 2)};
            feed.cursor = std::max(feed.cursor, change.row.changeSeq);
            if (count == kLimit) complete = std::min(complete, change.row.changeSeq);
            feed.rows.push_back(std::move(change));
        }
        return code == SQLITE_DONE;
    };
    {
        Statement logged(feedLog, Prepare(feedLog, std::string("SELECT board_type, period, ") + kLogRowColumns +
                                                       " FROM report_log WHERE seq > ?1 AND written_by <> ?2 "
                                                       "ORDER BY seq LIMIT ?3"));
        logged.Bind(1, cursor).Bind(2, instanceId).Bind(3, kLimit);
        if (!read(logged, 0)) return std::nullopt;
    }
    Statement mark(db, Prepare("SELECT seq FROM report_log_folded"));
    if (mark.Step() != SQLITE_ROW) return std::nullopt;
    std::int64_t folded = mark.Int(0);
    mark.Reset();
    if (cursor < folded) {
        Statement query(db, Prepare(std::string("SELECT board_type, period, ") + kRowColumns +
                                    " FROM scores WHERE change_seq > ?1 AND written_by <> ?2 ORDER BY change_seq LIMIT ?3"));
        query.Bind(1, cursor).Bind(2, instanceId).Bind(3, kLimit);
        if (!read(query, 0)) return std::nullopt;
    }
    feed.cursor = std::min(feed.cursor, complete);
    return feed;
}

bool SqliteStorage::InsertRows(protocol::LeaderboardType type, const std::string& period,
                               const std::vector<ScoreRow>& rows) {
    Writer writing(*this);
    if (!Execute("BEGIN IMMEDIATE")) return false;
    Statement upsert(db, Prepare(kUpsertRow));
    std::int64_t top = 0;
    for (const ScoreRow& row : rows) {
        upsert.Reset();
        BindRow(upsert, type, period, row, 0);
        if (!upsert.Run()) {
            Execute("ROLLBACK");
            return false;
        }
        top = std::max(top, row.changeSeq);
    }
    if (!Execute("COMMIT")) return false;
    // Reports are numbered after the rows as they were given.
    Statement raise(feedLog, Prepare(feedLog, "UPDATE log_top SET seq = MAX(seq, ?1)"));
    return raise.Bind(1, top).Run();
}

std::optional<std::vector<FlaggedReport>> SqliteStorage::Flagged(std::size_t limit) {
    if (!FoldAll()) return std::nullopt;
    std::lock_guard lock(mutex);
    Statement query(db, Prepare(std::string("SELECT ") + kFlagColumns + " FROM flagged_reports ORDER BY seq DESC LIMIT ?1"));
    query.Bind(1, static_cast<std::int64_t>(limit));
    std::vector<FlaggedReport> flagged;
    int code;
    while ((code = query.Step()) == SQLITE_ROW) {
        auto type = protocol::LeaderboardTypeFromNumber(query.Int(0));
        if (!type) continue;
        flagged.push_back({*type, query.Text(1), query.Text(2), query.Int(3), query.Int(4), query.Int(5),
                           query.Text(6), query.Text(7), query.Int(8), query.Int(9) != 0});
    }
    if (code != SQLITE_DONE) return std::nullopt;
    return flagged;
}

std::optional<std::optional<std::string>> SqliteStorage::GetDocument(const std::string& collection,
                                                                     const std::string& id) {
    std::lock_guard lock(mutex);
    Statement query(db, Prepare("SELECT body FROM documents WHERE collection = ?1 AND doc_id = ?2"));
    query.Bind(1, collection).Bind(2, id);
    return ReadOptionalText(query);
}

SqliteStorage::Writer::Writer(SqliteStorage& storage_) : storage(storage_), lock(storage_.mutex) {
    ++storage.writersWaiting;
}

SqliteStorage::Writer::~Writer() { --storage.writersWaiting; }

int SqliteStorage::WaitForWriteLock(void* storage, int tries) {
    // The idle folder may hold the lock, and gets no processor time while the
    // answers take it all: it finishes its batch at normal priority instead.
    if (tries == 0) {
        if (pid_t folder = static_cast<SqliteStorage*>(storage)->folderThread.load()) {
            RunInIdleTime(folder, false, "the report folder for a waiting writer");
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return tries < 5000 ? 1 : 0;  // about 5 s, as every other connection waits
}

bool SqliteStorage::PutDocument(const std::string& collection, const std::string& id, const std::string& body,
                                std::int64_t now) {
    Writer writing(*this);
    Statement upsert(db, Prepare("INSERT INTO documents (collection, doc_id, body, received) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (collection, doc_id) DO UPDATE SET body = excluded.body, received = excluded.received"));
    return upsert.Bind(1, collection).Bind(2, id).Bind(3, body).Bind(4, now).Run();
}

std::optional<std::vector<StoredDocument>> SqliteStorage::ListDocuments(const std::string& collection) {
    std::lock_guard lock(mutex);
    Statement query(db, Prepare("SELECT doc_id, body, received FROM documents WHERE collection = ?1 ORDER BY doc_id"));
    query.Bind(1, collection);
    return ReadDocuments(query);
}

bool SqliteStorage::AddMessage(const std::string& id, const std::string& body, std::int64_t now) {
    Writer writing(*this);
    Statement insert(db, Prepare("INSERT INTO messages (seq, doc_id, body, received) "
                     "VALUES ((SELECT COALESCE(MAX(seq), 0) + 1 FROM messages), ?1, ?2, ?3)"));
    return insert.Bind(1, id).Bind(2, body).Bind(3, now).Run();
}

std::optional<std::vector<StoredDocument>> SqliteStorage::ListMessages() {
    std::lock_guard lock(mutex);
    Statement query(db, Prepare("SELECT doc_id, body, received FROM messages ORDER BY seq"));
    return ReadDocuments(query);
}

std::optional<std::optional<std::string>> SqliteStorage::GetMessage(const std::string& id) {
    std::lock_guard lock(mutex);
    Statement query(db, Prepare("SELECT body FROM messages WHERE doc_id = ?1 ORDER BY seq DESC LIMIT 1"));
    query.Bind(1, id);
    return ReadOptionalText(query);
}

bool SqliteStorage::RegisterPushToken(const std::string& token, std::int64_t now) {
    Writer writing(*this);
    Statement insert(db, Prepare("INSERT INTO push_tokens (token, registered) VALUES (?1, ?2) "
                                 "ON CONFLICT (token) DO NOTHING"));
    return insert.Bind(1, token).Bind(2, now).Run();
}

std::optional<std::int64_t> SqliteStorage::QueuePush(const std::optional<std::string>& token, const std::string& type,
                                                     std::int64_t amount, std::int64_t now) {
    Writer writing(*this);
    // One numbered message per registered token the message is for.
    Statement insert(db, Prepare("INSERT INTO push_messages (seq, token, type, amount, queued) "
                                 "SELECT (SELECT COALESCE(MAX(seq), 0) FROM push_messages) + "
                                 "ROW_NUMBER() OVER (ORDER BY token), token, ?2, ?3, ?4 FROM push_tokens "
                                 "WHERE ?1 IS NULL OR token = ?1"));
    if (token) insert.Bind(1, *token);
    if (!insert.Bind(2, type).Bind(3, amount).Bind(4, now).Run()) return std::nullopt;
    return static_cast<std::int64_t>(sqlite3_changes(db));
}

std::optional<std::vector<PushMessage>> SqliteStorage::PendingPushes(const std::string& token, std::size_t limit) {
    std::lock_guard lock(mutex);
    Statement query(db, Prepare("SELECT seq, type, amount FROM push_messages WHERE token = ?1 ORDER BY seq LIMIT ?2"));
    query.Bind(1, token).Bind(2, static_cast<std::int64_t>(limit));
    std::vector<PushMessage> messages;
    int code;
    while ((code = query.Step()) == SQLITE_ROW) messages.push_back({query.Int(0), query.Text(1), query.Int(2)});
    if (code != SQLITE_DONE) return std::nullopt;
    return messages;
}

bool SqliteStorage::RemovePushes(const std::string& token, const std::vector<std::int64_t>& ids) {
    Writer writing(*this);
    if (!Execute("BEGIN IMMEDIATE")) return false;
    for (std::int64_t id : ids) {
        Statement remove(db, Prepare("DELETE FROM push_messages WHERE token = ?1 AND seq = ?2"));
        if (!remove.Bind(1, token).Bind(2, id).Run()) {
            Execute("ROLLBACK");
            return false;
        }
    }
    return Execute("COMMIT");
}

}  // namespace server
