// The cost of one frame of the loop itself, with the load a busy screen puts on it: many routines
// waiting on timers and a few hundred tweens running.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"

namespace {

using engine::FrameLoop;
using engine::Routine;

// Waits again and again, as a countdown or a blinking hint does; some come due each frame.
Routine Repeating(double interval, long& fired) {
    for (;;) {
        co_await engine::Seconds(interval);
        ++fired;
    }
}

void RunFrames(benchmark::State& state, bool timersFire) {
    engine::ManualClock clock;
    FrameLoop loop(clock);
    engine::Random random(1);
    long fired = 0;
    const auto routines = state.range(0);
    const auto tweens = state.range(1);
    for (long i = 0; i < routines; ++i) {
        // Between 0.5 and 2 s, or beyond the run, so that none ever fires.
        const double interval = timersFire ? random.Range(0.5f, 2.0f) : 1e9;
        loop.Routines().Start(Repeating(interval, fired));
    }
    std::vector<float> values(static_cast<std::size_t>(tweens));
    for (long i = 0; i < tweens; ++i) {
        engine::TweenSpec spec;
        spec.duration = 1e9;  // still running when the benchmark ends
        spec.ease = engine::Ease::OutQuad;
        spec.apply = [&values, i](float v) { values[static_cast<std::size_t>(i)] = v; };
        loop.Tweens().Start(spec);
    }
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        loop.RunFrame();
    }
    benchmark::DoNotOptimize(values.data());
    state.counters["resumes_per_frame"] =
        benchmark::Counter(static_cast<double>(fired) / static_cast<double>(state.iterations()));
}

void BM_RunFrameTimersFiring(benchmark::State& state) { RunFrames(state, true); }
void BM_RunFrameTimersWaiting(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_RunFrameTimersFiring)->Args({1000, 200})->Args({0, 0});
BENCHMARK(BM_RunFrameTimersWaiting)->Args({1000, 200})->Args({1000, 0})->Args({0, 200});

}  // namespace
