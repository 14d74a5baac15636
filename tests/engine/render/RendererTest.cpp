/*
 * Draws small lists on a renderer, captures the frame and compares chosen pixels with exact
 * colours. Most tests use a fixture that makes a new 64 by 64 headless renderer each time, so
 * texture handles and clips do not carry over between tests. The usual path is to create textures,
 * fill a DrawList, pass it to Render and hand the resulting bitmap to ExpectProbes. Tests of
 * rejected input install a LogCapture before the faulty call, since it sees only messages logged
 * while it is alive.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace engine {
namespace {

using Rgba = std::array<int, 4>;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

class HeadlessRenderer : public ::testing::Test {
protected:
    // A fatal assertion here makes googletest skip the test body, so the tests can use the
    // renderer without checking it.
    void SetUp() override {
        renderer = Renderer::CreateHeadless(64, 64);
        ASSERT_NE(renderer, nullptr);
    }

    // Draws the list on black and returns the frame.
    Bitmap Render(const DrawList& list, Color background = Color::Black()) {
        renderer->Draw(list, background);
        auto frame = renderer->CaptureFrame();
        // This has to be the non-fatal form, because fatal assertions work only in functions that
        // return void.
        EXPECT_TRUE(frame.has_value());
        return frame ? *frame : Bitmap();
    }

    // The colour is four bytes per pixel in red, green, blue, alpha order, each 0 to 255, unlike
    // the 0 to 1 range of Color.
    TextureHandle SolidTexture(int w, int h, Rgba color) {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < w * h; ++i)
            for (int c : color) pixels.push_back(static_cast<std::uint8_t>(c));
        return renderer->CreateTexture(w, h, pixels.data());
    }

    std::unique_ptr<Renderer> renderer;
};

struct Probe {
    int x;
    int y;
    Rgba expected;
};

// Compares all four channels, alpha included, and reports each failing channel separately. The
// tolerance is in steps out of 255.
void ExpectProbes(const Bitmap& frame, std::initializer_list<Probe> probes, int tolerance = 1) {
    for (const auto& p : probes) {
        const auto* px = frame.At(p.x, p.y);
        const Rgba actual{px[0], px[1], px[2], px[3]};
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual[c], p.expected[c], tolerance)
                << "pixel " << p.x << "," << p.y << " channel " << c;
    }
}

// The byte forms of the colours as read back from a frame; alpha is 255 because the frame is
// opaque.
const Rgba kBlackPx{0, 0, 0, 255};
const Rgba kRedPx{255, 0, 0, 255};
const Rgba kGreenPx{0, 255, 0, 255};
const Rgba kBluePx{0, 0, 255, 255};
const Rgba kWhitePx{255, 255, 255, 255};

// A rectangle covers its start but not its end: x 10 with width 20 fills pixels 10 to 29. The
// probes sit on both sides of these edges, so a shift by one pixel fails, and at x = 30 the green
// one must begin without a gap or overlap.
TEST_F(HeadlessRenderer, FillsRectanglesWithEdgesWhereTheyBelong) {
    DrawList list;
    list.FillRect({10, 10, 20, 20}, kRed);
    list.FillRect({30, 10, 10, 10}, kGreen);  // touches the red one at x = 30
    const Bitmap frame = Render(list, kBlue);
    EXPECT_EQ(frame.Width(), 64);
    ExpectProbes(frame, {{10, 10, kRedPx},
                         {29, 29, kRedPx},
                         {9, 10, kBluePx},
                         {10, 30, kBluePx},
                         {30, 10, kGreenPx},
                         {39, 19, kGreenPx},
                         {40, 10, kBluePx},
                         {63, 63, kBluePx}});
}

TEST_F(HeadlessRenderer, BlendsByAlphaAndTintsTextures) {
    const TextureHandle white = SolidTexture(4, 4, {255, 255, 255, 255});
    // Alpha 128 is about 0.502, so over white the green and blue channels keep 255 * 0.498, about
    // 127, while red stays 255.
    const TextureHandle halfRed = SolidTexture(4, 4, {255, 0, 0, 128});
    ASSERT_NE(white, 0u);
    DrawList list;
    list.FillRect({0, 0, 16, 16}, Color::White().WithAlpha(0.5f));     // on black: grey
    list.DrawTexture(white, {0, 0, 4, 4}, {16, 0, 16, 16}, {0, 1, 0, 1});  // tint: green
    list.DrawTexture(white, {0, 0, 4, 4}, {32, 0, 16, 16}, {1, 1, 0, 0.5f});  // tint and alpha
    list.FillRect({0, 32, 64, 32}, Color::White());
    list.DrawTexture(halfRed, {0, 0, 4, 4}, {0, 32, 16, 16}, Color::White());  // texture alpha on white
    const Bitmap frame = Render(list);
    // Half-covered values may round either way, hence a tolerance of 2.
    ExpectProbes(frame, {{8, 8, {128, 128, 128, 255}},
                         {24, 8, kGreenPx},
                         {40, 8, {128, 128, 0, 255}},
                         {8, 40, {255, 127, 127, 255}},
                         {40, 40, kWhitePx}},
                 2);
}

TEST_F(HeadlessRenderer, DrawsTheSourceRegionOfATexture) {
    // 2×2: red, green / blue, white
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const TextureHandle texture = renderer->CreateTexture(2, 2, pixels);
    DrawList list;
    list.DrawTexture(texture, {0, 0, 2, 2}, {0, 0, 2, 2}, Color::White());
    // Probes at both ends of the stretched square, 10 and 17, must be pure green: sampling that
    // blended in the neighbouring texels would show there first.
    list.DrawTexture(texture, {1, 0, 1, 1}, {10, 10, 8, 8}, Color::White());  // the green texel, stretched
    const Bitmap frame = Render(list);
    ExpectProbes(frame, {{0, 0, kRedPx}, {1, 0, kGreenPx}, {0, 1, kBluePx}, {1, 1, kWhitePx},
                         {10, 10, kGreenPx}, {17, 17, kGreenPx}, {18, 18, kBlackPx}});
}

TEST_F(HeadlessRenderer, NestedClipsIntersect) {
    DrawList list;
    list.PushClip({0, 0, 32, 64});
    list.PushClip({16, 0, 48, 32});
    list.FillRect({0, 0, 64, 64}, kRed);  // only x 16..31, y 0..31
    list.PopClip();
    list.FillRect({0, 40, 64, 8}, kGreen);  // outer clip again: x 0..31
    list.PushClip({40, 0, 8, 8});           // outside the outer clip: nothing may show
    list.FillRect({0, 0, 64, 64}, kBlue);
    list.PopClip();
    list.PopClip();
    list.FillRect({60, 60, 4, 4}, kBlue);  // no clip left
    const Bitmap frame = Render(list);
    // The probes at (15,10) and (32,10) each lie inside just one of the two clips, so they tell an
    // intersection from a replacement. The one at (44,4) lies inside the third clip but outside
    // the outer one.
    ExpectProbes(frame, {{16, 0, kRedPx},
                         {31, 31, kRedPx},
                         {15, 10, kBlackPx},
                         {32, 10, kBlackPx},
                         {20, 32, kBlackPx},
                         {0, 40, kGreenPx},
                         {31, 47, kGreenPx},
                         {32, 40, kBlackPx},
                         {44, 4, kBlackPx},
                         {5, 55, kBlackPx},
                         {61, 61, kBluePx}});
}

TEST_F(HeadlessRenderer, UnbalancedPopIsLoggedAndHarmless) {
    // Installed before the list is built, so the message is caught whether it comes from the pop
    // or from the drawing.
    testing::LogCapture log;
    DrawList list;
    list.PopClip();
    list.FillRect({0, 0, 8, 8}, kRed);
    const Bitmap frame = Render(list);
    ExpectProbes(frame, {{4, 4, kRedPx}});
    EXPECT_TRUE(log.Contains("never pushed"));
}

TEST_F(HeadlessRenderer, RotatesFillsAndTexturesAboutTheirCentres) {
    const TextureHandle white = SolidTexture(4, 4, {255, 255, 255, 255});
    DrawList list;
    // A 40×8 bar through (20,20), turned upright.
    list.FillRect({0, 16, 40, 8}, kRed, 90);
    // A 24×6 textured bar through (48,48), turned upright.
    list.DrawTexture(white, {0, 0, 4, 4}, {36, 45, 24, 6}, kGreen, 90);
    const Bitmap frame = Render(list);
    // The red bar covers x 0 to 39, y 16 to 23 before the turn and x 16 to 23, y 0 to 39 after it,
    // so (20,3) is red and (3,20) is black. A turn about a corner would miss these probes. The
    // textured bar likewise ends up at x 45 to 50, y 36 to 59.
    ExpectProbes(frame, {{20, 20, kRedPx},
                         {20, 3, kRedPx},
                         {20, 37, kRedPx},
                         {3, 20, kBlackPx},
                         {37, 20, kBlackPx},
                         {48, 48, kGreenPx},
                         {48, 38, kGreenPx},
                         {39, 48, kBlackPx},
                         {57, 48, kBlackPx}},
                 8);
}

TEST_F(HeadlessRenderer, ScreenshotIsWrittenAsPngAndReadsBack) {
    DrawList list;
    list.FillRect({8, 8, 16, 16}, kGreen);
    renderer->Draw(list, kBlue);
    const auto file = std::filesystem::temp_directory_path() / ("brevanta_shot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    const auto read = Bitmap::Load(file);
    // Removed before the assertions, so a failed check leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->Width(), 64);
    ASSERT_EQ(read->Height(), 64);
    ExpectProbes(*read, {{8, 8, kGreenPx}, {0, 0, kBluePx}}, 0);
    // PNG is lossless, so the file must match a fresh capture in every pixel; this also shows that
    // saving did not disturb the frame.
    EXPECT_EQ(read->MismatchCount(*renderer->CaptureFrame(), 0), 0u);
}

TEST_F(HeadlessRenderer, TexturesAreCreatedUpdatedAndDestroyed) {
    testing::LogCapture log;
    // Null pixels are allowed and give a texture whose contents start transparent, which the blue
    // probes below rely on.
    const TextureHandle texture = renderer->CreateTexture(8, 4, nullptr);
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(renderer->TextureSize(texture), (Vec2{8, 4}));
    const std::uint8_t red[] = {255, 0, 0, 255, 255, 0, 0, 255};
    // Writes two texels at x 6 and 7 of the last row. The pitch is in bytes: 2 texels * 4 = 8.
    EXPECT_TRUE(renderer->UpdateTexture(texture, 6, 3, 2, 1, red, 8));
    // Here 7 + 2 = 9 exceeds the width of 8, and the update must be refused rather than cut to
    // fit.
    EXPECT_FALSE(renderer->UpdateTexture(texture, 7, 3, 2, 1, red, 8));  // runs past the right edge
    EXPECT_FALSE(renderer->UpdateTexture(texture, 0, 0, 2, 1, red, 4));  // pitch shorter than a row
    EXPECT_FALSE(renderer->UpdateTexture(texture, 0, 0, 2, 1, nullptr, 8));
    EXPECT_EQ(renderer->CreateTexture(0, 4, nullptr), 0u);

    DrawList list;
    list.FillRect({0, 0, 64, 64}, kBlue);
    list.DrawTexture(texture, {0, 0, 8, 4}, {0, 0, 8, 4}, Color::White());
    const Bitmap frame = Render(list);
    // Blue at (0,0) and (5,3) shows that untouched texels let the background through and that the
    // refused updates wrote nothing.
    ExpectProbes(frame, {{0, 0, kBluePx}, {6, 3, kRedPx}, {7, 3, kRedPx}, {5, 3, kBluePx}}, 0);

    renderer->DestroyTexture(texture);
    // A destroyed handle must report a zero size rather than the old one.
    EXPECT_EQ(renderer->TextureSize(texture), (Vec2{0, 0}));
    EXPECT_FALSE(log.Empty());
}

TEST_F(HeadlessRenderer, MissingOrCorruptPicturesAreLoggedAndDrawNothing) {
    testing::LogCapture log;
    EXPECT_EQ(renderer->LoadImage("/nonexistent/picture.png"), 0u);
    // Begins with the real PNG signature, so a check of the leading bytes alone would accept it
    // and the failure has to come from decoding the rest.
    const char garbage[] = "\x89PNG\r\n\x1a\n this is not really a picture";
    EXPECT_EQ(renderer->LoadImageFromMemory(garbage, sizeof garbage), 0u);
    EXPECT_EQ(renderer->LoadImageFromMemory(nullptr, 0), 0u);
    // Three failed loads, at least one message for each.
    EXPECT_GE(log.lines.size(), 3u);

    DrawList list;
    // Handle 0 is what a failed load returns, so callers may draw it without checking and get
    // nothing.
    list.DrawTexture(0, {0, 0, 4, 4}, {0, 0, 32, 32}, Color::White());
    list.DrawTexture(999, {0, 0, 4, 4}, {0, 0, 32, 32}, Color::White());  // never created
    const Bitmap frame = Render(list);
    ExpectProbes(frame, {{10, 10, kBlackPx}}, 0);
    EXPECT_TRUE(log.Contains("unknown texture 999"));
}

TEST_F(HeadlessRenderer, LoadsAPictureFromMemory) {
    Bitmap source(3, 2);
    // Pixel (1,1) has index 1 * 3 + 1 = 4 at four bytes each; the added 1 and 3 select green and
    // alpha. The other pixels stay transparent, so the blue background must show at (0,0).
    source.Data()[4 * 4 + 1] = 200;  // pixel (1,1) green 200
    source.Data()[4 * 4 + 3] = 255;
    const auto file = std::filesystem::temp_directory_path() / ("brevanta_mem_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(source.SavePng(file));
    const auto bytes = [&] {
        std::FILE* f = std::fopen(file.string().c_str(), "rb");
        std::vector<char> data(4096);
        // Shrinks the buffer to the bytes actually read, so that the loader gets the file's length
        // and not the full 4096.
        data.resize(std::fread(data.data(), 1, data.size(), f));
        std::fclose(f);
        return data;
    }();
    std::filesystem::remove(file);
    const TextureHandle texture = renderer->LoadImageFromMemory(bytes.data(), bytes.size());
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(renderer->TextureSize(texture), (Vec2{3, 2}));
    DrawList list;
    list.DrawTexture(texture, {0, 0, 3, 2}, {0, 0, 3, 2}, Color::White());
    ExpectProbes(Render(list, kBlue), {{1, 1, {0, 200, 0, 255}}, {0, 0, kBluePx}}, 0);
}

TEST(WindowedRenderer, ScreenshotRedrawsTheLastFrameAfterPresent) {
    // The dummy video driver gives a real window path without a display.
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto renderer = Renderer::CreateWindowed("test", 48, 32);
    ASSERT_NE(renderer, nullptr);
    EXPECT_NE(renderer->NativeWindow(), nullptr);
    EXPECT_EQ(renderer->OutputSize(), (Vec2{48, 32}));
    DrawList list;
    list.FillRect({4, 4, 8, 8}, kRed);
    renderer->Draw(list, kBlue);
    renderer->Present();
    // Captured after presenting, when a window's back buffer can no longer be relied on to hold
    // the frame, so the picture has to be available in some other way.
    const auto frame = renderer->CaptureFrame();
    ASSERT_TRUE(frame.has_value());
    ExpectProbes(*frame, {{5, 5, kRedPx}, {20, 20, kBluePx}}, 0);
}

TEST(HeadlessRendererCreation, RefusesAnEmptySurface) {
    testing::LogCapture log;
    // One zero side is enough for refusal, which comes as a null pointer and a logged message.
    EXPECT_EQ(Renderer::CreateHeadless(0, 100), nullptr);
    EXPECT_TRUE(log.Contains("not drawable"));
}

}  // namespace
}  // namespace engine
