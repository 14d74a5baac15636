#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace game {

// A come-back reminder with its coin bonus.
struct RetentionNotificationObject {
    std::string notificationName;
    std::int32_t bonusCoins = 0;
    bool isRepeat = false;
    bool isNeedToTake = false;
    bool isTookBonus = false;
    // The largest value means "no bonus pending".
    std::int64_t timeToTake = std::numeric_limits<std::int64_t>::max();

    bool operator==(const RetentionNotificationObject&) const = default;
};

}  // namespace game
