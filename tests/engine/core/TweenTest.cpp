/*
 * Checks the easing curves, the tweens that run them frame by frame, and the paths that turn a
 * progress value into a point. A tween is described by a spec, started on the loop and given eased
 * progress once per frame, after the update and before the draw, until it completes or is killed.
 * Easing and path tests call the functions directly; the tween tests step the loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Tween.h"
#include "tests/engine/core/CoreFixture.h"

namespace engine::testing {
namespace {

// The half values follow from the formulas: OutCubic gives 1 - 0.5^3 = 0.875. OutBack is above 1
// on its way, so users of an eased value must not take it to stay between 0 and 1.
TEST(EaseTest, EndpointsAndMidpointOfEveryEase) {
    struct Case {
        Ease ease;
        float half;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},   {Ease::InOutQuad, 0.5f}, {Ease::SmoothStep, 0.5f}, {Ease::SmootherStep, 0.5f},
        {Ease::OutQuad, 0.75f}, {Ease::OutCubic, 0.875f}, {Ease::InQuad, 0.25f},
        // 1 + 2.70158 (-1/8) + 1.70158 (1/4)
        {Ease::OutBack, 1.0876975f},
    };
    for (const auto& c : cases) {
        const int id = static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0), 0) << id;
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 0.5f), c.half) << id;
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 1), 1) << id;
        // Out of range and NaN clamp to the ends.
        EXPECT_FLOAT_EQ(Evaluate(c.ease, -3), 0) << id;
        EXPECT_FLOAT_EQ(Evaluate(c.ease, 7), 1) << id;
        EXPECT_FLOAT_EQ(Evaluate(c.ease, std::nanf("")), 0) << id;
    }
}

TEST(EaseTest, CurvesMatchTheirFormulas) {
    // Adding 0.05 in float drifts, so the limit lies a little above 1 to let the last step in, and
    // the clamp below brings it back to 1.
    for (float t = 0; t <= 1.0001f; t += 0.05f) {
        const float u = std::min(t, 1.0f);
        EXPECT_FLOAT_EQ(Evaluate(Ease::SmoothStep, u), 3 * u * u - 2 * u * u * u) << u;
        const double smoother = 6 * std::pow(u, 5) - 15 * std::pow(u, 4) + 10 * std::pow(u, 3);
        EXPECT_NEAR(Evaluate(Ease::SmootherStep, u), smoother, 1e-6) << u;
        // Two parabolas that meet at 0.5, where both give 0.5.
        const float inOut = u < 0.5f ? 2 * u * u : 1 - std::pow(-2 * u + 2, 2.0f) / 2;
        EXPECT_NEAR(Evaluate(Ease::InOutQuad, u), inOut, 1e-6) << u;
    }
}

class TweenTest : public LoopFixture {};

TEST_F(TweenTest, AppliesEasedProgressEachFrameThenCompletesOnce) {
    std::vector<float> applied;
    int completed = 0;
    float lastAtComplete = -1;
    TweenSpec spec = MakeTween(0.1, [&](float v) { applied.push_back(v); }, [&] {
        ++completed;
        lastAtComplete = applied.back();
    });
    spec.ease = Ease::InQuad;
    const TweenId id = loop.Tweens().Start(spec);
    EXPECT_TRUE(loop.Tweens().IsRunning(id));
    // Four frames more than the tween needs, to show that neither callback is called again after
    // completion.
    Step(10);
    // Started between frames: progress is one step at the first frame; 0.1 s = 6 frames exactly.
    ASSERT_EQ(applied.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) {
        // Progress at frame n is n/6, squared by the InQuad ease: 1/36, 4/36, 9/36 and so on.
        const float t = static_cast<float>(i + 1) / 6;
        EXPECT_NEAR(applied[i], t * t, 1e-5) << i;
    }
    // The last value is exactly 1 and not merely close, and it is applied before onComplete, so
    // the completion callback sees the final state.
    EXPECT_EQ(applied.back(), 1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(lastAtComplete, 1.0f);
    EXPECT_FALSE(loop.Tweens().IsRunning(id));
    EXPECT_EQ(loop.Tweens().Count(), 0u);
}

// A tween begun in the update applies 0 in that same frame, not a first step, so the draw shows
// its start instead of a frame without it.
TEST_F(TweenTest, TweenStartedDuringUpdateAppliesItsStartBeforeTheDraw) {
    std::vector<float> applied;
    FrameLoop::Phases phases;
    phases.update = [&](double) {
        if (Frame() == 1) loop.Tweens().Start(MakeTween(1, [&](float v) { applied.push_back(v); }));
    };
    loop.SetPhases(phases);
    Step();
    EXPECT_EQ(applied, (std::vector<float>{0.0f}));
}

// 15 of 60 frames make a progress of 0.25. A plain kill leaves the value there; a completing kill
// applies 1 and calls onComplete once.
TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
    struct Case {
        bool complete;
        float last;
        int completions;
    };
    for (const Case c : {Case{false, 0.25f, 0}, Case{true, 1.0f, 1}}) {
        float last = -1;
        int completions = 0;
        const TweenId id = loop.Tweens().Start(MakeTween(1, [&](float v) { last = v; }, [&] { ++completions; }));
        Step(15);
        loop.Tweens().Kill(id, c.complete);
        // Runs past the tween's natural end, to show that a killed tween applies and completes
        // nothing more.
        Step(60);
        EXPECT_NEAR(last, c.last, 1e-5) << c.complete;
        EXPECT_EQ(completions, c.completions) << c.complete;
        EXPECT_FALSE(loop.Tweens().IsRunning(id));
    }
}

// The owner is compared by address only. Both tweens are killed before their first frame, so
// neither is applied; the one left has no callbacks, which is allowed.
TEST_F(TweenTest, KillOwnedByLeavesOtherOwnersRunning) {
    int mine = 0;
    int other = 0;
    int applied = 0;
    loop.Tweens().Start(MakeTween(1, [&](float) { ++applied; }, {}, &mine));
    loop.Tweens().Start(MakeTween(1, [&](float) { ++applied; }, {}, &mine));
    const TweenId kept = loop.Tweens().Start(MakeTween(1, {}, {}, &other));
    loop.Tweens().KillOwnedBy(&mine);
    Step();
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(loop.Tweens().Count(), 1u);
    EXPECT_TRUE(loop.Tweens().IsRunning(kept));
}

// With the scale at 0, only the real-time tween moves. Its delay of 0.5 s covers 29 frames without
// a call; frame 30 applies 0 and frame 60 applies 1.
TEST_F(TweenTest, DelayRealtimeAndZeroDuration) {
    std::vector<float> delayed;
    float paused = -1;
    float instant = -1;
    bool instantDone = false;
    loop.SetTimeScale(0);
    TweenSpec delayedSpec = MakeTween(0.5, [&](float v) { delayed.push_back(v); });
    delayedSpec.delay = 0.5;
    delayedSpec.realtime = true;
    loop.Tweens().Start(delayedSpec);
    loop.Tweens().Start(MakeTween(0.5, [&](float v) { paused = v; }));
    // A tween of zero length goes straight to 1 and completes in its first frame, even while game
    // time is paused.
    loop.Tweens().Start(MakeTween(0, [&](float v) { instant = v; }, [&] { instantDone = true; }));
    Step();
    EXPECT_EQ(instant, 1.0f);
    EXPECT_TRUE(instantDone);
    Step(28);
    EXPECT_TRUE(delayed.empty());  // still in its delay
    Step();
    ASSERT_EQ(delayed.size(), 1u);
    EXPECT_NEAR(delayed[0], 0, 1e-5);
    Step(30);
    EXPECT_EQ(delayed.back(), 1.0f);
    EXPECT_EQ(paused, 0.0f);  // game time stands still
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    std::vector<int> order;
    // Declared before Start so that the callback can capture it; the first apply comes in a later
    // frame, when the id is already set.
    TweenId self = 0;
    self = loop.Tweens().Start(MakeTween(1, [&](float) {
        order.push_back(1);
        loop.Tweens().Kill(self);
    }));
    loop.Tweens().Start(MakeTween(0, {}, [&] {
        order.push_back(2);
        // The next step of a chain starts applying in the next frame.
        loop.Tweens().Start(MakeTween(0, [&](float) { order.push_back(3); }));
    }));
    Step();
    // The tween killed from its own callback is not applied again, and the one started by
    // onComplete waits for frame 2 even though its length is zero. A chain thus moves on by one
    // link per frame at most.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(loop.Tweens().Count(), 0u);
}

// The failing tween is logged and removed after its first call, while its neighbour is applied in
// both frames.
TEST_F(TweenTest, ThrowingCallbackEndsOnlyItsTween) {
    LogCapture log;
    int other = 0;
    loop.Tweens().Start(MakeTween(1, [](float) { throw std::runtime_error("bad apply"); }));
    loop.Tweens().Start(MakeTween(1, [&](float) { ++other; }));
    Step(2);
    EXPECT_TRUE(log.Contains("bad apply"));
    EXPECT_EQ(other, 2);
    EXPECT_EQ(loop.Tweens().Count(), 1u);
}

// Compares each axis on its own with a tolerance of 0.001 and prints the label of the case that
// failed.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// Progress is a share of the length, not of the number of points: 0.625 of 40 is 25, which lies 15
// down the second leg. Values outside 0 to 1 stop at the ends.
TEST(PathTest, LinearPathIsWalkedByArcLength) {
    // 10 across, then 30 down: a quarter of the length is the corner.
    const Path path({{0, 0}, {10, 0}, {10, 30}});
    EXPECT_FLOAT_EQ(path.Length(), 40);
    ExpectNear(path.At(0), {0, 0}, "start");
    ExpectNear(path.At(0.125f), {5, 0}, "first leg");
    ExpectNear(path.At(0.25f), {10, 0}, "corner");
    ExpectNear(path.At(0.625f), {10, 15}, "second leg");
    ExpectNear(path.At(1), {10, 30}, "end");
    ExpectNear(path.At(2), {10, 30}, "past the end");
    ExpectNear(path.At(-1), {0, 0}, "before the start");
}

TEST(PathTest, RepeatedPointsAndDegeneratePaths) {
    // The doubled point makes a segment of no length, which must not lead to a division by zero.
    // The total is 8, so 0.75 falls at 6.
    const Path repeated({{0, 0}, {4, 0}, {4, 0}, {8, 0}});
    ExpectNear(repeated.At(0.5f), {4, 0}, "repeated middle");
    ExpectNear(repeated.At(0.75f), {6, 0}, "after the repeat");
    ExpectNear(Path({{3, 4}}).At(0.5f), {3, 4}, "one point");
    // Points that all coincide give a total length of zero and the path stays on that point; an
    // empty path gives the origin.
    ExpectNear(Path({{3, 4}, {3, 4}}).At(0.5f), {3, 4}, "no length");
    ExpectNear(Path().At(0.5f), {0, 0}, "empty");
    ExpectNear(Path({{1, 1}, {2, 2}}, PathKind::CatmullRom).At(0.5f), {1.5f, 1.5f}, "two-point curve is a line");
}

TEST(PathTest, CatmullRomPassesThroughEveryPointAtEvenSpeed) {
    const Path curve({{0, 0}, {10, 10}, {20, 0}}, PathKind::CatmullRom);
    ExpectNear(curve.At(0), {0, 0}, "start");
    ExpectNear(curve.At(0.5f), {10, 10}, "symmetric middle point");
    ExpectNear(curve.At(1), {20, 0}, "end");
    // A curve through the three points cannot be shorter than the two straight chords between
    // them, 2 * 14.14 = 28.28.
    EXPECT_GT(curve.Length(), 2 * std::hypot(10.0f, 10.0f) - 1e-3);
    // Equal steps of t cover equal distances along the curve.
    const int steps = 20;
    const float expected = curve.Length() / steps;
    for (int i = 0; i < steps; ++i) {
        const Vec2 a = curve.At(static_cast<float>(i) / steps);
        const Vec2 b = curve.At(static_cast<float>(i + 1) / steps);
        // This measures the chord, which is slightly shorter than the arc where the path bends, so
        // 2 percent is allowed.
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), expected, expected * 0.02) << i;
    }
}

}  // namespace
}  // namespace engine::testing
