#pragma once

#include <chrono>

#include "engine/core/Clock.h"

namespace engine {

// The steady clock, in seconds since this clock was made.
class RealClock : public Clock {
public:
    RealClock();
    double Now() const override;

private:
    std::chrono::steady_clock::time_point start;
};

}  // namespace engine
