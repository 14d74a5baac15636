/*
 * Runs tile and row motions on fixed frames and compares scale or position with the resting value,
 * midway and after the end. Frame counts set the timing, not the real clock. A motion must leave
 * its node exactly where it began and leave no tween behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/kit/BoardMotion.h"
#include "tests/engine/SceneFixture.h"

namespace game {
namespace {

using BoardMotionTest = engine::testing::SceneFixture;

TEST_F(BoardMotionTest, TilesPopInReadingOrderAndSettleBack) {
    std::vector<engine::Node*> tiles;
    for (int i = 0; i < 4; ++i) tiles.push_back(&world.SceneRoot().CreateChild("Tile " + std::to_string(i)));
    BoardMotion::PopTiles(tiles);
    Step(3);  // 50 ms: the first two have begun, the last not yet
    EXPECT_GT(tiles[0]->Transform().scale.x, tiles[1]->Transform().scale.x);
    EXPECT_GT(tiles[1]->Transform().scale.x, 1);
    EXPECT_FLOAT_EQ(tiles[3]->Transform().scale.x, 1);
    Step(30);
    for (engine::Node* tile : tiles) EXPECT_FLOAT_EQ(tile->Transform().scale.x, 1) << tile->Name();
}

TEST_F(BoardMotionTest, AShakenRowSwingsBothWaysAndComesBackToRest) {
    engine::Node& row = world.SceneRoot().CreateChild("Row");
    row.SetPosition({10, 500});
    // Both start at the resting x of 10, so the limits of 0 and 20 demand a swing of more than 10
    // to each side.
    float least = 10, most = 10;
    for (int frame = 0; frame < 18; ++frame) {
        if (frame == 0) BoardMotion::Shake(row);
        Step();
        least = std::min(least, row.Transform().anchoredPosition.x);
        most = std::max(most, row.Transform().anchoredPosition.x);
    }
    EXPECT_LT(least, 0);
    EXPECT_GT(most, 20);
    Step(2);
    EXPECT_EQ(row.Transform().anchoredPosition, (engine::Vec2{10, 500}));
}

TEST_F(BoardMotionTest, ARowDestroyedWhileShakingEndsItsShake) {
    engine::Node& row = world.SceneRoot().CreateChild("Row");
    BoardMotion::Shake(row);
    Step(3);
    row.Destroy();
    Step(30);  // the sanitizer build catches a write to the freed row
    // The tween must go with its row, not run on against a node that no longer exists.
    EXPECT_EQ(loop.Tweens().Count(), 0u);
}

}  // namespace
}  // namespace game
