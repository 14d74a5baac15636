#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameTime.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TweenRunner.h"

namespace engine {

// Drives one run: reads the clock, advances frame time and runs the parts of a frame in a fixed
// order. Main thread only (except Queue().Post).
class FrameLoop {
public:
    // The most game time a frame moves by when the frame before it was animating (so the gap was
    // a stall, not the loop's sleep), however long the gap.
    static constexpr double kMaxGameStep = 1.0 / 3.0;

    explicit FrameLoop(Clock& frameClock);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The loop of this run, for helpers that have no loop at hand; nullptr before MakeCurrent and
    // after the current loop is destroyed.
    static FrameLoop* Current();
    void MakeCurrent();

    // The application's parts of a frame, all optional.
    struct Phases {
        std::function<void()> input;
        std::function<void(double dt)> update;
        std::function<void()> layout;
        std::function<void()> draw;
        std::function<void()> destroyDeferred;
    };
    void SetPhases(Phases framePhases);

    // One frame. Frame time first moves on by the clock's step since the last frame (the first
    // frame: since the loop was made), scaled by the time scale, and by at most kMaxGameStep after
    // an animating frame (real time moves by the whole step); then, in this order:
    //   1. posted work (Queue().Drain())
    //   2. input
    //   3. update(deltaTime)
    //   4. routines: timers due, NextFrame and WaitUntil waiters, awaited callbacks that arrived
    //   5. tweens
    //   6. layout
    //   7. draw
    //   8. EndOfFrame waiters, then CallAtEndOfFrame actions, each in the order they came
    //   9. destroyDeferred
    void RunFrame();

    // Runs `action` in step 8 of this frame, or of the next frame when asked during step 8. An
    // action that throws is logged and the others still run.
    void CallAtEndOfFrame(std::function<void()> action);
    // Something changed and must be drawn: the next frame is due at once.
    void RequestFrame() { frameRequested = true; }

    // When the next frame is needed, in clock seconds: now when something animates (a tween, a
    // NextFrame, WaitUntil or EndOfFrame waiter, an awaited callback that arrived, posted work, an
    // end-of-frame action, a request); the earliest timer when only timers wait; nullopt when idle.
    // The window loop sleeps until then or until input or a post wakes it.
    std::optional<double> NextWakeUp() const;

    const FrameTime& Time() const { return frame; }
    // From the next frame on. Negative or non-finite scales are refused (logged); 0 pauses game
    // time, real-time waits and tweens go on.
    void SetTimeScale(double scale);

    MainThreadQueue& Queue() { return queue; }
    RoutineScheduler& Routines() { return routines; }
    TweenRunner& Tweens() { return tweens; }

private:
    void RunEndOfFrameActions();
    bool NeedsFrameNow() const;

    Clock& clock;
    FrameTime frame;
    double timeScale = 1;
    double lastClock;
    Phases phases;
    std::vector<std::function<void()>> endOfFrameActions;
    bool frameRequested = false;
    bool animatedLastFrame = false;
    MainThreadQueue queue;
    // Declared last: routine frames are destroyed first, so their destructors may still kill
    // tweens and post work.
    TweenRunner tweens;
    RoutineScheduler routines;
};

// Helpers over the current loop. Each returns 0 (and logs) when there is no current loop.
// Calls `action` once, `seconds` of game time from now.
RoutineId WaitFunction(double seconds, std::function<void()> action, RoutineOwner owner = nullptr);
// Calls `action` once at the end of the current frame (step 8), or of the next frame when called
// during step 8.
RoutineId WaitFrameFunction(std::function<void()> action, RoutineOwner owner = nullptr);

}  // namespace engine
