/*
 * Measures seconds from a steady-clock reading taken at construction, unaffected by system time
 * changes.
 */
#include "engine/core/RealClock.h"

namespace engine {

RealClock::RealClock() : start(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
