#pragma once

#include <cstdint>
#include <string>

#include "protocol/LeaderboardProtocol.h"

namespace server {

// One player's standing in one leaderboard period.
struct ScoreRow {
    std::string userId;
    std::int64_t amount = 0;
    std::int64_t secondaryAmount = 0;
    std::string country;
    std::string metadata;
    // Sequence number of the report that brought the amount to its value: the
    // earlier to reach an amount ranks first.
    std::int64_t reachedSeq = 0;
    // Sequence number of the last change; a copy older than the one held is stale.
    std::int64_t changeSeq = 0;
    std::int64_t updatedAt = 0;  // Unix seconds of the last accepted report
    std::int64_t allowance = 0;  // what the raise bound still allowed at updatedAt, in sixtieths
};

// What judging a report needs of the row it replaces, and the change number that
// tells the newer of two: a fraction of the row, with no text.
struct JudgedRow {
    std::int64_t amount = 0;
    std::int64_t reachedSeq = 0;
    std::int64_t updatedAt = 0;
    std::int64_t allowance = 0;
    std::int64_t changeSeq = 0;

    static JudgedRow Of(const ScoreRow& row) {
        return {row.amount, row.reachedSeq, row.updatedAt, row.allowance, row.changeSeq};
    }
    // The row as the raise bound reads it; its texts are empty.
    ScoreRow AsRow() const {
        ScoreRow row;
        row.amount = amount;
        row.reachedSeq = reachedSeq;
        row.updatedAt = updatedAt;
        row.allowance = allowance;
        row.changeSeq = changeSeq;
        return row;
    }
};

// A row together with the board it belongs to, as read from the change feed.
struct BoardRow {
    protocol::LeaderboardType type = protocol::LeaderboardType::AllTime;
    std::string period;
    ScoreRow row;
};

}  // namespace server
