/*
 * Checks how safe-area insets are read from text, what rectangle a Screen derives from its size
 * and insets, and what it falls back to for unusable values.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"

namespace {

using engine::SafeAreaInsets;
using engine::Screen;

struct ParseCase {
    std::string text;
    std::optional<SafeAreaInsets> expected;
};

// Only four whole, non-negative numbers separated by single commas are accepted; a number too
// large for the field is refused as well. Four zeros are a valid answer and must stay distinct
// from nullopt.
const ParseCase kParseCases[] = {
    {"80,0,40,0", SafeAreaInsets{80, 0, 40, 0}},
    {"0,0,0,0", SafeAreaInsets{}},
    {"1,2,3,4", SafeAreaInsets{1, 2, 3, 4}},
    {"", std::nullopt},
    {"1,2,3", std::nullopt},
    {"1,2,3,4,5", std::nullopt},
    {"1,,3,4", std::nullopt},
    {"1,2,3,", std::nullopt},
    {" 1,2,3,4", std::nullopt},
    {"-1,0,0,0", std::nullopt},
    {"a,b,c,d", std::nullopt},
    {"1.5,0,0,0", std::nullopt},
    {"99999999999,0,0,0", std::nullopt},
};

TEST(SafeAreaInsets, ParsesTopRightBottomLeft) {
    for (const auto& c : kParseCases) EXPECT_EQ(SafeAreaInsets::Parse(c.text), c.expected) << c.text;
}

TEST(Screen, SafeAreaIsTheScreenLessItsInsets) {
    Screen screen;
    EXPECT_EQ(screen.SafeArea(), (engine::Rect{0, 0, 1080, 1920}));

    screen.SetSize(1080, 2400);
    screen.SetInsets({80, 10, 40, 20});
    // Left 20 and top 80 give the corner; the width is 1080 - 20 - 10 = 1050 and the height 2400 -
    // 80 - 40 = 2280.
    EXPECT_EQ(screen.SafeArea(), (engine::Rect{20, 80, 1050, 2280}));

    // Insets larger than the screen leave nothing, never a negative size.
    screen.SetInsets({2000, 0, 1000, 0});
    // Top and bottom add up to 3000 on a height of 2400, so the height stops at 0 and y may not
    // pass the lower edge.
    EXPECT_TRUE(screen.SafeArea().Empty());
    EXPECT_GE(screen.SafeArea().height, 0);
    EXPECT_LE(screen.SafeArea().y, 2400);
}

TEST(Screen, RejectsSizesAndRatesThatWouldBreakRatios) {
    Screen screen;
    // Zero and negative sizes both become 1, so dividing by width or height stays defined.
    screen.SetSize(0, -5);
    EXPECT_EQ(screen.Width(), 1);
    EXPECT_EQ(screen.Height(), 1);
    screen.SetRefreshRate(0);
    EXPECT_EQ(screen.RefreshRate(), 60);
    screen.SetRefreshRate(120);
    EXPECT_EQ(screen.RefreshRate(), 120);
}

}  // namespace
