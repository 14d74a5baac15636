// Compares a headless frame with a committed picture. After a deliberate change to how
// frames look, regenerate the picture with:
//   BREVANTA_WRITE_EXPECTED=1 build/<dir>/tests/engine/render/engine_render_tests --gtest_filter='ExpectedPicture.*'
// and look at tests/engine/render/expected/scene.png before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

const std::filesystem::path kExpected = std::filesystem::path(BREVANTA_EXPECTED_DIR) / "scene.png";
// Applied to each channel in the comparison and repeated in the failure message, so both stay in
// step.
constexpr int kTolerance = 6;            // per channel, out of 255
// The frame has 38400 pixels, so this lets about one in a thousand differ; a small misplaced shape
// can hide below it.
constexpr std::size_t kAllowedMismatches = 40;  // of 160×240 pixels: rounding at rotated edges

// A small screen: a gradient background picture, a panel with a clipped list,
// a half-transparent overlay and rotated pieces.
DrawList Scene(Renderer& renderer) {
    // The textures are created on the renderer passed in and the list carries their handles, so
    // the list must be drawn by that same renderer.
    Bitmap gradient(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = gradient.Data() + (y * 32 + x) * 4;
            // The largest value is 31 * 8 = 248, so the ramp never wraps round within a byte.
            p[0] = static_cast<std::uint8_t>(x * 8);
            p[1] = static_cast<std::uint8_t>(y * 8);
            p[2] = 160;
            p[3] = 255;
        }
    Bitmap ring(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int dx = 2 * x - 15;
            const int dy = 2 * y - 15;
            // Squared distance from the picture's centre in half-pixel units: the centre lies at
            // 7.5, and doubling the coordinates keeps the sum in whole numbers. At y = 7, x = 0
            // gives 225 + 1 = 226 and is transparent, x = 1 gives 170 and is opaque, x = 7 gives 2
            // and falls in the hole.
            const int d = dx * dx + dy * dy;
            std::uint8_t* p = ring.Data() + (y * 16 + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = d < 225 && d > 100 ? 255 : 0;
        }
    const TextureHandle background = renderer.CreateTexture(gradient);
    const TextureHandle icon = renderer.CreateTexture(ring);

    DrawList list;
    list.DrawTexture(background, {0, 0, 32, 32}, {0, 0, 160, 240}, Color::White());
    list.FillRect({10, 20, 140, 120}, Color::Hex(0x1E2A44));
    list.PushClip({10, 30, 140, 100});
    // The clip covers y 30 to 130. Row 0 starts at 24 and loses its top, row 4 ends exactly at
    // 130, and row 5 starts at 134, so it must not show at all.
    for (int row = 0; row < 6; ++row) {
        list.FillRect({16, 24.0f + row * 22, 128, 18}, Color::Hex(0xF2C14E).WithAlpha(0.85f));
        list.DrawTexture(icon, {0, 0, 16, 16}, {20, 25.0f + row * 22, 16, 16}, Color::Hex(0x2E86AB));
    }
    list.PopClip();
    list.FillRect({0, 150, 160, 90}, Color::Black().WithAlpha(0.4f));
    list.FillRect({40, 170, 80, 20}, Color::Hex(0xE63946), 30);
    list.DrawTexture(icon, {0, 0, 16, 16}, {120, 200, 32, 32}, Color::White(), 45);
    return list;
}

TEST(ExpectedPicture, HeadlessFrameMatchesTheCommittedPicture) {
    auto renderer = Renderer::CreateHeadless(160, 240);
    ASSERT_NE(renderer, nullptr);
    renderer->Draw(Scene(*renderer), Color::Hex(0x101010));
    const auto frame = renderer->CaptureFrame();
    ASSERT_TRUE(frame.has_value());

    // Only the variable's presence counts: setting it to 0 rewrites the picture too.
    if (std::getenv("BREVANTA_WRITE_EXPECTED")) {
        ASSERT_TRUE(frame->SavePng(kExpected));
        // Skipping keeps a run that only wrote the picture from being reported as a passed
        // comparison.
        GTEST_SKIP() << "wrote " << kExpected;
    }
    const auto expected = Bitmap::Load(kExpected);
    ASSERT_TRUE(expected.has_value()) << "missing " << kExpected;
    const std::size_t mismatches = frame->MismatchCount(*expected, kTolerance);
    if (mismatches > kAllowedMismatches) {
        const auto actual = std::filesystem::temp_directory_path() / "brevanta_scene_actual.png";
        frame->SavePng(actual);
        ADD_FAILURE() << mismatches << " pixels differ by more than " << kTolerance << " from " << kExpected
                      << "; this frame is at " << actual;
    }
    RecordProperty("mismatches", static_cast<int>(mismatches));
}

}  // namespace
}  // namespace engine
