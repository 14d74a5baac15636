#include "server/SqliteStorage.h"

#include <string>

#include "server/Log.h"
#include "server/Migrations.h"

namespace server {
namespace {

// A prepared statement for the length of one call; finalised on every path.
class Statement {
public:
    Statement(sqlite3* db_, const char* sql) : db(db_) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            Log::Error(std::string("sqlite: cannot prepare statement: ") + sqlite3_errmsg(db));
            statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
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
    std::string Text(int column) const {
        const unsigned char* text = sqlite3_column_text(statement, column);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
    }

private:
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
};

constexpr const char* kRowColumns =
    "user_id, amount, secondary_amount, country, metadata, reached_seq, change_seq, updated_at";

ScoreRow ReadRow(const Statement& statement, int first) {
    ScoreRow row;
    row.userId = statement.Text(first);
    row.amount = statement.Int(first + 1);
    row.secondaryAmount = statement.Int(first + 2);
    row.country = statement.Text(first + 3);
    row.metadata = statement.Text(first + 4);
    row.reachedSeq = statement.Int(first + 5);
    row.changeSeq = statement.Int(first + 6);
    row.updatedAt = statement.Int(first + 7);
    return row;
}

constexpr const char* kUpsertRow =
    "INSERT INTO scores (board_type, period, user_id, amount, secondary_amount, country, metadata, "
    "reached_seq, change_seq, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) "
    "ON CONFLICT (board_type, period, user_id) DO UPDATE SET amount = excluded.amount, "
    "secondary_amount = excluded.secondary_amount, country = excluded.country, metadata = excluded.metadata, "
    "reached_seq = excluded.reached_seq, change_seq = excluded.change_seq, updated_at = excluded.updated_at";

void BindRow(Statement& statement, protocol::LeaderboardType type, const std::string& period, const ScoreRow& row) {
    statement.Bind(1, static_cast<std::int64_t>(type)).Bind(2, period).Bind(3, row.userId).Bind(4, row.amount);
    statement.Bind(5, row.secondaryAmount).Bind(6, row.country).Bind(7, row.metadata);
    statement.Bind(8, row.reachedSeq).Bind(9, row.changeSeq).Bind(10, row.updatedAt);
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

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        Log::Error("sqlite: cannot open " + path.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage(db));
    sqlite3_busy_timeout(db, 5000);
    if (!storage->Execute("PRAGMA journal_mode=WAL") || !storage->Execute("PRAGMA synchronous=NORMAL") ||
        !storage->Migrate()) {
        Log::Error("sqlite: cannot prepare " + path.string());
        return nullptr;
    }
    return storage;
}

SqliteStorage::SqliteStorage(sqlite3* db_) : db(db_) {}

SqliteStorage::~SqliteStorage() { sqlite3_close(db); }

bool SqliteStorage::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        Log::Error(std::string("sqlite: ") + (error ? error : "error") + " in: " + sql);
        sqlite3_free(error);
        return false;
    }
    return true;
}

bool SqliteStorage::Migrate() {
    std::lock_guard lock(mutex);
    if (!Execute("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)")) return false;
    if (!Execute("BEGIN IMMEDIATE")) return false;
    std::int64_t current = 0;
    {
        Statement query(db, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        if (query.Step() != SQLITE_ROW) {
            Execute("ROLLBACK");
            return false;
        }
        current = query.Int(0);
    }
    for (const Migration& step : Migrations()) {
        if (step.version <= current) continue;
        if (!step.postgresOnly && !Execute(std::string(step.sql).c_str())) {
            Execute("ROLLBACK");
            return false;
        }
        Statement record(db, "INSERT INTO schema_migrations (version) VALUES (?1)");
        if (!record.Bind(1, static_cast<std::int64_t>(step.version)).Run()) {
            Execute("ROLLBACK");
            return false;
        }
    }
    return Execute("COMMIT");
}

std::optional<std::vector<ReportResult>> SqliteStorage::ApplyReports(const std::vector<ScoreReport>& reports,
                                                                     const RaiseLimit& limit, std::int64_t now) {
    std::lock_guard lock(mutex);
    if (!Execute("BEGIN IMMEDIATE")) return std::nullopt;
    auto fail = [this]() -> std::optional<std::vector<ReportResult>> {
        Execute("ROLLBACK");
        return std::nullopt;
    };
    // Changes are numbered under the write lock, so numbers follow commit order.
    std::int64_t seq = 0;
    std::int64_t flagSeq = 0;
    {
        Statement top(db, "SELECT (SELECT COALESCE(MAX(change_seq), 0) FROM scores), "
                          "(SELECT COALESCE(MAX(seq), 0) FROM flagged_reports)");
        if (top.Step() != SQLITE_ROW) return fail();
        seq = top.Int(0);
        flagSeq = top.Int(1);
    }
    Statement select(db, (std::string("SELECT ") + kRowColumns +
                          " FROM scores WHERE board_type = ?1 AND period = ?2 AND user_id = ?3").c_str());
    Statement upsert(db, kUpsertRow);
    Statement flag(db,
                   "INSERT INTO flagged_reports (seq, board_type, period, user_id, amount, previous_amount, "
                   "previous_at, country, metadata, received) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    if (!select.Valid() || !upsert.Valid() || !flag.Valid()) return fail();

    std::vector<ReportResult> results;
    results.reserve(reports.size());
    for (const ScoreReport& report : reports) {
        select.Reset();
        select.Bind(1, static_cast<std::int64_t>(report.type)).Bind(2, report.period).Bind(3, report.userId);
        int code = select.Step();
        if (code != SQLITE_ROW && code != SQLITE_DONE) return fail();
        std::optional<ScoreRow> previous;
        if (code == SQLITE_ROW) previous = ReadRow(select, 0);

        if (previous && !limit.Allows(previous->amount, previous->updatedAt, report.amount, now)) {
            flag.Reset();
            flag.Bind(1, ++flagSeq).Bind(2, static_cast<std::int64_t>(report.type)).Bind(3, report.period);
            flag.Bind(4, report.userId).Bind(5, report.amount).Bind(6, previous->amount).Bind(7, previous->updatedAt);
            flag.Bind(8, report.country).Bind(9, report.metadata).Bind(10, now);
            if (!flag.Run()) return fail();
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
        row.updatedAt = now;
        upsert.Reset();
        BindRow(upsert, report.type, report.period, row);
        if (!upsert.Run()) return fail();
        results.push_back({true, row});
    }
    if (!Execute("COMMIT")) return fail();
    return results;
}

std::optional<std::vector<ScoreRow>> SqliteStorage::LoadBoard(protocol::LeaderboardType type,
                                                              const std::string& period) {
    std::lock_guard lock(mutex);
    Statement query(db, (std::string("SELECT ") + kRowColumns + " FROM scores WHERE board_type = ?1 AND period = ?2").c_str());
    query.Bind(1, static_cast<std::int64_t>(type)).Bind(2, period);
    std::vector<ScoreRow> rows;
    int code;
    while ((code = query.Step()) == SQLITE_ROW) rows.push_back(ReadRow(query, 0));
    if (code != SQLITE_DONE) return std::nullopt;
    return rows;
}

std::optional<std::int64_t> SqliteStorage::ChangeCursor() {
    std::lock_guard lock(mutex);
    Statement query(db, "SELECT COALESCE(MAX(change_seq), 0) FROM scores");
    if (query.Step() != SQLITE_ROW) return std::nullopt;
    return query.Int(0);
}

std::optional<ChangeFeed> SqliteStorage::ChangesSince(std::int64_t cursor) {
    std::lock_guard lock(mutex);
    Statement query(db, (std::string("SELECT board_type, period, ") + kRowColumns +
                         " FROM scores WHERE change_seq > ?1 ORDER BY change_seq LIMIT 20000").c_str());
    query.Bind(1, cursor);
    ChangeFeed feed;
    feed.cursor = cursor;
    int code;
    while ((code = query.Step()) == SQLITE_ROW) {
        auto type = protocol::LeaderboardTypeFromNumber(query.Int(0));
        if (!type) continue;
        BoardRow change{*type, query.Text(1), ReadRow(query, 2)};
        feed.cursor = std::max(feed.cursor, change.row.changeSeq);
        feed.rows.push_back(std::move(change));
    }
    if (code != SQLITE_DONE) return std::nullopt;
    return feed;
}

bool SqliteStorage::InsertRows(protocol::LeaderboardType type, const std::string& period,
                               const std::vector<ScoreRow>& rows) {
    std::lock_guard lock(mutex);
    if (!Execute("BEGIN IMMEDIATE")) return false;
    Statement upsert(db, kUpsertRow);
    for (const ScoreRow& row : rows) {
        upsert.Reset();
        BindRow(upsert, type, period, row);
        if (!upsert.Run()) {
            Execute("ROLLBACK");
            return false;
        }
    }
    return Execute("COMMIT");
}

std::optional<std::vector<FlaggedReport>> SqliteStorage::Flagged(std::size_t limit) {
    std::lock_guard lock(mutex);
    Statement query(db,
                    "SELECT board_type, period, user_id, amount, previous_amount, previous_at, country, metadata, "
                    "received FROM flagged_reports ORDER BY seq DESC LIMIT ?1");
    query.Bind(1, static_cast<std::int64_t>(limit));
    std::vector<FlaggedReport> flagged;
    int code;
    while ((code = query.Step()) == SQLITE_ROW) {
        auto type = protocol::LeaderboardTypeFromNumber(query.Int(0));
        if (!type) continue;
        flagged.push_back({*type, query.Text(1), query.Text(2), query.Int(3), query.Int(4), query.Int(5),
                           query.Text(6), query.Text(7), query.Int(8)});
    }
    if (code != SQLITE_DONE) return std::nullopt;
    return flagged;
}

std::optional<std::optional<std::string>> SqliteStorage::GetDocument(const std::string& collection,
                                                                     const std::string& id) {
    std::lock_guard lock(mutex);
    Statement query(db, "SELECT body FROM documents WHERE collection = ?1 AND doc_id = ?2");
    query.Bind(1, collection).Bind(2, id);
    return ReadOptionalText(query);
}

bool SqliteStorage::PutDocument(const std::string& collection, const std::string& id, const std::string& body,
                                std::int64_t now) {
    std::lock_guard lock(mutex);
    Statement upsert(db,
                     "INSERT INTO documents (collection, doc_id, body, received) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (collection, doc_id) DO UPDATE SET body = excluded.body, received = excluded.received");
    return upsert.Bind(1, collection).Bind(2, id).Bind(3, body).Bind(4, now).Run();
}

std::optional<std::vector<StoredDocument>> SqliteStorage::ListDocuments(const std::string& collection) {
    std::lock_guard lock(mutex);
    Statement query(db, "SELECT doc_id, body, received FROM documents WHERE collection = ?1 ORDER BY doc_id");
    query.Bind(1, collection);
    return ReadDocuments(query);
}

bool SqliteStorage::AddMessage(const std::string& id, const std::string& body, std::int64_t now) {
    std::lock_guard lock(mutex);
    Statement insert(db,
                     "INSERT INTO messages (seq, doc_id, body, received) "
                     "VALUES ((SELECT COALESCE(MAX(seq), 0) + 1 FROM messages), ?1, ?2, ?3)");
    return insert.Bind(1, id).Bind(2, body).Bind(3, now).Run();
}

std::optional<std::vector<StoredDocument>> SqliteStorage::ListMessages() {
    std::lock_guard lock(mutex);
    Statement query(db, "SELECT doc_id, body, received FROM messages ORDER BY seq");
    return ReadDocuments(query);
}

std::optional<std::optional<std::string>> SqliteStorage::GetMessage(const std::string& id) {
    std::lock_guard lock(mutex);
    Statement query(db, "SELECT body FROM messages WHERE doc_id = ?1 ORDER BY seq DESC LIMIT 1");
    query.Bind(1, id);
    return ReadOptionalText(query);
}

}  // namespace server
