/*
 * Turns clock readings into frame time and runs a frame's work in a fixed order on that time.
 * RunFrame settles the times first, because the phases and timers after it work from them. Between
 * frames, NextWakeUp uses the same state to find when the next frame is due, mapping timer
 * deadlines back onto the clock. The two wait functions start a small coroutine on the current
 * loop, so MakeCurrent has to come first.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

FrameLoop* current = nullptr;

// The action is taken by value so that it lives in the coroutine frame during the wait; a
// reference could outlive its target.
Routine CallAfter(double seconds, std::function<void()> action) {
    co_await Seconds(seconds);
    if (action) action();
}

Routine CallAtEnd(std::function<void()> action) {
    co_await EndOfFrame();
    if (action) action();
}

}  // namespace

FrameLoop::FrameLoop(Clock& frameClock)
    : clock(frameClock), lastClock(frameClock.Now()), tweens(frame), routines(frame) {}

FrameLoop::~FrameLoop() {
    // Destroying a loop that is no longer current must not unset the one that replaced it.
    if (current == this) current = nullptr;
}

FrameLoop* FrameLoop::Current() { return current; }

void FrameLoop::MakeCurrent() { current = this; }

void FrameLoop::SetPhases(Phases framePhases) { phases = std::move(framePhases); }

void FrameLoop::RunFrame() {
    // Cleared before any phase runs, so a request made during this frame survives and makes the
    // next one due.
    frameRequested = false;
    const double now = clock.Now();
    double step = now - lastClock;
    // A clock that stood still or jumped back (or gave NaN) moves time by nothing.
    if (!(step > 0)) step = 0;
    // Only moves forwards: after a jump from 10 back to 8 it stays at 10, and time stands still
    // until the clock passes 10, so no second counts twice.
    if (std::isfinite(now) && now > lastClock) lastClock = now;

    frame.frameCount += 1;
    frame.unscaledDeltaTime = step;
    frame.timeScale = timeScale;
    // A long gap while something animated is a stall (a suspended process, a debugger): game time
    // moves by one capped step, so animations do not jump to their ends. A gap while idle is the
    // loop's own sleep, and counts whole. Real time always keeps the whole gap.
    frame.deltaTime = step * timeScale;
    // The cap is scaled too: at scale 2, a 5 second stall moves game time by 2/3 of a second, not
    // 10.
    if (animatedLastFrame) frame.deltaTime = std::min(frame.deltaTime, kMaxGameStep * timeScale);
    frame.time += frame.deltaTime;
    frame.realtime += step;

    queue.Drain();
    if (phases.input) phases.input();
    if (phases.update) phases.update(frame.deltaTime);
    routines.ResumeDue();
    tweens.Advance();
    if (phases.layout) phases.layout();
    if (phases.draw) phases.draw();
    routines.ResumeEndOfFrame();
    RunEndOfFrameActions();
    if (phases.destroyDeferred) phases.destroyDeferred();
    // Read after all phases, so it reflects what this frame left running and decides whether the
    // next gap is capped.
    animatedLastFrame = NeedsFrameNow();
}

bool FrameLoop::NeedsFrameNow() const {
    return frameRequested || queue.HasPending() || !endOfFrameActions.empty() || tweens.AnyMoving(timeScale > 0) ||
           routines.NeedsNextFrame();
}

void FrameLoop::CallAtEndOfFrame(std::function<void()> action) {
    if (action) endOfFrameActions.push_back(std::move(action));
}

void FrameLoop::RunEndOfFrameActions() {
    std::vector<std::function<void()>> batch;
    // Swapping the list out keeps this loop's iteration valid when an action adds another, which
    // then waits for the next frame.
    batch.swap(endOfFrameActions);
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Log::Error(std::string("an end-of-frame action failed: ") + e.what());
        } catch (...) {
            Log::Error("an end-of-frame action failed with an unknown exception");
        }
    }
}

std::optional<double> FrameLoop::NextWakeUp() const {
    const double now = clock.Now();
    if (NeedsFrameNow()) return now;
    std::optional<double> wake;
    const auto consider = [&wake](double at) {
        if (std::isfinite(at) && (!wake || at < *wake)) wake = at;
    };
    // Deadlines are in frame time, which stands at the last frame's clock reading.
    if (const auto due = routines.EarliestDue(false); due && timeScale > 0) {
        // Game seconds left are divided by the scale to get clock seconds: due at 3, time 2, scale
        // 0.5 and last reading 10 give a wake-up at 12. An overdue timer counts as 0 left. At
        // scale 0 game timers are skipped, which also avoids dividing by zero.
        consider(lastClock + std::max(0.0, *due - frame.time) / timeScale);
    }
    if (const auto due = routines.EarliestDue(true)) consider(lastClock + std::max(0.0, *due - frame.realtime));
    return wake;
}

void FrameLoop::SetTimeScale(double scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Warning("frame loop: refused a time scale of " + std::to_string(scale));
        return;
    }
    timeScale = scale;
}

RoutineId WaitFunction(double seconds, std::function<void()> action, RoutineOwner owner) {
    FrameLoop* loop = FrameLoop::Current();
    if (loop == nullptr) {
        Log::Error("WaitFunction called with no current frame loop; the action will not run");
        return 0;
    }
    return loop->Routines().Start(CallAfter(seconds, std::move(action)), owner);
}

RoutineId WaitFrameFunction(std::function<void()> action, RoutineOwner owner) {
    FrameLoop* loop = FrameLoop::Current();
    if (loop == nullptr) {
        Log::Error("WaitFrameFunction called with no current frame loop; the action will not run");
        return 0;
    }
    return loop->Routines().Start(CallAtEnd(std::move(action)), owner);
}

}  // namespace engine
