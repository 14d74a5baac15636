// The main-thread work of a house ad becoming ready, which a player meets as one longer frame
// while the game preloads the next video: the clip's sprite sheet decoded from the bytes the
// server sent, then made a texture, for each clip the game ships.
//   build/<dir>/bin/house_ad_clip_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/platform/Files.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"

namespace {

std::string ReadClip(const char* name) {
    return engine::files::ReadAll(std::filesystem::path(BREVANTA_CONTENT_DIR) / "Ads" / name).value_or("");
}

void BM_ClipDecodeAndUpload(benchmark::State& state, const char* name) {
    const std::string bytes = ReadClip(name);
    auto renderer = engine::Renderer::CreateHeadless(1080, 1920);
    if (bytes.empty() || !renderer) {
        state.SkipWithError("no clip or no renderer: build the content first");
        return;
    }
    for (auto _ : state) {
        auto bitmap = engine::Bitmap::LoadFromMemory(bytes.data(), bytes.size());
        if (!bitmap) {
            state.SkipWithError("the clip does not decode");
            return;
        }
        const engine::TextureHandle texture = renderer->CreateTexture(*bitmap);
        if (texture == 0) {
            state.SkipWithError("the clip cannot become a texture");
            return;
        }
        renderer->DestroyTexture(texture);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

BENCHMARK_CAPTURE(BM_ClipDecodeAndUpload, goal, "brevanta_ad_goal.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ClipDecodeAndUpload, tiles, "brevanta_ad_tiles.png")->Unit(benchmark::kMillisecond);

}  // namespace
