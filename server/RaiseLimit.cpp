#include "server/RaiseLimit.h"

#include <algorithm>
#include <limits>

namespace server {

std::int64_t RaiseLimit::Cap() const {
    if (perMinute <= 0 || capMinutes <= 0) return 0;
    return capMinutes > std::numeric_limits<std::int64_t>::max() / 60 / perMinute ? std::numeric_limits<std::int64_t>::max()
                                                                                  : perMinute * capMinutes * 60;
}

std::int64_t RaiseLimit::Accrued(std::int64_t held, std::int64_t seconds) const {
    std::int64_t cap = Cap();
    // A clock that went back counts as no time; a long wait fills the allowance.
    seconds = std::max<std::int64_t>(seconds, 0);
    if (seconds / 60 >= capMinutes) return cap;
    std::int64_t gained = perMinute * seconds;  // below the cap: no overflow
    return std::min(cap, std::clamp<std::int64_t>(held, 0, cap) + std::min(gained, cap));
}

RaiseDecision RaiseLimit::Decide(const std::optional<Previous>& previous, std::int64_t amount, std::int64_t now,
                                 std::optional<std::int64_t> periodStart) const {
    std::int64_t available;
    if (previous) {
        available = Accrued(previous->allowance, now - previous->at);
    } else {
        // All-time has no start: only the cap bounds its first report.
        std::int64_t elapsed = periodStart ? now - *periodStart : std::numeric_limits<std::int64_t>::max() - 60;
        available = Accrued(0, std::max<std::int64_t>(elapsed, 0) + 60);
    }
    std::int64_t raise = amount - (previous ? previous->amount : 0);
    if (raise <= 0) return {true, false, available};
    bool within = raise <= available / 60;
    if (within) return {true, false, available - raise * 60};
    if (!previous) return {true, true, 0};
    return {false, true, previous->allowance};
}

}  // namespace server
