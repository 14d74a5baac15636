#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/LeaderboardProtocol.h"

namespace server {

// Leaderboard periods: all-time has the single period "all"; a week is an ISO
// week from Monday 00:00 UTC ("2026-W52"); a month starts on the 1st 00:00 UTC
// ("2026-12"). The id changes exactly when the period does.
class Periods {
public:
    static std::string CurrentId(protocol::LeaderboardType type, std::int64_t unixSeconds);
    // Unix seconds at which the period holding `unixSeconds` began; all-time has no start.
    static std::optional<std::int64_t> StartOf(protocol::LeaderboardType type, std::int64_t unixSeconds);
    // "allTime", "week", "month": the enum names of the types.
    static std::string TypeName(protocol::LeaderboardType type);
};

}  // namespace server
