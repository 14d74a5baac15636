/*
 * Checks the frame loop as a whole: the order of the parts of a frame, the times it reports, work
 * put off to the end of a frame, the free wait helpers and the moment at which a sleeping loop has
 * to wake. The tests hand work to the loop's routines, tweens and queue, then move a manual clock
 * and run frames by hand, so results can be compared with exact frame numbers. Work set up before
 * the first step is begun in frame 0, and the first frame run is number 1.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "tests/engine/core/CoreFixture.h"

namespace engine::testing {
namespace {

class FrameLoopTest : public LoopFixture {};

// Work is registered in a different order from the one it runs in (the post comes last but runs
// first), so the expected journal can only come from the loop's own order.
TEST_F(FrameLoopTest, RunsThePartsOfAFrameInOrder) {
    std::vector<std::string> journal;
    FrameLoop::Phases phases;
    phases.input = [&] { journal.push_back("input"); };
    phases.update = [&](double) { journal.push_back("update"); };
    phases.layout = [&] { journal.push_back("layout"); };
    phases.draw = [&] { journal.push_back("draw"); };
    phases.destroyDeferred = [&] { journal.push_back("destroy"); };
    loop.SetPhases(phases);
    // A lambda coroutine reads its captures through the closure object, and this temporary closure
    // is gone before the Step that resumes the routine. Going through MakeRoutine instead of
    // calling the lambda in place keeps the captures usable.
    Routines().Start(MakeRoutine([&]() -> Routine {
        co_await NextFrame();
        journal.push_back("routine");
    }));
    Routines().Start(MakeRoutine([&]() -> Routine {
        co_await EndOfFrame();
        journal.push_back("end of frame routine");
    }));
    loop.Tweens().Start(MakeTween(1, [&](float) { journal.push_back("tween"); }));
    loop.CallAtEndOfFrame([&] { journal.push_back("end of frame action"); });
    loop.Queue().Post([&] { journal.push_back("posted"); });
    Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"posted", "input", "update", "routine", "tween", "layout", "draw",
                                                 "end of frame routine", "end of frame action", "destroy"}));
}

TEST_F(FrameLoopTest, FrameTimeFollowsTheClockAndTheScale) {
    double seen = -1;
    FrameLoop::Phases phases;
    phases.update = [&](double dt) { seen = dt; };
    loop.SetPhases(phases);
    Step();
    EXPECT_DOUBLE_EQ(seen, kStep);
    loop.SetTimeScale(2);
    clock.Advance(0.25);
    loop.RunFrame();
    const FrameTime& t = loop.Time();
    EXPECT_EQ(t.frameCount, 2u);
    EXPECT_DOUBLE_EQ(t.unscaledDeltaTime, 0.25);
    EXPECT_DOUBLE_EQ(t.deltaTime, 0.5);
    EXPECT_DOUBLE_EQ(seen, 0.5);
    EXPECT_DOUBLE_EQ(t.time, kStep + 0.5);
    EXPECT_DOUBLE_EQ(t.realtime, kStep + 0.25);

    LogCapture log;
    // A negative scale is refused with a log line and the previous scale of 2 stays in force.
    loop.SetTimeScale(-1);
    EXPECT_TRUE(log.Contains("time scale"));
    Step();
    EXPECT_DOUBLE_EQ(loop.Time().timeScale, 2);
}

// The action runs at the end of frame 1 and asks for two more, which both run in frame 2, so an
// action that renews itself cannot hold a frame open. There 102 comes before 2 because
// end-of-frame routines resume before end-of-frame actions run.
TEST_F(FrameLoopTest, ActionsAskedForAtTheEndOfAFrameRunAtTheNextEnd) {
    std::vector<std::uint64_t> ran;
    loop.CallAtEndOfFrame([&] {
        ran.push_back(Frame());
        loop.CallAtEndOfFrame([&] { ran.push_back(Frame()); });
        WaitFrameFunction([&] { ran.push_back(100 + Frame()); });
    });
    Step(3);
    EXPECT_EQ(ran, (std::vector<std::uint64_t>{1, 102, 2}));
}

TEST_F(FrameLoopTest, FailingEndOfFrameActionDoesNotDropTheOthers) {
    LogCapture log;
    bool second = false;
    loop.CallAtEndOfFrame([] { throw std::runtime_error("broken action"); });
    loop.CallAtEndOfFrame([&] { second = true; });
    Step();
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains("broken action"));
}

TEST_F(FrameLoopTest, WaitHelpersRunOnTheCurrentLoop) {
    int owner = 0;
    std::uint64_t waited = 0;
    std::uint64_t endOfFrame = 0;
    // The address of owner serves only as a tag for StopOwnedBy below. A wait of 0.5 s is 30 steps
    // of 1/60 s, so the function runs in frame 30.
    const RoutineId id = WaitFunction(0.5, [&] { waited = Frame(); }, &owner);
    WaitFrameFunction([&] { endOfFrame = Frame(); });
    EXPECT_TRUE(Routines().IsRunning(id));
    Step(30);
    EXPECT_EQ(endOfFrame, 1u);
    EXPECT_EQ(waited, 30u);

    bool stopped = false;
    WaitFunction(0.5, [&] { stopped = true; }, &owner);
    // The second wait would be due in frame 60; the 60 steps that follow run to frame 90, well
    // past it.
    Routines().StopOwnedBy(&owner);
    Step(60);
    EXPECT_FALSE(stopped);
}

// Destroying the current loop clears Current, so the helpers find no loop, return id 0 and write
// one log line each instead of using a dead pointer.
TEST(FrameLoopCurrentTest, HelpersWithoutACurrentLoopLogAndReturnNothing) {
    {
        // The clock is declared first so that it outlives the loop that reads it.
        ManualClock clock;
        FrameLoop loop(clock);
        loop.MakeCurrent();
        EXPECT_EQ(FrameLoop::Current(), &loop);
    }
    EXPECT_EQ(FrameLoop::Current(), nullptr);
    LogCapture log;
    bool ran = false;
    EXPECT_EQ(WaitFunction(0, [&] { ran = true; }), 0u);
    EXPECT_EQ(WaitFrameFunction([&] { ran = true; }), 0u);
    EXPECT_FALSE(ran);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(FrameLoopTest, NextWakeUpWhenIdleTimerOnlyOrAnimating) {
    Step();
    EXPECT_EQ(loop.NextWakeUp(), std::nullopt);

    // Only a timer: the clock reading at which it is due, with the time scale applied.
    loop.SetTimeScale(0.5);
    // Two seconds of game time at scale 0.5 take four seconds on the clock, hence base + 4 below.
    const RoutineId timer = WaitFunction(2, [] {});
    const double base = clock.Now();
    ASSERT_TRUE(loop.NextWakeUp().has_value());
    EXPECT_NEAR(*loop.NextWakeUp(), base + 4, 1e-9);
    // The sooner of the two deadlines wins, whichever time it is measured in. This lambda may be
    // called in place because it captures nothing, so the routine does not depend on the closure.
    Routines().Start([]() -> Routine { co_await SecondsRealtime(1); }());
    EXPECT_NEAR(*loop.NextWakeUp(), base + 1, 1e-9);
    clock.Advance(0.5);  // the sleep lasted a while: the deadline does not move
    EXPECT_NEAR(*loop.NextWakeUp(), base + 1, 1e-9);
    clock.Advance(0.5);
    // This frame ends the real-time wait, and the game timer is again the next deadline, still at
    // base + 4 because the whole idle gap was counted at half speed.
    Step();
    EXPECT_NEAR(*loop.NextWakeUp(), base + 4, 1e-9);
    // Paused: a game-time timer never comes.
    loop.SetTimeScale(0);
    EXPECT_EQ(loop.NextWakeUp(), std::nullopt);
    loop.SetTimeScale(1);
    Routines().Stop(timer);
    EXPECT_EQ(loop.NextWakeUp(), std::nullopt);

    // Anything that animates needs the next frame now.
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"tween", [&] { loop.Tweens().Start(MakeTween(1)); }},
        {"next frame waiter", [&] { Routines().Start([]() -> Routine { co_await NextFrame(); }()); }},
        {"end of frame waiter", [&] { WaitFrameFunction([] {}); }},
        {"wait until", [&] { Routines().Start([]() -> Routine { co_await WaitUntil([] { return false; }); }()); }},
        {"posted work", [&] { loop.Queue().Post([] {}); }},
        {"end of frame action", [&] { loop.CallAtEndOfFrame([] {}); }},
        {"request", [&] { loop.RequestFrame(); }},
    };
    // The cases share one loop, so each has to leave it idle again before the next one starts.
    for (const auto& c : cases) {
        c.make();
        ASSERT_TRUE(loop.NextWakeUp().has_value()) << c.what;
        EXPECT_DOUBLE_EQ(*loop.NextWakeUp(), clock.Now()) << c.what;
        // 61 steps are one more than the 1 s tween needs.
        Step(61);
        // The wait-until routine has a condition that stays false, so it has to be stopped by
        // hand; it was started without an owner.
        Routines().StopOwnedBy(nullptr);
        EXPECT_EQ(loop.NextWakeUp(), std::nullopt) << c.what;
    }
}

// With a tween running, a long gap is taken for a stall: game time moves by kMaxGameStep at most,
// while unscaled and real time take in all 30 s.
TEST_F(FrameLoopTest, ALongStallMovesGameTimeByOneCappedStepAndRealTimeByAll) {
    Step();
    float progress = 0;
    loop.Tweens().Start(MakeTween(5, [&](float t) { progress = t; }));
    Step();
    clock.Advance(30);  // the process was suspended
    loop.RunFrame();
    EXPECT_DOUBLE_EQ(loop.Time().deltaTime, FrameLoop::kMaxGameStep);
    EXPECT_DOUBLE_EQ(loop.Time().unscaledDeltaTime, 30);
    EXPECT_DOUBLE_EQ(loop.Time().realtime, 2 * kStep + 30);
    // One tenth of the 5 s tween is 0.5 s, more than one normal step and one capped step together.
    EXPECT_LT(progress, 0.1f);  // the animation goes on from where it was, not to its end

    // Idle, the loop sleeps until its next timer, or until input: that gap counts whole.
    loop.Tweens().KillOwnedBy(nullptr);
    // With the tween killed, this frame leaves nothing animating, so the gaps below count as sleep
    // and not as a stall.
    Step();
    int calls = 0;
    WaitFunction(2, [&] { ++calls; });
    clock.Advance(2);
    loop.RunFrame();
    EXPECT_NEAR(loop.Time().deltaTime, 2, 1e-9);
    EXPECT_EQ(calls, 1);
    clock.Advance(600);
    loop.RunFrame();
    EXPECT_DOUBLE_EQ(loop.Time().deltaTime, 600);
}

// A tween on game time makes no progress at scale 0 and so asks for no frames; one on real time
// still needs the next frame at once.
TEST_F(FrameLoopTest, PausedGameTimeTweensLetTheWindowSleepRealTimeOnesDoNot) {
    Step();
    loop.Tweens().Start(MakeTween(1));
    loop.SetTimeScale(0);
    EXPECT_EQ(loop.NextWakeUp(), std::nullopt);
    TweenSpec menu = MakeTween(1);
    menu.realtime = true;
    loop.Tweens().Start(std::move(menu));
    ASSERT_TRUE(loop.NextWakeUp().has_value());
    EXPECT_DOUBLE_EQ(*loop.NextWakeUp(), clock.Now());
}

// A frame without clock movement still counts as a frame, so code that divides by the step has to
// expect zero.
TEST_F(FrameLoopTest, ClockThatStandsStillGivesAZeroStep) {
    Step();
    loop.RunFrame();
    EXPECT_EQ(loop.Time().deltaTime, 0);
    EXPECT_EQ(loop.Time().frameCount, 2u);
}

}  // namespace
}  // namespace engine::testing
