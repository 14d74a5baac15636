#pragma once

#include <cstdint>

namespace game {

// A pending heart-refill reminder of one question.
struct HeartNotificationObject {
    std::int32_t id = 0;
    std::int32_t topicId = 0;
    std::int64_t timeToSend = 0;
    bool isCurrentNotification = false;

    bool operator==(const HeartNotificationObject&) const = default;
};

}  // namespace game
