#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/app/Application.h"

namespace engine {
class Node;
}

namespace bench {

// The frame cost of one screen as a player meets it: a headless run of the real application on
// fixed 1/60 s frames, each timed over update, routines, tweens and layout (one Advance) plus
// building the draw list, which is what a frame costs the CPU before the renderer draws. Reports
// p50 and p99 in microseconds and the draw commands of the last frame.
//
//     bench::ScreenFrameBench screen({.build = [](engine::Node& root) { BuildLevelMap(root); }});
//     if (!screen.Ready(state)) return;
//     screen.Measure(state, [&](int frame) { /* drag, tap, start flights... */ });
class ScreenFrameBench {
public:
    struct Options {
        // Builds the screen under the scene root.
        std::function<void(engine::Node& root)> build;
        engine::Vec2 screenSize{1080, 1920};
        double warmUpSeconds = 0.2;
        std::uint64_t seed = 1;
    };

    explicit ScreenFrameBench(Options options);
    ~ScreenFrameBench();

    // False, with the benchmark skipped and the reason given, when the screen could not start.
    bool Ready(benchmark::State& state) const;
    engine::Application& App() { return *app; }
    // A node of the screen, or null with the benchmark failed: a benchmark of missing work fails.
    engine::Node* Require(benchmark::State& state, const std::string& path);

    // One timed frame per iteration; `beforeFrame` runs first, untimed (input, new work).
    void Measure(benchmark::State& state, const std::function<void(int frame)>& beforeFrame = {});

private:
    std::unique_ptr<engine::Application> app;
    std::string failure;
};

}  // namespace bench
