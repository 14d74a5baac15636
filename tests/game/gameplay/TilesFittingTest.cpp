/*
 * Checks the factor by which letter tiles shrink when a line of the board is wider than its
 * container. Line builds a line with 100-wide letters and 50-wide symbols, and TilesFitting::Scale
 * takes both lines and returns a factor only if one of them does not fit. The test then lays out
 * the wider line again with that factor and expects it to fill the container.
 */
#include "game/gameplay/TilesFitting.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A line of `letters` letter tiles and `symbols` symbol tiles at their built sizes.
TilesFitting::Line Line(int letters, int symbols) {
    TilesFitting::Line line;
    line.containerWidth = 1000;
    line.paddingLeft = 10;
    line.paddingRight = 10;
    line.spacing = 8;
    line.childWidths.assign(static_cast<std::size_t>(letters), 100.0f);
    line.childWidths.insert(line.childWidths.end(), static_cast<std::size_t>(symbols), 50.0f);
    line.symbolTiles = symbols;
    return line;
}

TEST(TilesFitting, OnlyABoardThatDoesNotFitShrinksAndItsWiderLineThenFillsItsContainer) {
    struct Case {
        const char* name;
        TilesFitting::Line first, second;
        bool shrinks;
    };
    // Fourteen letters need 1400 + 13 * 8 + 20 = 1524 of 1000. In the last row the symbols decide:
    // 9 letters and 3 symbols need 1158, while 9 letters alone need 984 and would fit.
    const Case cases[] = {
        {"short word", Line(0, 0), Line(6, 0), false},
        {"exactly fits", Line(0, 0), Line(8, 1), false},  // 850 + 72 + 20 = 942
        {"long word", Line(0, 0), Line(14, 0), true},
        {"long first line", Line(12, 1), Line(5, 0), true},
        {"wide symbol line", Line(9, 3), Line(9, 0), true},
    };
    for (const Case& c : cases) {
        const auto scale = TilesFitting::Scale(c.first, c.second, 100);
        ASSERT_EQ(scale.has_value(), c.shrinks) << c.name;
        // Boards that fit have no factor, so there is nothing to lay out.
        if (!scale) continue;
        EXPECT_LT(*scale, 1) << c.name;
        const TilesFitting::Line& wider =
            c.first.RequiredWidth() >= c.second.RequiredWidth() ? c.first : c.second;
        // Padding and spacing keep their size and only the tiles shrink. For 14 letters that gives
        // (1000 - 124) / 1400, about 0.626; dividing 1000 by 1524 would leave the line short of
        // the edge.
        float used = wider.paddingLeft + wider.paddingRight +
                     wider.spacing * static_cast<float>(wider.childWidths.size() - 1);
        for (float width : wider.childWidths) used += width * *scale;
        EXPECT_NEAR(used, wider.containerWidth, 0.01) << c.name;
    }
}

}  // namespace
}  // namespace game
