/*
 * Picks the database backend from the URL's prefix and holds what the backends share: the raise
 * decision, a board load built on their own ScanBoard, and the instance's random id.
 */
#include "server/Storage.h"

#include <limits>
#include <random>

#include "server/Log.h"
#include "server/Periods.h"
#include "server/PostgresStorage.h"
#include "server/SqliteStorage.h"

namespace server {

RaiseDecision JudgeReport(const RaiseLimit& limit, const std::optional<ScoreRow>& previous, const ScoreReport& report,
                          std::int64_t now) {
    std::optional<RaiseLimit::Previous> before;
    if (previous) before = RaiseLimit::Previous{previous->amount, previous->allowance, previous->updatedAt};
    return limit.Decide(before, report.amount, now, Periods::StartOf(report.type, now));
}

namespace {

// Draws from 1 upwards, so an id is never zero or negative.
std::int64_t NewInstanceId() {
    std::random_device device;
    std::uniform_int_distribution<std::int64_t> pick(1, std::numeric_limits<std::int64_t>::max());
    return pick(device);
}

}  // namespace

Storage::Storage() : instanceId(NewInstanceId()) {}

std::optional<std::vector<ScoreRow>> Storage::LoadBoard(protocol::LeaderboardType type, const std::string& period) {
    std::vector<ScoreRow> rows;
    // A scan that fails midway drops the rows gathered so far, so a partial board never passes for
    // a whole one.
    if (!ScanBoard(type, period, [&rows](const ScoreRow& row) { rows.push_back(row); })) return std::nullopt;
    return rows;
}

std::unique_ptr<Storage> Storage::Open(const std::string& url, std::size_t connections) {
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        return PostgresStorage::Open(url, connections);
    }
    // "sqlite:data.db" becomes "data.db"; text with any other prefix is taken whole as a file
    // path.
    std::string path = url.starts_with("sqlite:") ? url.substr(7) : url;
    if (path.empty()) {
        Log::Error("database: empty SQLite path");
        return nullptr;
    }
    return SqliteStorage::Open(path);
}

}  // namespace server
