#pragma once

#include <cstdint>
#include <optional>

namespace server {

// What the raise bound makes of one report.
struct RaiseDecision {
    bool store = true;            // false: refused, the row stays as it was
    bool flag = false;            // kept for the studio's review (stored or not)
    std::int64_t allowance = 0;   // what the player may still raise by, as of the report, in sixtieths
};

// How far a player's amount on one board may rise: an allowance that accrues at
// `perMinute` up to `capMinutes` of accrual and is spent by each accepted raise,
// so many small steps rise no faster than one large one. The first report of a
// period starts from what the period's elapsed time allows (plus one minute's
// worth); one above that is stored, since nothing older contradicts it, but
// flagged. Falling is always allowed. Allowances are kept in sixtieths of an
// amount, so that accrual by the second is exact however often a player reports.
struct RaiseLimit {
    std::int64_t perMinute = 60;
    std::int64_t capMinutes = 24 * 60;

    // The player's standing before the report; absent for the first report of the period.
    struct Previous {
        std::int64_t amount = 0;
        std::int64_t allowance = 0;  // sixtieths
        std::int64_t at = 0;  // Unix seconds of the last accepted report
    };

    // `periodStart` is absent for a period without a start (all-time).
    RaiseDecision Decide(const std::optional<Previous>& previous, std::int64_t amount, std::int64_t now,
                         std::optional<std::int64_t> periodStart) const;
    // The allowance `seconds` of accrual give on top of `held`, within the cap (sixtieths).
    std::int64_t Accrued(std::int64_t held, std::int64_t seconds) const;
    std::int64_t Cap() const;
};

}  // namespace server
