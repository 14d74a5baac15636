#pragma once

namespace engine {

// Where frame time comes from: the steady clock in the window, a hand-advanced one in tests and
// headless runs, so that "after 1.5 seconds" is exact there.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary start; never goes backwards.
    virtual double Now() const = 0;
};

}  // namespace engine

// Both clocks come with the interface, so one include gives every caller a clock to use.
#include "engine/core/ManualClock.h"
#include "engine/core/RealClock.h"
