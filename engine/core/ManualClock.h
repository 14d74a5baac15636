#pragma once

#include "engine/core/Clock.h"

namespace engine {

// A clock that moves only when told to: tests and headless runs step it by fixed amounts.
class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0) : now(start) {}
    double Now() const override { return now; }
    // A negative or non-finite step is refused (logged): the clock never goes backwards.
    void Advance(double seconds);

private:
    double now;
};

}  // namespace engine
