#pragma once

#include <string_view>
#include <vector>

namespace server {

// The schema, one step per version, applied in order by both databases, in
// portable SQL. The change feeds differ, so do their indexes: SQLite numbers
// changes under its single writer lock and reads them by number; PostgreSQL
// draws numbers from a sequence and reads changes by writing transaction.
enum class Dialect { Both, SqliteOnly, PostgresOnly };

struct Migration {
    int version;
    std::string_view sql;
    Dialect dialect = Dialect::Both;
};

inline const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> steps = {
        {1, R"(CREATE TABLE scores (
                 board_type INTEGER NOT NULL,
                 period TEXT NOT NULL,
                 user_id TEXT NOT NULL,
                 amount BIGINT NOT NULL,
                 secondary_amount BIGINT NOT NULL,
                 country TEXT NOT NULL,
                 metadata TEXT NOT NULL,
                 reached_seq BIGINT NOT NULL,
                 change_seq BIGINT NOT NULL,
                 updated_at BIGINT NOT NULL,
                 write_xid BIGINT NOT NULL DEFAULT 0,
                 PRIMARY KEY (board_type, period, user_id)))"},
        {2, "CREATE INDEX scores_by_change ON scores (change_seq)", Dialect::SqliteOnly},
        {3, "CREATE INDEX scores_by_writer ON scores (write_xid)", Dialect::PostgresOnly},
        {4, R"(CREATE TABLE flagged_reports (
                 seq BIGINT PRIMARY KEY,
                 board_type INTEGER NOT NULL,
                 period TEXT NOT NULL,
                 user_id TEXT NOT NULL,
                 amount BIGINT NOT NULL,
                 previous_amount BIGINT NOT NULL,
                 previous_at BIGINT NOT NULL,
                 country TEXT NOT NULL,
                 metadata TEXT NOT NULL,
                 received BIGINT NOT NULL))"},
        {5, R"(CREATE TABLE documents (
                 collection TEXT NOT NULL,
                 doc_id TEXT NOT NULL,
                 body TEXT NOT NULL,
                 received BIGINT NOT NULL,
                 PRIMARY KEY (collection, doc_id)))"},
        {6, R"(CREATE TABLE messages (
                 seq BIGINT PRIMARY KEY,
                 doc_id TEXT NOT NULL,
                 body TEXT NOT NULL,
                 received BIGINT NOT NULL))"},
        {7, "CREATE INDEX messages_by_id ON messages (doc_id, seq)"},
        {8, "CREATE SEQUENCE brevanta_seq", Dialect::PostgresOnly},
        // Rows from before the allowance start with none and accrue from their last report.
        {9, "ALTER TABLE scores ADD COLUMN allowance BIGINT NOT NULL DEFAULT 0"},
        {10, "ALTER TABLE flagged_reports ADD COLUMN stored INTEGER NOT NULL DEFAULT 0"},
        // The instance that wrote a row: its own change feed skips what it applied already.
        {11, "ALTER TABLE scores ADD COLUMN written_by BIGINT NOT NULL DEFAULT 0"},
        // The push queue: the games' tokens, and their messages until each game acknowledges them.
        {12, R"(CREATE TABLE push_tokens (
                 token TEXT PRIMARY KEY,
                 registered BIGINT NOT NULL))"},
        {13, R"(CREATE TABLE push_messages (
                 seq BIGINT PRIMARY KEY,
                 token TEXT NOT NULL,
                 type TEXT NOT NULL,
                 amount BIGINT NOT NULL,
                 queued BIGINT NOT NULL))"},
        {14, "CREATE INDEX push_messages_by_token ON push_messages (token, seq)"},
        // SQLite answers reports from a log beside the database and folds it into
        // `scores` later: how far it folded, moved in the fold's own transaction.
        {15, R"(CREATE TABLE report_log_folded (
                 id INTEGER PRIMARY KEY CHECK (id = 1),
                 seq BIGINT NOT NULL,
                 flag_seq BIGINT NOT NULL);
               INSERT INTO report_log_folded (id, seq, flag_seq) VALUES (1, 0, 0))", Dialect::SqliteOnly},
    };
    return steps;
}

}  // namespace server
