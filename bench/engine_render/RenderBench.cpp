// Headless drawing and text layout costs on a 1080×1920 frame.
//   build/<dir>/bin/engine_render_bench
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"

namespace {

using namespace engine;

// The same two numbers set the renderer's size, the rectangle the background fills and the first
// case of DrawTypicalFrame, so changing them keeps that case at 1:1.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Red follows x and green follows y. With translucentEdge, a border four pixels wide gets alpha
// 96, so tiles and icons have pixels to blend; the background passes false and stays opaque.
Bitmap Pattern(int w, int h, bool translucentEdge) {
    Bitmap image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.Data() + (static_cast<std::size_t>(y) * w + x) * 4;
            // Dividing by w keeps the result below 255, so it fits a byte: for w = 256 the last
            // column gives 255 * 255 / 256 = 254.
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = 128;
            const bool edge = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            p[3] = translucentEdge && edge ? 96 : 255;
        }
    return image;
}

// A screen as the game draws one: a background picture, a grid of tiles with icons, and labels.
struct TypicalScreen {
    // Members are built in this order and destroyed in reverse. The text engine is constructed
    // from *renderer, so renderer has to stay declared above it.
    std::unique_ptr<Renderer> renderer = Renderer::CreateHeadless(kWidth, kHeight);
    TextEngine text{*renderer};
    DrawList list;

    explicit TypicalScreen(int backgroundWidth, int backgroundHeight) {
        const TextureHandle background = renderer->CreateTexture(Pattern(backgroundWidth, backgroundHeight, false));
        const TextureHandle tile = renderer->CreateTexture(Pattern(256, 256, true));
        const TextureHandle icon = renderer->CreateTexture(Pattern(96, 96, true));
        list.DrawTexture(background, {0, 0, static_cast<float>(backgroundWidth), static_cast<float>(backgroundHeight)},
                         {0, 0, kWidth, kHeight}, Color::White());
        // Three columns and ten rows: i = 29 lands at x = 720, y = 1640, and its tile ends at
        // 1020, 1780, inside the frame.
        for (int i = 0; i < 30; ++i) {
            const float x = 60.0f + static_cast<float>(i % 3) * 330;
            const float y = 200.0f + static_cast<float>(i / 3) * 160;
            list.DrawTexture(tile, {0, 0, 256, 256}, {x, y, 300, 140}, Color::White());  // scaled
            list.DrawTexture(icon, {0, 0, 96, 96}, {x + 10, y + 22, 96, 96}, Color::White());  // 1:1
        }
        TextStyle style;
        style.fontSize = 40;
        for (int i = 0; i < 40; ++i) {
            const std::string label = "LEVEL " + std::to_string(i + 1) + " - PLAYER";
            const float x = 60.0f + static_cast<float>(i % 3) * 330;
            const float y = 200.0f + static_cast<float>(i / 3) * 125;
            // Layout runs here, once per label, while the list is recorded. The timed loop replays
            // the finished list, so it holds no layout cost.
            const TextLayout layout = text.Layout(label, style, {300, 60});
            text.Append(list, layout, {x, y}, Color::Hex(0xFFFFFF));
        }
    }
};

void DrawTypicalFrame(benchmark::State& state) {
    TypicalScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) screen.renderer->Draw(screen.list, Color::Black());
    state.counters["commands"] = static_cast<double>(screen.list.Commands().size());
}
// Background at the frame's size (drawn 1:1) and at two thirds of it (scaled up).
BENCHMARK(DrawTypicalFrame)->Args({kWidth, kHeight})->Args({720, 1280})->Unit(benchmark::kMillisecond);

void Layout40Characters(benchmark::State& state) {
    // Nothing is drawn in this benchmark; the renderer is there because TextEngine needs one, so a
    // tiny frame will do.
    auto renderer = Renderer::CreateHeadless(64, 64);
    TextEngine text(*renderer);
    const std::string label = "CHOOSE THE NAME YOU WANT OTHERS TO SEE!!";  // 40 characters
    TextStyle style;
    style.fontSize = 48;
    style.autoSize = state.range(0) != 0;
    text.Layout(label, style, {900, 200});  // warm the atlas
    for (auto _ : state) benchmark::DoNotOptimize(text.Layout(label, style, {900, 200}));
}
BENCHMARK(Layout40Characters)->Arg(0)->Arg(1)->ArgName("auto_size")->Unit(benchmark::kMicrosecond);

}  // namespace
