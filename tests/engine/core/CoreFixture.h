#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace engine::testing {

inline constexpr double kStep = 1.0 / 60.0;

// A tween spec without designated initializers, which warn about every field left out.
inline TweenSpec MakeTween(double duration, std::function<void(float)> apply = {},
                           std::function<void()> onComplete = {}, const void* owner = nullptr) {
    TweenSpec spec;
    spec.duration = duration;
    spec.apply = std::move(apply);
    spec.onComplete = std::move(onComplete);
    spec.owner = owner;
    return spec;
}

// A loop on a manual clock stepped 1/60 s per frame, as tests and headless runs drive it.
class LoopFixture : public ::testing::Test {
protected:
    LoopFixture() : loop(clock) { loop.MakeCurrent(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(kStep);
            loop.RunFrame();
        }
    }
    std::uint64_t Frame() const { return loop.Time().frameCount; }
    RoutineScheduler& Routines() { return loop.Routines(); }

    ManualClock clock;
    FrameLoop loop;
};

}  // namespace engine::testing
