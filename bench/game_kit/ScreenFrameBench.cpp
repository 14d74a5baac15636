/*
 * Runs one scene of a headless application and times its frames one at a time. The constructor
 * registers the scene, loads it and advances it through the warm-up, or keeps a failure text when
 * the application does not initialize. Callers therefore ask Ready first, look up nodes with
 * Require, and then call Measure, which advances that same application and writes its counters
 * into the benchmark state.
 */
#include "bench/game_kit/ScreenFrameBench.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace bench {

ScreenFrameBench::ScreenFrameBench(Options options) {
    engine::ApplicationOptions appOptions;
    appOptions.headless = true;
    appOptions.seed = options.seed;
    appOptions.headlessSize = options.screenSize;
    app = std::make_unique<engine::Application>(appOptions);
    if (!app->Initialize()) {
        failure = "no renderer";
        return;
    }
    // The scene keeps its own copy of the build function, because options is gone once the
    // constructor returns.
    app->Scenes().Register(0, [build = options.build](engine::Node& root) {
        if (build) build(root);
    });
    app->Scenes().Load(0);
    app->Advance(options.warmUpSeconds);
}

ScreenFrameBench::~ScreenFrameBench() = default;

bool ScreenFrameBench::Ready(benchmark::State& state) const {
    if (failure.empty()) return true;
    state.SkipWithError(failure.c_str());
    return false;
}

engine::Node* ScreenFrameBench::Require(benchmark::State& state, const std::string& path) {
    engine::Node* node = app->GetWorld().Find(path);
    if (node == nullptr) state.SkipWithError(("the screen has no " + path).c_str());
    return node;
}

void ScreenFrameBench::Measure(benchmark::State& state, const std::function<void(int frame)>& beforeFrame) {
    engine::World& world = app->GetWorld();
    engine::DrawList drawList;
    std::vector<double> micros;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (beforeFrame) beforeFrame(frame);
        state.ResumeTiming();
        // This clock starts after ResumeTiming, so neither beforeFrame nor the pausing itself gets
        // into the percentiles.
        const auto start = std::chrono::steady_clock::now();
        app->Advance(engine::Application::kFixedStep);
        drawList.Clear();
        world.Draw(drawList);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(drawList.Commands().data());
        ++frame;
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // After the sort, 2400 frames give p50 at index 1200 and p99 at index 2376.
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["draw_commands"] = static_cast<double>(drawList.Commands().size());
}

}  // namespace bench
