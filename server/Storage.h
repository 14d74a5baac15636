#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/RaiseLimit.h"
#include "server/ScoreRow.h"

namespace server {

// A player's report for one period, already checked for shape and range.
struct ScoreReport {
    protocol::LeaderboardType type = protocol::LeaderboardType::AllTime;
    std::string period;
    std::string userId;
    std::int64_t amount = 0;
    std::int64_t secondaryAmount = 0;
    std::string country;
    std::string metadata;
};

struct ReportResult {
    bool stored = false;  // false: over the raise bound, kept aside for review
    ScoreRow row;         // the stored row when stored
};

// The raise bound applied to one report against the row it replaces (absent: the
// period's first report). Both databases decide with it inside their transaction.
RaiseDecision JudgeReport(const RaiseLimit& limit, const std::optional<ScoreRow>& previous, const ScoreReport& report,
                          std::int64_t now);

struct FlaggedReport {
    protocol::LeaderboardType type = protocol::LeaderboardType::AllTime;
    std::string period;
    std::string userId;
    std::int64_t amount = 0;
    std::int64_t previousAmount = 0;
    std::int64_t previousAt = 0;
    std::string country;
    std::string metadata;
    std::int64_t received = 0;
    bool stored = false;  // a first report of its period, stored but above what the period allowed
};

struct StoredDocument {
    std::string id;
    std::string body;  // JSON object text
    std::int64_t received = 0;
};

// One message of a player's push queue.
struct PushMessage {
    std::int64_t id = 0;
    std::string type;  // "coins" or "hints"
    std::int64_t amount = 0;
};

// Rows changed since a cursor, and the cursor to ask with next time.
struct ChangeFeed {
    std::vector<BoardRow> rows;
    std::int64_t cursor = 0;
};

// The rows a ranking in memory holds, offered to a store so that it can judge a
// report without reading the row the report replaces. Thread-safe.
class HeldRows {
public:
    struct Held {
        // Every change of the board numbered up to here is in `row`, save the
        // store's own reports, which reach the holder as they are answered.
        std::int64_t completeThrough = 0;
        std::optional<JudgedRow> row;  // absent: the board holds no row of the player
    };
    virtual ~HeldRows() = default;
    // nullopt when the board is not held, or the row cannot be told.
    virtual std::optional<Held> Find(protocol::LeaderboardType type, const std::string& period,
                                     const std::string& userId) const = 0;
};

// Everything the server keeps. Every call is one transaction; a failure is
// logged by the implementation and reported as an empty result, never thrown.
// Thread-safe.
class Storage {
public:
    Storage();
    virtual ~Storage() = default;

    // "sqlite:PATH", a plain path (SQLite), or "postgresql://..." / "postgres://...".
    // Runs the schema migrations. nullptr (logged) when the database cannot be opened.
    // `connections` sizes PostgreSQL's pool; SQLite keeps one.
    static std::unique_ptr<Storage> Open(const std::string& url, std::size_t connections = 8);

    // One transaction for the whole list: each report within the raise bound is
    // stored (the latest report counts), the others are kept aside.
    virtual std::optional<std::vector<ReportResult>> ApplyReports(const std::vector<ScoreReport>& reports,
                                                                  const RaiseLimit& limit,
                                                                  std::int64_t now) = 0;
    using ReportsDone = std::function<void(std::optional<std::vector<ReportResult>>)>;
    // As ApplyReports, handing the results to `done` once the transaction is on the
    // disk (or failed). Here on the caller's thread, waiting; a store that commits on
    // a thread of its own calls `done` there and returns at once.
    virtual void ApplyReportsThen(std::vector<ScoreReport> reports, const RaiseLimit& limit, std::int64_t now,
                                  ReportsDone done) {
        done(ApplyReports(reports, limit, now));
    }
    // From now on every report the store takes comes through ApplyReportsThen and
    // reaches `rows` before its `done` returns, so the store may judge by them;
    // nullptr withdraws them, after which the store no longer calls them. A store
    // that does not use them ignores this.
    virtual void JudgeBy(const HeldRows* /*rows*/) {}
    // Answered reports not yet applied to the boards' table, for the metrics (at
    // most: counted by their change numbers); nullopt for a store that applies
    // them at once, or on failure.
    virtual std::optional<std::int64_t> UnfoldedReports() { return std::nullopt; }
    // True when ApplyReportsThen returns without waiting for the database.
    virtual bool CommitsInBackground() const { return false; }
    std::optional<std::vector<ScoreRow>> LoadBoard(protocol::LeaderboardType type, const std::string& period);
    // Hands every row of the board to `visit`, one reused row at a time, without
    // holding them all; false (logged) when the database fails.
    virtual bool ScanBoard(protocol::LeaderboardType type, const std::string& period,
                           const std::function<void(const ScoreRow&)>& visit) = 0;
    // As ScanBoard, reading the board in `parts` shares side by side: `visit` gets
    // each row once with the number of its share, and is called from several
    // threads at once, from one thread for each share. A store that cannot split
    // its reads hands every row over as share 0.
    virtual bool ScanBoardInParts(protocol::LeaderboardType type, const std::string& period, std::size_t parts,
                                  const std::function<void(std::size_t part, const ScoreRow&)>& visit) {
        (void)parts;
        return ScanBoard(type, period, [&visit](const ScoreRow& row) { visit(0, row); });
    }
    // The cursor of "now": rows changed before it are in a LoadBoard made after this call.
    virtual std::optional<std::int64_t> ChangeCursor() = 0;
    // Rows other instances changed since the cursor; this one's own writes are
    // left out, its caller has them already.
    virtual std::optional<ChangeFeed> ChangesSince(std::int64_t cursor) = 0;
    // Seeding for benchmarks: inserts rows as they are (sequence numbers included).
    virtual bool InsertRows(protocol::LeaderboardType type, const std::string& period,
                            const std::vector<ScoreRow>& rows) = 0;
    virtual std::optional<std::vector<FlaggedReport>> Flagged(std::size_t limit) = 0;

    // Documents: the outer optional is the failure, the inner one an absent document.
    virtual std::optional<std::optional<std::string>> GetDocument(const std::string& collection,
                                                                  const std::string& id) = 0;
    virtual bool PutDocument(const std::string& collection, const std::string& id, const std::string& body,
                             std::int64_t now) = 0;
    virtual std::optional<std::vector<StoredDocument>> ListDocuments(const std::string& collection) = 0;
    // Player messages: appended, never replacing one with the same id.
    virtual bool AddMessage(const std::string& id, const std::string& body, std::int64_t now) = 0;
    virtual std::optional<std::vector<StoredDocument>> ListMessages() = 0;
    // The latest message with that id.
    virtual std::optional<std::optional<std::string>> GetMessage(const std::string& id) = 0;

    // Push queue: a game registers its token once; the studio queues messages for one token or
    // for every registered one (the number queued: 0 for a token never registered); the game
    // reads its oldest messages and removes what it has stored.
    virtual bool RegisterPushToken(const std::string& token, std::int64_t now) = 0;
    virtual std::optional<std::int64_t> QueuePush(const std::optional<std::string>& token, const std::string& type,
                                                  std::int64_t amount, std::int64_t now) = 0;
    virtual std::optional<std::vector<PushMessage>> PendingPushes(const std::string& token, std::size_t limit) = 0;
    virtual bool RemovePushes(const std::string& token, const std::vector<std::int64_t>& ids) = 0;

protected:
    // Marks the rows this instance writes; random, so instances never need to agree on numbers.
    const std::int64_t instanceId;
};

}  // namespace server
