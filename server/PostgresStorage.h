/*
 * Declares the PostgreSQL form of Storage, whose calls share a pool guarded by a mutex and a
 * condition variable. Open is the way in, since it connects and migrates before handing the object
 * out. Calls may run on several threads at once, each with its own connection, and wait when none
 * is idle.
 */
#pragma once

#include <condition_variable>
#include <libpq-fe.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Storage.h"

namespace server {

// The shared store for several server instances: PostgreSQL through libpq, a
// small pool of connections, every value passed as a bound parameter. Writers
// record their transaction id so that each instance's change feed can catch
// every commit, whatever order the transactions commit in.
class PostgresStorage final : public Storage {
public:
    // Returns null if a connection or the migration fails; the reason is logged.
    static std::unique_ptr<PostgresStorage> Open(const std::string& url, std::size_t connections);
    ~PostgresStorage() override;
    PostgresStorage(const PostgresStorage&) = delete;
    PostgresStorage& operator=(const PostgresStorage&) = delete;

    std::optional<std::vector<ReportResult>> ApplyReports(const std::vector<ScoreReport>& reports,
                                                          const RaiseLimit& limit, std::int64_t now) override;
    bool ScanBoard(protocol::LeaderboardType type, const std::string& period,
                   const std::function<void(const ScoreRow&)>& visit) override;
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
    // Pairs Acquire with Release, so a connection goes back on every return path.
    class Lease;
    explicit PostgresStorage(std::vector<PGconn*> connections);
    bool Migrate();
    PGconn* Acquire();
    void Release(PGconn* connection);

    // Guards idle only. It is not held while a statement runs.
    std::mutex mutex;
    // Signalled once for each connection put back into idle.
    std::condition_variable available;
    // Connections not lent out. Must stay declared before all: members are initialized in this
    // order, and the constructor copies the vector here before moving it into all.
    std::vector<PGconn*> idle;
    // Every connection of the pool, lent or idle, owned by this object. It is fixed at
    // construction and read again only by the destructor, so it needs no lock.
    std::vector<PGconn*> all;
};

}  // namespace server
