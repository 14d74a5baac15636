/*
 * Checks how the interface is fitted to a screen: the canvas scale, and the container that keeps
 * its children inside the safe area. The first two tests pass plain numbers to static functions
 * and need no scene. The last one builds nodes in a scene fixture and runs a frame after each
 * change of the insets before it reads any bounds.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/SafeAreaFiltter.h"
#include "tests/engine/SceneFixture.h"

namespace game {
namespace {

// Up to 16:9 the scale is the safe height over 1920, so 1536x2048 with 64 cut off the top gives
// 1984 / 1920, about 1.033.
TEST(CanvasAdjust, TallScreensFitTheirWidthOthersTheSafeHeight) {
    const struct {
        engine::Vec2 screen;
        engine::Rect safe;
        float scale;
    } cases[] = {
        {{1080, 2400}, {0, 0, 1080, 2400}, 1.0f},             // 2.22: width fits
        {{1080, 2340}, {0, 120, 1080, 2160}, 1.0f},           // a notch does not change a tall screen
        {{1536, 2048}, {0, 0, 1536, 2048}, 2048.0f / 1920},   // tablet: the height fits
        {{1080, 1920}, {0, 0, 1080, 1920}, 1.0f},             // exactly 16:9 is not taller
        {{1440, 2560}, {0, 0, 1440, 2560}, 2560.0f / 1920},
        {{1536, 2048}, {0, 64, 1536, 1984}, 1984.0f / 1920},  // the safe height, not the screen's
        {{1920, 1080}, {0, 0, 1920, 1080}, 1080.0f / 1920},   // landscape window
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CanvasAdjust::CalculateCanvas(c.screen, c.safe), c.scale) << c.screen.x << "x" << c.screen.y;
}

TEST(SafeAreaFiltter, AnchorsAreTheSafeAreaAsFractionsOfTheScreen) {
    auto [fullMin, fullMax] = SafeAreaFiltter::Anchors({1080, 1920}, {0, 0, 1080, 1920});
    EXPECT_EQ(fullMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(fullMax, (engine::Vec2{1, 1}));
    // The far corner is offset plus size over the screen: (50 + 900) / 1000 and (100 + 1800) /
    // 2000 both give 0.95.
    auto [notchMin, notchMax] = SafeAreaFiltter::Anchors({1000, 2000}, {50, 100, 900, 1800});
    EXPECT_FLOAT_EQ(notchMin.x, 0.05f);
    EXPECT_FLOAT_EQ(notchMin.y, 0.05f);
    EXPECT_FLOAT_EQ(notchMax.x, 0.95f);
    EXPECT_FLOAT_EQ(notchMax.y, 0.95f);
}

using SafeAreaContainer = engine::testing::SceneFixture;

TEST_F(SafeAreaContainer, KeepsItsChildrenClearOfTheNotchAndFollowsChanges) {
    engine::Screen screen;
    screen.SetSize(1080, 1920);
    screen.SetInsets({96, 0, 48, 0});
    engine::Node& safe = world.SceneRoot().CreateChild("Safe");
    safe.AddComponent<SafeAreaFiltter>(&screen);
    engine::Node& bar = safe.CreateChild("TopBar");
    bar.SetTransform(engine::RectTransform::Fixed({0, 0}, {0, 0}, {1080, 100}, {0, 0}));
    Step();
    EXPECT_FLOAT_EQ(bar.WorldBounds().y, 96);
    EXPECT_FLOAT_EQ(safe.WorldBounds().Bottom(), 1920 - 48);

    // Empty insets make the whole screen safe again. The container picks this up in the next frame
    // without being told.
    screen.SetInsets({});
    Step();
    EXPECT_FLOAT_EQ(bar.WorldBounds().y, 0);
}

}  // namespace
}  // namespace game
