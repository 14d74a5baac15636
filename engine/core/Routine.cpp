/*
 * Builds the awaiter for each kind of wait; nothing is scheduled here, since the deadline and
 * frame are recorded only when a routine suspends on the returned object.
 */
#include "engine/core/Routine.h"

namespace engine {

RoutineWaitAwaiter Seconds(double seconds) { return {detail::RoutineWait::Seconds, seconds}; }

RoutineWaitAwaiter SecondsRealtime(double seconds) { return {detail::RoutineWait::SecondsRealtime, seconds}; }

RoutineWaitAwaiter NextFrame() { return {detail::RoutineWait::NextFrame, 0}; }

RoutineWaitAwaiter EndOfFrame() { return {detail::RoutineWait::EndOfFrame, 0}; }

RoutineWaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {detail::RoutineWait::Until, 0, std::move(condition)};
}

}  // namespace engine
