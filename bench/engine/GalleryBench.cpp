// Per-frame CPU of the gallery while its 1,000-row list scrolls: update, routines, tweens, layout
// and the draw list, as a window would run them (the renderer's own work is measured apart).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/app/Application.h"
#include "engine/gallery/Gallery.h"
#include "engine/scene/Node.h"

namespace {

void BM_GalleryFrameWhileListScrolls(benchmark::State& state) {
    engine::ApplicationOptions options;
    options.headless = true;
    options.seed = 1;
    engine::Application app(options);
    if (!app.Initialize()) {
        state.SkipWithError("no renderer");
        return;
    }
    app.Scenes().Register(0, [&app](engine::Node& root) { engine::BuildGallery(app, root); });
    app.Scenes().Load(0);
    app.Advance(0.1);
    engine::World& world = app.GetWorld();
    engine::Node* list = world.Find("Gallery/Scroll/Content/List/Body/Rows");
    if (list == nullptr) {
        state.SkipWithError("no list in the gallery");
        return;
    }
    // Bring the list into view, then keep a finger dragging it up and down.
    engine::DrawList drawList;
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        const engine::Vec2 center = list->WorldBounds().Center();
        if (frame % 120 == 0) world.PointerDown(0, center);
        const float direction = (frame / 120) % 2 == 0 ? -1.0f : 1.0f;
        world.PointerMove(0, {center.x, center.y + direction * static_cast<float>(frame % 120) * 12});
        if (frame % 120 == 119) world.PointerUp(0, center);
        const auto start = std::chrono::steady_clock::now();
        app.Advance(engine::Application::kFixedStep);
        drawList.Clear();
        world.Draw(drawList);
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(drawList.Commands().data());
        ++frame;
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["p50_us"] = frames[frames.size() / 2];
        state.counters["p99_us"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        state.counters["draw_commands"] = static_cast<double>(drawList.Commands().size());
    }
}
BENCHMARK(BM_GalleryFrameWhileListScrolls)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
