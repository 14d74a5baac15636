#pragma once

#include <cstdint>
#include <limits>

namespace server {

// How far one report may raise a player's amount: at most `perMinute` for each
// minute since the player's last accepted report, plus one minute's worth so
// that two reports a second apart are not refused. A player's first report
// and any report that does not raise the amount are always within bounds.
struct RaiseLimit {
    std::int64_t perMinute = 60;

    bool Allows(std::int64_t previousAmount, std::int64_t previousAt, std::int64_t amount,
                std::int64_t now) const {
        if (amount <= previousAmount) return true;
        if (perMinute <= 0) return false;
        std::int64_t window = (now > previousAt ? now - previousAt : 0) + 60;
        // A window so long that the allowance overflows allows anything.
        if (window > std::numeric_limits<std::int64_t>::max() / perMinute) return true;
        return (amount - previousAmount) <= perMinute * window / 60;
    }
};

}  // namespace server
