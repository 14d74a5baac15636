#pragma once

#include <cmath>
#include <cstdint>

namespace game {

// The device's local date-time: the moment in Unix seconds and the local zone's offset from UTC.
struct DeviceDateTime {
    double unixSeconds = 0;
    std::int32_t utcOffsetSeconds = 0;

    // Whole seconds, rounded down, as a date-time's Unix time is.
    std::int64_t ToUnixTimeSeconds() const { return static_cast<std::int64_t>(std::floor(unixSeconds)); }
};

}  // namespace game
