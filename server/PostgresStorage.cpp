/*
 * Keeps scores, documents, messages and push messages in PostgreSQL. A call borrows one pooled
 * connection through a Lease, runs its statements through Run or Exec, copies the rows out of the
 * Result and gives the connection back on return. Multi-step work sits between BEGIN and COMMIT,
 * and an early return needs no cleanup of its own because Release rolls back whatever is still
 * open. Database failures are logged and come back as false or an outer nullopt, which is distinct
 * from an empty answer. Scores, flagged reports, messages and push messages draw their numbers
 * from one sequence, brevanta_seq.
 */
#include "server/PostgresStorage.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "server/Log.h"
#include "server/Migrations.h"

namespace server {

// One pooled connection for the length of one call.
class PostgresStorage::Lease {
public:
    // Blocks while every connection is out. A method that holds a Lease must not call another
    // method that takes one: with a pool of one connection it would wait for itself forever.
    explicit Lease(PostgresStorage& owner_) : owner(owner_), connection(owner.Acquire()) {}
    ~Lease() { owner.Release(connection); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PGconn* Get() const { return connection; }

private:
    PostgresStorage& owner;
    PGconn* connection;
};

namespace {

// A query result, cleared on every path.
class Result {
public:
    // Takes ownership of the PGresult. Text and Int copy values out, so nothing read from a Result
    // depends on it afterwards.
    explicit Result(PGresult* result_) : result(result_) {}
    ~Result() { PQclear(result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // The moved-from object is left with null, which PQclear ignores, so the result is freed once.
    Result(Result&& other) noexcept : result(other.result) { other.result = nullptr; }

    // Both statuses count as success: COMMAND_OK for statements without rows, TUPLES_OK for
    // queries, even those that found none. A null result, which libpq gives when it cannot build
    // one, reads as a fatal error and so is not Ok.
    bool Ok() const {
        ExecStatusType status = PQresultStatus(result);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    int Rows() const { return PQntuples(result); }
    // Check Ok and the row count first; PQgetvalue has no value to point at outside the result. An
    // SQL NULL reads as an empty string here.
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
    }
    // Values arrive as text and are parsed here. std::stoll throws on empty text, so a column that
    // can be NULL needs COALESCE in its query, as Migrate does for an empty table.
    std::int64_t Int(int row, int column) const { return std::stoll(PQgetvalue(result, row, column)); }

private:
    PGresult* result;
};

// Runs a statement with text parameters; a failure is logged (without the values).
Result Run(PGconn* connection, const char* sql, const std::vector<std::string>& params = {}) {
    // These pointers borrow from params, which outlives the call below; the strings must not be
    // changed or moved in between.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& param : params) values.push_back(param.c_str());
    // Parameter types are left to the server to infer, which is why some statements cast, as in
    // $1::bigint. The final 0 asks for text results, which Text and Int rely on. PQexecParams
    // accepts a single command per call, so a statement string cannot hold several separated by
    // semicolons.
    Result result(PQexecParams(connection, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                               nullptr, 0));
    if (!result.Ok()) {
        Log::Error(std::string("postgresql: ") + PQerrorMessage(connection) + " in: " + sql);
    }
    return result;
}

// For statements where only success matters, such as BEGIN and COMMIT.
bool Exec(PGconn* connection, const char* sql) { return Run(connection, sql).Ok(); }

std::string Number(std::int64_t value) { return std::to_string(value); }

// The order is a contract with ReadRow, which reads by position: a column added or moved here must
// be added or moved there too.
constexpr const char* kRowColumns =
    "user_id, amount, secondary_amount, country, metadata, reached_seq, change_seq, updated_at, allowance";

// The parameter first is the column where kRowColumns begins: 0 when the query selects nothing
// before it, 2 in ChangesSince, where board_type and period come first and amount is therefore
// column 3.
ScoreRow ReadRow(const Result& result, int row, int first) {
    ScoreRow score;
    score.userId = result.Text(row, first);
    score.amount = result.Int(row, first + 1);
    score.secondaryAmount = result.Int(row, first + 2);
    score.country = result.Text(row, first + 3);
    score.metadata = result.Text(row, first + 4);
    score.reachedSeq = result.Int(row, first + 5);
    score.changeSeq = result.Int(row, first + 6);
    score.updatedAt = result.Int(row, first + 7);
    score.allowance = result.Int(row, first + 8);
    return score;
}

// Expects id, body and received time in that order. No rows gives an empty list, while nullopt
// means the query failed.
std::optional<std::vector<StoredDocument>> ReadDocuments(const Result& result) {
    if (!result.Ok()) return std::nullopt;
    std::vector<StoredDocument> documents;
    for (int i = 0; i < result.Rows(); ++i) documents.push_back({result.Text(i, 0), result.Text(i, 1), result.Int(i, 2)});
    return documents;
}

// The two layers carry different answers: an outer nullopt is a failed query, an inner one means
// that no row matched. Only the first row is read.
std::optional<std::optional<std::string>> ReadOptionalText(const Result& result) {
    if (!result.Ok()) return std::nullopt;
    if (result.Rows() == 0) return std::optional<std::string>();
    return std::optional<std::string>(result.Text(0, 0));
}

}  // namespace

// Opens the whole pool or nothing: one failed connection closes those already open. A count of 0
// still opens one, since Acquire would otherwise wait forever.
std::unique_ptr<PostgresStorage> PostgresStorage::Open(const std::string& url, std::size_t count) {
    std::vector<PGconn*> connections;
    for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i) {
        PGconn* connection = PQconnectdb(url.c_str());
        if (PQstatus(connection) != CONNECTION_OK) {
            // The message names host and database, never the password.
            Log::Error(std::string("postgresql: cannot connect: ") + PQerrorMessage(connection));
            // libpq wants PQfinish even for a connection that failed, and this one is not in the
            // list yet.
            PQfinish(connection);
            for (PGconn* open : connections) PQfinish(open);
            return nullptr;
        }
        // Notices ("already exists, skipping") go to our log, not raw to standard error.
        PQsetNoticeProcessor(
            connection, [](void*, const char* message) { Log::Debug(std::string("postgresql: ") + message); }, nullptr);
        connections.push_back(connection);
    }
    // From here the storage owns the connections, so a failed migration closes them through its
    // destructor. The constructor is private, hence new instead of make_unique.
    std::unique_ptr<PostgresStorage> storage(new PostgresStorage(std::move(connections)));
    if (!storage->Migrate()) return nullptr;
    return storage;
}

// The member idle is copied before all takes the vector by move. This works because idle is
// declared first in the class.
PostgresStorage::PostgresStorage(std::vector<PGconn*> connections) : idle(connections), all(std::move(connections)) {}

// Closes lent connections as well as idle ones, so no call may still be running.
PostgresStorage::~PostgresStorage() {
    for (PGconn* connection : all) PQfinish(connection);
}

// Waits without a time limit until a connection is idle, then takes the one returned last.
PGconn* PostgresStorage::Acquire() {
    std::unique_lock lock(mutex);
    available.wait(lock, [this] { return !idle.empty(); });
    PGconn* connection = idle.back();
    idle.pop_back();
    // The connection has left idle and belongs to this caller alone, so the mutex can go. A
    // reconnect may take long and must not block other callers.
    lock.unlock();
    if (PQstatus(connection) != CONNECTION_OK) {
        Log::Warning("postgresql: connection lost; reconnecting");
        // If this fails too, the connection is still handed out; the caller's statements then fail
        // and are logged, and the next Acquire tries again.
        PQreset(connection);
    }
    return connection;
}

// The rollback runs before the connection is back in idle, so the next borrower cannot inherit an
// open transaction. A broken connection also has a status other than idle; its ROLLBACK fails, and
// Acquire reconnects it later.
void PostgresStorage::Release(PGconn* connection) {
    // A connection left inside a failed transaction is rolled back before reuse.
    if (PQtransactionStatus(connection) != PQTRANS_IDLE) Exec(connection, "ROLLBACK");
    {
        std::lock_guard lock(mutex);
        idle.push_back(connection);
    }
    available.notify_one();
}

// Brings the schema up to date in one transaction, so a failing step leaves the database as it
// was. With version 3 recorded and steps 1 to 5 listed, only 4 and 5 run.
bool PostgresStorage::Migrate() {
    Lease lease(*this);
    PGconn* connection = lease.Get();
    // Instances starting together take turns; the lock ends with the session's transaction.
    if (!Exec(connection, "BEGIN") || !Exec(connection, "SELECT pg_advisory_xact_lock(7346001)")) return false;
    if (!Exec(connection, "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)")) return false;
    // Must be read after the lock is held: an instance that waited then sees the versions the one
    // before it committed, and skips them.
    Result current = Run(connection, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    if (!current.Ok()) return false;
    std::int64_t version = current.Int(0, 0);
    for (const Migration& step : Migrations()) {
        if (step.version <= version) continue;
        // A step meant for SQLite only is not run but is still recorded below, so the version
        // numbers advance through the same list. The string copy gives a terminated text that
        // lives through the call.
        if (step.dialect != Dialect::SqliteOnly && !Exec(connection, std::string(step.sql).c_str())) return false;
        if (!Run(connection, "INSERT INTO schema_migrations (version) VALUES ($1)", {Number(step.version)}).Ok())
            return false;
    }
    return Exec(connection, "COMMIT");
}

// Applies the batch whole or not at all; nullopt means that nothing of it is known to be stored.
// Rows are visited in sorted order, but each result goes to its report's own index: for a batch of
// players B, A the order is 1, 0, and results[0] still answers B.
std::optional<std::vector<ReportResult>> PostgresStorage::ApplyReports(const std::vector<ScoreReport>& reports,
                                                                       const RaiseLimit& limit, std::int64_t now) {
    // Rows are locked in one order, whatever order the batch lists them in, so two
    // batches touching the same players wait for each other instead of deadlocking.
    // The sort is stable: one player's reports keep their order within the batch.
    std::vector<std::size_t> order(reports.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&reports](std::size_t a, std::size_t b) {
        const ScoreReport& x = reports[a];
        const ScoreReport& y = reports[b];
        return std::tie(x.type, x.period, x.userId) < std::tie(y.type, y.period, y.userId);
    });

    Lease lease(*this);
    PGconn* connection = lease.Get();
    if (!Exec(connection, "BEGIN")) return std::nullopt;
    std::vector<ReportResult> results(reports.size());
    // FOR UPDATE keeps other writers off the row from the moment it is judged until COMMIT. A
    // player's second report in the batch reads the row its first one wrote.
    const std::string select = std::string("SELECT ") + kRowColumns +
                               " FROM scores WHERE board_type = $1 AND period = $2 AND user_id = $3 FOR UPDATE";
    for (std::size_t index : order) {
        const ScoreReport& report = reports[index];
        std::string type = Number(static_cast<std::int64_t>(report.type));
        Result found = Run(connection, select.c_str(), {type, report.period, report.userId});
        if (!found.Ok()) return std::nullopt;
        // Stays empty for a player without a row on this board and period.
        std::optional<ScoreRow> previous;
        if (found.Rows() > 0) previous = ReadRow(found, 0, 0);

        RaiseDecision decision = JudgeReport(limit, previous, report, now);
        // Flagging and storing are separate decisions: a flagged report may still be stored, and
        // the last column records which it was. The flag is part of the transaction and is lost if
        // the batch fails. Without an earlier row, the previous amount and time are written as 0.
        if (decision.flag) {
            Result flagged = Run(connection,
                                 "INSERT INTO flagged_reports (seq, board_type, period, user_id, amount, "
                                 "previous_amount, previous_at, country, metadata, received, stored) VALUES "
                                 "(nextval('brevanta_seq'), $1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
                                 {type, report.period, report.userId, Number(report.amount),
                                  Number(previous ? previous->amount : 0), Number(previous ? previous->updatedAt : 0),
                                  report.country, report.metadata, Number(now), decision.store ? "1" : "0"});
            if (!flagged.Ok()) return std::nullopt;
        }
        if (!decision.store) {
            // A refused report answers with the row as it stands. This relies on JudgeReport
            // refusing only when there is a previous row.
            results[index] = {false, *previous};
            continue;
        }
        // The row is locked (or new), so the reached number is decided on its latest state.
        // GREATEST keeps a row's change number rising even when a later writer drew a smaller one.
        Result stored = Run(
            connection,
            "INSERT INTO scores AS s (board_type, period, user_id, amount, secondary_amount, country, metadata, "
            "reached_seq, change_seq, updated_at, allowance, written_by, write_xid) "
            "SELECT $1, $2, $3, $4, $5, $6, $7, n, n, $8, $9, $10, pg_current_xact_id()::text::bigint "
            "FROM (SELECT nextval('brevanta_seq') AS n) q "
            "ON CONFLICT (board_type, period, user_id) DO UPDATE SET amount = excluded.amount, "
            "secondary_amount = excluded.secondary_amount, country = excluded.country, metadata = excluded.metadata, "
            "reached_seq = CASE WHEN s.amount = excluded.amount THEN s.reached_seq ELSE excluded.reached_seq END, "
            "change_seq = GREATEST(excluded.change_seq, s.change_seq + 1), updated_at = excluded.updated_at, "
            "allowance = excluded.allowance, written_by = excluded.written_by, write_xid = excluded.write_xid "
            "RETURNING reached_seq, change_seq",
            {type, report.period, report.userId, Number(report.amount), Number(report.secondaryAmount), report.country,
             report.metadata, Number(now), Number(decision.allowance), Number(instanceId)});
        // Insert and update both return exactly one row here.
        if (!stored.Ok() || stored.Rows() != 1) return std::nullopt;
        ScoreRow row;
        row.userId = report.userId;
        row.amount = report.amount;
        row.secondaryAmount = report.secondaryAmount;
        row.country = report.country;
        row.metadata = report.metadata;
        // These two numbers are settled inside the statement by CASE and GREATEST, so they are
        // read back, while the other fields are the values just sent.
        row.reachedSeq = stored.Int(0, 0);
        row.changeSeq = stored.Int(0, 1);
        row.updatedAt = now;
        row.allowance = decision.allowance;
        results[index] = {true, row};
    }
    // PostgreSQL answers COMMIT in a failed transaction with a rollback but no error, so each
    // statement before it has to be checked on its own.
    if (!Exec(connection, "COMMIT")) return std::nullopt;
    return results;
}

// Visits the rows in no particular order. False can come after visit has already seen part of the
// board, so those rows must not be taken for the whole.
bool PostgresStorage::ScanBoard(protocol::LeaderboardType type, const std::string& period,
                                const std::function<void(const ScoreRow&)>& visit) {
    Lease lease(*this);
    PGconn* connection = lease.Get();
    // A cursor hands the rows over in slices: a board of millions never sits
    // whole in one result beside the ranking built from it.
    if (!Exec(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")) return false;
    if (!Run(connection,
             (std::string("DECLARE board NO SCROLL CURSOR FOR SELECT ") + kRowColumns +
              " FROM scores WHERE board_type = $1 AND period = $2")
                 .c_str(),
             {Number(static_cast<std::int64_t>(type)), period})
             .Ok()) {
        return false;
    }
    // The next slice is asked for before this one is ranked, so the database
    // reads while the ranking is built.
    auto ask = [connection] {
        if (PQsendQuery(connection, "FETCH 20000 FROM board") == 1) return true;
        Log::Error(std::string("postgresql: ") + PQerrorMessage(connection) + " in: FETCH");
        return false;
    };
    // Reads on until libpq returns null; until then the connection counts as busy and the next
    // PQsendQuery would be refused.
    auto take = [connection] {
        Result slice(PQgetResult(connection));
        while (PGresult* rest = PQgetResult(connection)) PQclear(rest);
        if (!slice.Ok()) Log::Error(std::string("postgresql: ") + PQerrorMessage(connection) + " in: FETCH");
        return slice;
    };
    if (!ask()) return false;
    // A board of 45,000 rows arrives as 20,000, 20,000, 5,000 and an empty slice. The empty slice
    // ends the loop before another FETCH is sent, which leaves the connection free for COMMIT.
    while (true) {
        Result slice = take();
        if (!slice.Ok()) return false;
        if (slice.Rows() == 0) break;
        if (!ask()) return false;
        for (int i = 0; i < slice.Rows(); ++i) visit(ReadRow(slice, i, 0));
    }
    return Exec(connection, "COMMIT");
}

// The cursor is the oldest transaction still running when the feed was read:
// any commit the reader has not seen yet belongs to a transaction at or after it.
std::optional<std::int64_t> PostgresStorage::ChangeCursor() {
    Lease lease(*this);
    Result result = Run(lease.Get(), "SELECT pg_snapshot_xmin(pg_current_snapshot())::text::bigint");
    if (!result.Ok()) return std::nullopt;
    return result.Int(0, 0);
}

// Rows can come more than once, so the reader must accept repeats. Say transaction 101 has
// committed while 100 still runs: the feed carries the row of 101 and returns cursor 100. The next
// call asks for 100 and up, and finds the late row of 100 together with that of 101 again. Rows
// last written by this instance are left out.
std::optional<ChangeFeed> PostgresStorage::ChangesSince(std::int64_t cursor) {
    Lease lease(*this);
    PGconn* connection = lease.Get();
    // One snapshot for both the rows and the next cursor.
    if (!Exec(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")) return std::nullopt;
    Result next = Run(connection, "SELECT pg_snapshot_xmin(pg_current_snapshot())::text::bigint");
    Result rows = Run(connection,
                      (std::string("SELECT board_type, period, ") + kRowColumns +
                       " FROM scores WHERE write_xid >= $1 AND written_by <> $2 ORDER BY change_seq")
                          .c_str(),
                      {Number(cursor), Number(instanceId)});
    // Both results are checked before COMMIT, which would not report an earlier failure.
    if (!next.Ok() || !rows.Ok() || !Exec(connection, "COMMIT")) return std::nullopt;
    ChangeFeed feed;
    feed.cursor = next.Int(0, 0);
    for (int i = 0; i < rows.Rows(); ++i) {
        auto type = protocol::LeaderboardTypeFromNumber(rows.Int(i, 0));
        // A board type number this build does not know is skipped, not treated as an error.
        if (!type) continue;
        feed.rows.push_back({*type, rows.Text(i, 1), ReadRow(rows, i, 2)});
    }
    return feed;
}

// Adds rows with the sequence numbers they already carry, in one transaction. Rows already on the
// board win over the given ones. written_by and write_xid are not listed, so they take the table's
// defaults.
bool PostgresStorage::InsertRows(protocol::LeaderboardType type, const std::string& period,
                                 const std::vector<ScoreRow>& rows) {
    Lease lease(*this);
    PGconn* connection = lease.Get();
    if (!Exec(connection, "BEGIN")) return false;
    // Many rows per statement: a million single inserts would take minutes.
    constexpr std::size_t kChunk = 1000;
    for (std::size_t start = 0; start < rows.size(); start += kChunk) {
        std::string sql =
            "INSERT INTO scores (board_type, period, user_id, amount, secondary_amount, country, metadata, "
            "reached_seq, change_seq, updated_at, allowance) VALUES ";
        std::vector<std::string> params;
        std::size_t end = std::min(rows.size(), start + kChunk);
        for (std::size_t i = start; i < end; ++i) {
            const ScoreRow& row = rows[i];
            std::size_t base = params.size();
            sql += i == start ? "(" : ",(";
            // Placeholders run on across rows: the first row uses $1 to $11, the second, with base
            // 11, $12 to $22. The count of 11 must match the column list and the values below.
            for (std::size_t c = 1; c <= 11; ++c) sql += (c == 1 ? "$" : ",$") + std::to_string(base + c);
            sql += ")";
            params.insert(params.end(), {Number(static_cast<std::int64_t>(type)), period, row.userId, Number(row.amount),
                                         Number(row.secondaryAmount), row.country, row.metadata, Number(row.reachedSeq),
                                         Number(row.changeSeq), Number(row.updatedAt), Number(row.allowance)});
        }
        sql += " ON CONFLICT (board_type, period, user_id) DO NOTHING";
        if (!Run(connection, sql.c_str(), params).Ok()) return false;
    }
    // Keep the sequence ahead of the seeded numbers.
    std::int64_t highest = 1;
    for (const ScoreRow& row : rows) highest = std::max({highest, row.changeSeq, row.reachedSeq});
    // GREATEST never moves the sequence back: with rows up to 500 and the sequence at 320 it
    // becomes 500, and with the sequence at 900 it stays there.
    if (!Run(connection, "SELECT setval('brevanta_seq', GREATEST($1::bigint, (SELECT last_value FROM brevanta_seq)))",
             {Number(highest)})
             .Ok())
        return false;
    return Exec(connection, "COMMIT");
}

// Newest first, by the number drawn when the report was flagged. Entries of an unknown board type
// are dropped after LIMIT, so fewer than limit may come back.
std::optional<std::vector<FlaggedReport>> PostgresStorage::Flagged(std::size_t limit) {
    Lease lease(*this);
    Result result = Run(lease.Get(),
                        "SELECT board_type, period, user_id, amount, previous_amount, previous_at, country, metadata, "
                        "received, stored FROM flagged_reports ORDER BY seq DESC LIMIT $1",
                        {Number(static_cast<std::int64_t>(limit))});
    if (!result.Ok()) return std::nullopt;
    std::vector<FlaggedReport> flagged;
    for (int i = 0; i < result.Rows(); ++i) {
        auto type = protocol::LeaderboardTypeFromNumber(result.Int(i, 0));
        if (!type) continue;
        flagged.push_back({*type, result.Text(i, 1), result.Text(i, 2), result.Int(i, 3), result.Int(i, 4),
                           result.Int(i, 5), result.Text(i, 6), result.Text(i, 7), result.Int(i, 8),
                           result.Int(i, 9) != 0});
    }
    return flagged;
}

std::optional<std::optional<std::string>> PostgresStorage::GetDocument(const std::string& collection,
                                                                       const std::string& id) {
    Lease lease(*this);
    return ReadOptionalText(
        Run(lease.Get(), "SELECT body FROM documents WHERE collection = $1 AND doc_id = $2", {collection, id}));
}

// A second write under the same collection and id replaces both body and received time.
bool PostgresStorage::PutDocument(const std::string& collection, const std::string& id, const std::string& body,
                                  std::int64_t now) {
    Lease lease(*this);
    return Run(lease.Get(),
               "INSERT INTO documents (collection, doc_id, body, received) VALUES ($1, $2, $3, $4) "
               "ON CONFLICT (collection, doc_id) DO UPDATE SET body = excluded.body, received = excluded.received",
               {collection, id, body, Number(now)})
        .Ok();
}

std::optional<std::vector<StoredDocument>> PostgresStorage::ListDocuments(const std::string& collection) {
    Lease lease(*this);
    return ReadDocuments(Run(lease.Get(),
                             "SELECT doc_id, body, received FROM documents WHERE collection = $1 ORDER BY doc_id",
                             {collection}));
}

bool PostgresStorage::AddMessage(const std::string& id, const std::string& body, std::int64_t now) {
    Lease lease(*this);
    return Run(lease.Get(),
               "INSERT INTO messages (seq, doc_id, body, received) VALUES (nextval('brevanta_seq'), $1, $2, $3)",
               {id, body, Number(now)})
        .Ok();
}

std::optional<std::vector<StoredDocument>> PostgresStorage::ListMessages() {
    Lease lease(*this);
    return ReadDocuments(Run(lease.Get(), "SELECT doc_id, body, received FROM messages ORDER BY seq"));
}

// If an id was stored more than once, the message added last is the one returned.
std::optional<std::optional<std::string>> PostgresStorage::GetMessage(const std::string& id) {
    Lease lease(*this);
    return ReadOptionalText(
        Run(lease.Get(), "SELECT body FROM messages WHERE doc_id = $1 ORDER BY seq DESC LIMIT 1", {id}));
}

// Registering a known token again succeeds and keeps its first registration time.
bool PostgresStorage::RegisterPushToken(const std::string& token, std::int64_t now) {
    Lease lease(*this);
    return Run(lease.Get(),
               "INSERT INTO push_tokens (token, registered) VALUES ($1, $2) ON CONFLICT (token) DO NOTHING",
               {token, Number(now)})
        .Ok();
}

// Returns how many messages were queued. Without a token, each registered token gets one; a token
// that is not registered gives 0, which is not a failure.
std::optional<std::int64_t> PostgresStorage::QueuePush(const std::optional<std::string>& token,
                                                       const std::string& type, std::int64_t amount,
                                                       std::int64_t now) {
    Lease lease(*this);
    // One numbered message per registered token the message is for.
    const Result result =
        token ? Run(lease.Get(),
                    "WITH queued AS (INSERT INTO push_messages (seq, token, type, amount, queued) "
                    "SELECT nextval('brevanta_seq'), token, $1, $2, $3 FROM push_tokens WHERE token = $4 "
                    "RETURNING 1) SELECT count(*) FROM queued",
                    {type, Number(amount), Number(now), *token})
              : Run(lease.Get(),
                    "WITH queued AS (INSERT INTO push_messages (seq, token, type, amount, queued) "
                    "SELECT nextval('brevanta_seq'), token, $1, $2, $3 FROM push_tokens ORDER BY token "
                    "RETURNING 1) SELECT count(*) FROM queued",
                    {type, Number(amount), Number(now)});
    if (!result.Ok() || result.Rows() != 1) return std::nullopt;
    return result.Int(0, 0);
}

// Oldest first. Reading does not remove anything: the same messages come back until RemovePushes
// is called with their ids.
std::optional<std::vector<PushMessage>> PostgresStorage::PendingPushes(const std::string& token, std::size_t limit) {
    Lease lease(*this);
    const Result result = Run(lease.Get(),
                              "SELECT seq, type, amount FROM push_messages WHERE token = $1 ORDER BY seq LIMIT $2",
                              {token, Number(static_cast<std::int64_t>(limit))});
    if (!result.Ok()) return std::nullopt;
    std::vector<PushMessage> messages;
    for (int i = 0; i < result.Rows(); ++i) messages.push_back({result.Int(i, 0), result.Text(i, 1), result.Int(i, 2)});
    return messages;
}

// Ids 4 and 9 become the array text {4,9}, bound as one parameter. No ids gives {}, which matches
// nothing and still succeeds. The token condition keeps one token from deleting another's
// messages, and ids already gone are ignored.
bool PostgresStorage::RemovePushes(const std::string& token, const std::vector<std::int64_t>& ids) {
    std::string list = "{";
    for (std::int64_t id : ids) list += (list.size() > 1 ? "," : "") + Number(id);
    list += "}";
    Lease lease(*this);
    return Run(lease.Get(), "DELETE FROM push_messages WHERE token = $1 AND seq = ANY($2::bigint[])", {token, list})
        .Ok();
}

}  // namespace server
