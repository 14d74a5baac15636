/*
 * Checks coroutine routines under the frame loop: on which frame and in which phase each wait
 * resumes, how awaited children, stopping and exceptions behave, and how a callback from elsewhere
 * resumes a routine. Start runs a routine at once up to its first unfinished wait; later frames
 * resume it until it ends or is stopped, which destroys its locals. Most tests note the frame of
 * resumption in a variable that starts at 0, so 0 means that it has not resumed yet. Lambdas that
 * capture are kept in named variables or passed through MakeRoutine, since a routine reads its
 * captures through the closure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Routine.h"
#include "tests/engine/core/CoreFixture.h"

namespace engine::testing {
namespace {

class RoutineTest : public LoopFixture {};

// Counts destructions, to show a stopped routine's locals are cleaned up.
struct Guard {
    explicit Guard(int& counter) : destroyed(counter) {}
    ~Guard() { ++destroyed; }
    // A copy would be destroyed as well and count the same routine twice.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    int& destroyed;
};

// The parameters taken by reference are stored in the routine as references, so the loop and the
// result variable have to live until it ends or is stopped.
Routine RecordFrameAfter(double seconds, const FrameLoop& loop, std::uint64_t& resumedAt) {
    co_await Seconds(seconds);
    resumedAt = loop.Time().frameCount;
}

Routine RecordFrameAfterRealtime(double seconds, const FrameLoop& loop, std::uint64_t& resumedAt) {
    co_await SecondsRealtime(seconds);
    resumedAt = loop.Time().frameCount;
}

// A wait of s seconds started before the first frame ends on frame s * 60, for example 0.3 s on
// frame 18. Zero, negative and NaN waits end on the next frame instead of going on at once or
// hanging.
TEST_F(RoutineTest, SecondsResumeOnTheExactFrameUnderFixedSteps) {
    struct Case {
        double seconds;
        std::uint64_t frame;
    };
    // Sums of 1/60 drift below the exact value; none of these may come a frame late.
    const Case cases[] = {{1.5, 90}, {1.0, 60}, {0.1, 6}, {kStep, 1}, {0.3, 18}, {10.0, 600},
                          {0, 1},    {-2, 1},   {std::nan(""), 1}};
    // Sized before the loop because every routine keeps a reference to its element; growing the
    // vector later would leave those dangling.
    std::vector<std::uint64_t> resumed(std::size(cases), 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Routines().Start(RecordFrameAfter(cases[i].seconds, loop, resumed[i]));
    }
    // One frame more than the longest wait of 10 s, which is 600 frames.
    Step(601);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(resumed[i], cases[i].frame) << cases[i].seconds << " s";
    }
}

// Started after frame 10, a wait of 90 frames must end on frame 100, so frame 99 still finds it
// waiting.
TEST_F(RoutineTest, WaitBegunMidRunCountsFromItsStart) {
    Step(10);
    std::uint64_t resumed = 0;
    Routines().Start(RecordFrameAfter(1.5, loop, resumed));
    Step(89);
    EXPECT_EQ(resumed, 0u);
    Step();
    EXPECT_EQ(resumed, 100u);
}

// At scale 0.5 one game second takes 120 frames, while the real-time second takes 60.
TEST_F(RoutineTest, ScaledAndRealtimeWaitsFollowTheirOwnTime) {
    std::uint64_t scaled = 0;
    std::uint64_t realtime = 0;
    loop.SetTimeScale(0.5);
    Routines().Start(RecordFrameAfter(1.0, loop, scaled));
    Routines().Start(RecordFrameAfterRealtime(1.0, loop, realtime));
    Step(120);
    EXPECT_EQ(realtime, 60u);
    EXPECT_EQ(scaled, 120u);

    // A paused game holds scaled waits and lets real-time ones go on.
    loop.SetTimeScale(0);
    // Both waits now begin after frame 120. The real-time one ends 30 frames later, on 150; the
    // scaled one stands still until frame 180, when the scale returns to 1, and ends on 210.
    scaled = realtime = 0;
    Routines().Start(RecordFrameAfter(0.5, loop, scaled));
    Routines().Start(RecordFrameAfterRealtime(0.5, loop, realtime));
    Step(60);
    EXPECT_EQ(scaled, 0u);
    EXPECT_EQ(realtime, 150u);
    loop.SetTimeScale(1);
    Step(30);
    EXPECT_EQ(scaled, 210u);
}

// Counts before it waits, so the call to Start already adds one. It has no end of its own and runs
// until it is stopped or its scheduler goes.
Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrameAndStartNeverRunsTwiceInAFrame) {
    int outer = 0;
    int inner = 0;
    auto starter = [&]() -> Routine {
        co_await NextFrame();
        // Started during the routine phase: runs to its first wait now, not again this frame.
        Routines().Start(CountFrames(inner));
        ++outer;
    };
    Routines().Start(starter());
    EXPECT_EQ(inner, 0);
    Step();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
    Step(3);
    // One count from Start in frame 1 and one for each of the three frames after it.
    EXPECT_EQ(inner, 4);
}

// The update phase comes before the routine phase of the same frame, so a wait begun there could
// be met at once. The rule is that such waits first resume in frame 2, while the end of frame 1 is
// still ahead and does count.
TEST(RoutineWaitRuleTest, WaitsBegunDuringUpdateCountFromThatFrame) {
    struct Case {
        const char* what;
        std::function<RoutineWaitAwaiter()> wait;
        std::uint64_t frame;  // begun in frame 1
        const char* phase;
    };
    const Case cases[] = {
        {"NextFrame", [] { return NextFrame(); }, 2, "routines"},
        {"Seconds(0)", [] { return Seconds(0); }, 2, "routines"},
        {"Seconds(one step)", [] { return Seconds(kStep); }, 2, "routines"},
        {"EndOfFrame", [] { return EndOfFrame(); }, 1, "end"},
    };
    for (const auto& c : cases) {
        ManualClock clock;
        FrameLoop loop(clock);
        std::string phase;
        std::uint64_t resumedAt = 0;
        std::string resumedIn;
        FrameLoop::Phases phases;
        // The label changes at input and at draw only. A routine resumed between update and draw
        // therefore reads "routines", and one resumed after the draw reads "end".
        phases.input = [&] { phase = "routines"; };
        phases.update = [&](double) {
            // Starts the routine in the first frame only; later frames would overwrite the result.
            if (loop.Time().frameCount != 1) return;
            loop.Routines().Start(MakeRoutine([&]() -> Routine {
                co_await c.wait();
                resumedAt = loop.Time().frameCount;
                resumedIn = phase;
            }));
        };
        phases.draw = [&] { phase = "end"; };
        loop.SetPhases(phases);
        for (int i = 0; i < 3; ++i) {
            clock.Advance(kStep);
            loop.RunFrame();
        }
        EXPECT_EQ(resumedAt, c.frame) << c.what;
        EXPECT_EQ(resumedIn, c.phase) << c.what;
    }
}

// When the condition stops the routine and then returns true, the stop wins and the code after the
// wait does not run.
TEST_F(RoutineTest, WaitConditionMayStopItsOwnRoutine) {
    RoutineId id = 0;
    int checks = 0;
    bool after = false;
    auto routine = [&]() -> Routine {
        co_await WaitUntil([&] {
            // The first check happens inside Start, before id has been assigned, so the stop has
            // to wait for the second check in frame 1.
            if (++checks == 1) return false;
            Routines().Stop(id);
            return true;
        });
        after = true;
    };
    id = Routines().Start(routine());
    Step(3);
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(after);
    EXPECT_EQ(Routines().Count(), 0u);
}

TEST_F(RoutineTest, WaitUntilIsCheckedEachFrame) {
    bool open = false;
    std::uint64_t passed = 0;
    bool immediate = false;
    auto waiter = [&]() -> Routine {
        co_await WaitUntil([&] { return open; });
        passed = Frame();
    };
    auto already = [&]() -> Routine {
        co_await WaitUntil([] { return true; });
        immediate = true;
    };
    Routines().Start(waiter());
    Routines().Start(already());
    // A condition that already holds does not suspend, so this routine finished within Start.
    EXPECT_TRUE(immediate);
    Step(5);
    EXPECT_EQ(passed, 0u);
    open = true;
    Step();
    // The flag was set after frame 5, so the check in frame 6 is the first to see it.
    EXPECT_EQ(passed, 6u);
}

Routine Child(int& destroyed, std::vector<std::string>& trace) {
    Guard guard(destroyed);
    trace.push_back("child start");
    co_await Seconds(1);
    trace.push_back("child end");
}

Routine Parent(int& destroyed, std::vector<std::string>& trace) {
    Guard guard(destroyed);
    trace.push_back("parent start");
    // Awaiting a routine starts it at once as a child. This routine goes on only when the child
    // has ended, and its own guard stays alive meanwhile.
    co_await Child(destroyed, trace);
    trace.push_back("parent after child");
    co_await Seconds(1);
    trace.push_back("parent end");
}

// The child ends on frame 60 and the parent goes on in that same frame, so its next second ends on
// frame 120. The id stands for the whole chain and stays running while a child is being waited
// for.
TEST_F(RoutineTest, AwaitedRoutineRunsAsAChild) {
    int destroyed = 0;
    std::vector<std::string> trace;
    const RoutineId id = Routines().Start(Parent(destroyed, trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
    Step(60);
    EXPECT_EQ(trace.back(), "parent after child");
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(Routines().IsRunning(id));
    Step(60);
    EXPECT_EQ(trace.back(), "parent end");
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(Routines().IsRunning(id));
    EXPECT_EQ(Routines().Count(), 0u);
}

// The owner tag was given for the parent only, yet the child it waits for goes with it. The other
// owner's routine keeps its own deadline on frame 120.
TEST_F(RoutineTest, StopByOwnerMidWaitDestroysTheWholeChain) {
    int destroyed = 0;
    std::vector<std::string> trace;
    int ownerA = 0;
    int ownerB = 0;
    std::uint64_t other = 0;
    const RoutineId stopped = Routines().Start(Parent(destroyed, trace), &ownerA);
    Routines().Start(RecordFrameAfter(2, loop, other), &ownerB);
    Step(30);
    Routines().StopOwnedBy(&ownerA);
    EXPECT_EQ(destroyed, 2);  // child's guard and parent's guard
    EXPECT_FALSE(Routines().IsRunning(stopped));
    EXPECT_EQ(Routines().Count(), 1u);
    Step(120);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
    EXPECT_EQ(other, 120u);
}

// A running coroutine cannot be destroyed under its own feet. Stop marks it at once, so IsRunning
// is false on the next line, and its locals are destroyed when it reaches its next wait.
TEST_F(RoutineTest, RoutineMayStopItself) {
    int destroyed = 0;
    bool after = false;
    RoutineId self = 0;
    auto routine = [&]() -> Routine {
        Guard guard(destroyed);
        co_await NextFrame();
        Routines().Stop(self);
        EXPECT_FALSE(Routines().IsRunning(self));
        co_await NextFrame();
        after = true;
    };
    self = Routines().Start(routine());
    Step();
    EXPECT_EQ(destroyed, 1);
    Step(3);
    EXPECT_FALSE(after);
    EXPECT_EQ(Routines().Count(), 0u);
}

// Routines resume in the order they were started: before, killer, after. In frame 1 the first
// victim has already resumed and waits again, and the second is stopped ahead of its turn.
TEST_F(RoutineTest, RoutineMayStopRoutinesBeforeAndAfterItInTheSamePhase) {
    int destroyed = 0;
    int resumed = 0;
    auto victim = [&]() -> Routine {
        Guard guard(destroyed);
        co_await NextFrame();
        ++resumed;
        co_await NextFrame();
        ++resumed;
    };
    const RoutineId before = Routines().Start(victim());
    // Declared ahead of the killer, which captures it by reference, and assigned after the killer
    // has started. That is early enough, because the killer reads it only in frame 1.
    RoutineId after = 0;
    auto killer = [&]() -> Routine {
        co_await NextFrame();
        Routines().Stop(before);
        Routines().Stop(after);
    };
    Routines().Start(killer());
    after = Routines().Start(victim());
    Step();
    // The earlier one had its turn this frame; the later one never resumed.
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(destroyed, 2);
    Step(2);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(Routines().Count(), 0u);
}

// Stopping calls back into the scheduler from the destructors of locals, so the scheduler must
// bear having its list changed in the middle of StopOwnedBy.
TEST_F(RoutineTest, DestructorsOfAStoppedRoutineMayStopAndStartRoutines) {
    struct StopOnDestroy {
        RoutineScheduler& routines;
        const int* owner;
        ~StopOnDestroy() {
            routines.StopOwnedBy(owner);
            // Started without an owner, so the stop by owner that is still under way does not
            // catch it.
            routines.Start([]() -> Routine { co_await NextFrame(); }());
        }
    };
    int owner = 0;
    auto routine = [&]() -> Routine {
        StopOnDestroy onDestroy{Routines(), &owner};
        co_await Seconds(5);
    };
    Routines().Start(routine(), &owner);
    Routines().Start(routine(), &owner);
    Routines().StopOwnedBy(&owner);
    EXPECT_EQ(Routines().Count(), 2u);  // the two started by the destructors
    Step();
    EXPECT_EQ(Routines().Count(), 0u);
}

// An exception that leaves a top-level routine is logged and ends that routine alone. One from a
// child is rethrown at the parent's co_await, and because it is caught there nothing is logged.
TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutineAndIsLogged) {
    LogCapture log;
    std::uint64_t other = 0;
    bool caught = false;
    auto failing = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("kaboom");
    };
    auto failingChild = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("child failed");
    };
    auto catching = [&]() -> Routine {
        try {
            co_await failingChild();
        } catch (const std::runtime_error&) {
            caught = true;
        }
    };
    const RoutineId id = Routines().Start(failing());
    Routines().Start(catching());
    Routines().Start(RecordFrameAfter(0.5, loop, other));
    Step(30);
    EXPECT_FALSE(Routines().IsRunning(id));
    EXPECT_TRUE(log.Contains("kaboom"));
    EXPECT_FALSE(log.Contains("child failed"));
    EXPECT_TRUE(caught);
    EXPECT_EQ(other, 30u);
}

// A callback API whose answer comes later from a worker, through the main-thread queue.
void FetchLater(MainThreadQueue& queue, int value, std::function<void(int)> done) {
    // Joining at once means that the answer is already in the queue on return, so the test does
    // not depend on thread timing. The callback itself still runs later, when the queue is
    // drained.
    std::thread([&queue, value, done = std::move(done)] { queue.Post([done, value] { done(value); }); }).join();
}

TEST_F(RoutineTest, AwaitResumesWhenTheCallbackArrivesThroughTheQueue) {
    int got = 0;
    std::uint64_t at = 0;
    auto routine = [&]() -> Routine {
        got = co_await Await<int>([&](auto done) { FetchLater(loop.Queue(), 42, done); });
        at = Frame();
    };
    Routines().Start(routine());
    EXPECT_EQ(got, 0);
    EXPECT_TRUE(loop.Queue().HasPending());
    Step();
    // Posted work runs before the routine phase of the same frame.
    EXPECT_EQ(got, 42);
    EXPECT_EQ(at, 1u);
}

// The callback runs before the routine has suspended. Await has to notice the answer it already
// holds, or the routine would wait for a call that has been and gone.
TEST_F(RoutineTest, AwaitGoesStraightOnWhenTheCallbackRunsAtOnce) {
    std::string got;
    auto routine = [&]() -> Routine { got = co_await Await<std::string>([](auto done) { done("now"); }); };
    Routines().Start(routine());
    EXPECT_EQ(got, "now");
    EXPECT_EQ(Routines().Count(), 0u);
}

// The saved callback outlives the routine it belongs to, so calling it must not reach into the
// destroyed coroutine. For a live routine the first answer, 1, is kept and the second is dropped.
TEST_F(RoutineTest, LateOrRepeatedCallbackIsIgnored) {
    std::function<void(int)> savedDone;
    int got = 0;
    int destroyed = 0;
    auto routine = [&]() -> Routine {
        Guard guard(destroyed);
        got = co_await Await<int>([&](auto done) { savedDone = done; });
    };
    const RoutineId stopped = Routines().Start(routine());
    Routines().Stop(stopped);
    EXPECT_EQ(destroyed, 1);
    savedDone(5);  // the routine is gone: nothing happens
    Step();
    EXPECT_EQ(got, 0);

    Routines().Start(routine());
    savedDone(1);
    savedDone(2);
    Step();
    EXPECT_EQ(got, 1);
}

// Without this rule the second wait would be met in the frame that began it and the result would
// be 1, 1.
TEST_F(RoutineTest, EndOfFrameWaitBegunAtTheEndOfAFrameWaitsForTheNext) {
    std::vector<std::uint64_t> ends;
    auto routine = [&]() -> Routine {
        co_await EndOfFrame();
        ends.push_back(Frame());
        co_await EndOfFrame();
        ends.push_back(Frame());
    };
    Routines().Start(routine());
    Step(3);
    EXPECT_EQ(ends, (std::vector<std::uint64_t>{1, 2}));
}

// Id 0 stands for no routine, as it does for the wait helpers when there is no loop.
TEST_F(RoutineTest, StartingAnEmptyRoutineIsRefused) {
    LogCapture log;
    EXPECT_EQ(Routines().Start(Routine{}), 0u);
    EXPECT_TRUE(log.Contains("routine"));
}

// Neither routine ever resumes; the end of the scope destroys the loop, and the locals of both
// must be destroyed with it.
TEST_F(RoutineTest, SchedulerTeardownDestroysWaitingRoutines) {
    int destroyed = 0;
    {
        ManualClock otherClock;
        FrameLoop other(otherClock);
        auto routine = [&]() -> Routine {
            Guard guard(destroyed);
            co_await Seconds(100);
        };
        other.Routines().Start(routine());
        other.Routines().Start(routine());
    }
    EXPECT_EQ(destroyed, 2);
}

}  // namespace
}  // namespace engine::testing
