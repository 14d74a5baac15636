/*
 * Steps a clock by hand: finite, non-negative steps are added, others are logged and leave the
 * time unchanged.
 */
#include "engine/core/ManualClock.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void ManualClock::Advance(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("manual clock: refused a step of " + std::to_string(seconds) + " seconds");
        return;
    }
    now += seconds;
}

}  // namespace engine
