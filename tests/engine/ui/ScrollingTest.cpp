/*
 * Drives scroll views and recycling lists with simulated touches and set numbers of frames, then
 * checks offsets, speeds and the rows on show. MakeScroll builds the viewport and its content,
 * Swipe plays a finger across them, and Step gives a fling, a spring or a row update time to run.
 * The list tests start from content of height 0, because RecyclingList sets the height from its
 * data source, while Rows records what the list asked for.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/engine/SceneFixture.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollView.h"

namespace engine::testing {
namespace {

class ScrollingTest : public SceneFixture {
protected:
    // A 500 × 600 viewport over content 500 × `height`, both at the top-left of the canvas.
    ScrollView& MakeScroll(float height) {
        Node& viewport = Box(world.SceneRoot(), "Viewport", {0, 0, 500, 600});
        Node& content = viewport.CreateChild("Content");
        content.SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0, 0},
                                           .anchoredPosition = {0, 0}, .sizeDelta = {0, height}});
        return viewport.AddComponent<ScrollView>(&content);
    }
    // A finger moving `dy` pixels over `frames` frames, then lifting.
    void Swipe(float dy, int frames) {
        Vec2 at{250, 300};
        world.PointerDown(0, at);
        for (int i = 0; i < frames; ++i) {
            // The frame comes before the move, so the finger lifts straight after its last move,
            // with no idle frame in between to slow the fling.
            Step();
            at.y += dy / static_cast<float>(frames);
            world.PointerMove(0, at);
        }
        world.PointerUp(0, at);
    }
};

TEST_F(ScrollingTest, DraggingMovesTheContentWithTheFinger) {
    ScrollView& scroll = MakeScroll(3000);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);  // at the top
    world.PointerDown(0, {250, 500});
    world.PointerMove(0, {250, 400});
    // No frame has run since the press, so PointerMove itself must shift the content. An upward
    // finger gives a positive offset.
    EXPECT_NEAR(scroll.Offset().y, 100, 1e-3);
    world.PointerUp(0, {250, 400});
    scroll.StopMovement();
    // Position 1 is the top and 0 the bottom, over a range of 3000 − 600 = 2400.
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1 - 100.0f / 2400.0f, 1e-4);
}

TEST_F(ScrollingTest, AFlingGoesOnAfterReleaseAndComesToRest) {
    ScrollView& scroll = MakeScroll(20000);
    Swipe(-300, 6);  // fast, upward: the content scrolls down the list
    const float released = scroll.Offset().y;
    EXPECT_GT(scroll.Velocity().y, 1000);
    Step(30);
    EXPECT_GT(scroll.Offset().y, released + 100);
    Step(600);
    // The comparison is exact: the speed has to be cut to zero in the end, not just fade toward
    // it, or the offset would keep creeping.
    EXPECT_EQ(scroll.Velocity().y, 0);
    const float rest = scroll.Offset().y;
    Step(10);
    EXPECT_EQ(scroll.Offset().y, rest);
}

TEST_F(ScrollingTest, PulledPastTheTopItSpringsBack) {
    ScrollView& scroll = MakeScroll(3000);
    Swipe(400, 10);
    EXPECT_LT(scroll.Offset().y, 0);
    EXPECT_GT(scroll.Offset().y, -400);  // resists: moves less than the finger
    Step(120);
    EXPECT_NEAR(scroll.Offset().y, 0, 1e-3);
}

TEST_F(ScrollingTest, ClampedMovementNeverLeavesTheContent) {
    ScrollView& scroll = MakeScroll(1000);
    scroll.movement = ScrollView::Movement::Clamped;
    // The finger ends at y = 300 − 2000 = −1700, far outside the viewport, while the content has
    // only 1000 − 600 = 400 to give.
    Swipe(-2000, 4);
    Step(120);
    EXPECT_NEAR(scroll.Offset().y, 400, 1e-3);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 1e-4);
}

// Counts what the list asks of its rows.
class Rows : public ListDataSource {
public:
    int ItemCount() const override { return count; }
    void CreateCell(Node&) override { ++created; }
    void BindCell(Node& cell, int index) override { bound[&cell] = index; }
    int count = 1000;
    int created = 0;
    std::map<Node*, int> bound;
};

TEST_F(ScrollingTest, ARecyclingListBuildsAScreenfulAndReusesRows) {
    ScrollView& scroll = MakeScroll(0);
    Rows rows;
    auto& list = scroll.GetNode().AddComponent<RecyclingList>(scroll, 90, 10);
    list.SetDataSource(&rows);
    // Rows sit 100 apart (90 plus a gap of 10), and no gap follows the last one.
    EXPECT_NEAR(scroll.ContentSize().y, 1000 * 100 - 10, 1e-2);
    // A screenful of six rows, plus a spare on each side and one for a row cut in half.
    const int mostEverNeeded = 600 / 100 + 3;

    const auto expectRowsCoverTheViewport = [&] {
        const float top = scroll.Offset().y;
        std::set<int> shown;
        for (const auto& [index, cell] : list.ShownRows()) {
            shown.insert(index);
            EXPECT_EQ(rows.bound[cell], index);
            EXPECT_NEAR(cell->LocalRect().y, static_cast<float>(index) * 100, 1e-3);
        }
        // Adding 599 and not 600 leaves out a row that starts exactly at the lower edge: offset
        // 500 asks for rows 5 to 10, not 11. For target 999 the offset has to stop by the end of
        // the content, since from 99390 the rows are 993 to 999.
        for (int index = static_cast<int>(top / 100); index <= static_cast<int>((top + 599) / 100); ++index)
            EXPECT_TRUE(shown.contains(index)) << "row " << index << " at offset " << top;
    };
    for (int target : {5, 250, 700, 999, 0}) {
        list.ScrollToIndex(target);
        expectRowsCoverTheViewport();
    }
    Swipe(-5000, 20);
    Step(60);
    expectRowsCoverTheViewport();
    // The count runs over all the jumps and the swipe, so rows must be bound again to new indices
    // instead of being built anew.
    EXPECT_LE(rows.created, mostEverNeeded);
    EXPECT_EQ(list.CellsCreated(), rows.created);

    rows.count = 3;
    list.Reload();
    EXPECT_LE(list.ShownRows().size(), 3u);
    EXPECT_NEAR(scroll.ContentSize().y, 290, 1e-3);
}

TEST_F(ScrollingTest, DestroyedContentLeavesTheScrollViewAndItsListEmptyNotDangling) {
    ScrollView& scroll = MakeScroll(0);
    Rows rows;
    auto& list = scroll.GetNode().AddComponent<RecyclingList>(scroll, 90, 10);
    list.SetDataSource(&rows);
    Swipe(-300, 5);  // moving: the next frames still scroll
    scroll.Content()->Destroy();
    Step(30);  // the sanitizer build catches any use of the freed content or rows
    EXPECT_EQ(scroll.Content(), nullptr);
    EXPECT_TRUE(list.ShownRows().empty());
    // With no content left, scrolling by index or by finger must simply do no harm.
    list.ScrollToIndex(50);
    Swipe(-200, 5);

    // A new content gets rows of its own.
    Node& fresh = scroll.GetNode().CreateChild("Fresh");
    scroll.SetContent(&fresh);
    // Starting again from zero shows that cells were built for the new content.
    rows.created = 0;
    list.Reload();
    EXPECT_GT(rows.created, 0);
    for (const auto& [index, cell] : list.ShownRows()) EXPECT_TRUE(cell->IsDescendantOf(fresh)) << index;
}

TEST_F(ScrollingTest, ARowDestroyedBySomeoneElseIsBuiltAgain) {
    ScrollView& scroll = MakeScroll(0);
    Rows rows;
    auto& list = scroll.GetNode().AddComponent<RecyclingList>(scroll, 90, 10);
    list.SetDataSource(&rows);
    // SetDataSource has to show rows at once, since at(0) throws if the row is missing. The Step
    // below lets the destruction go through before the reload.
    list.ShownRows().at(0)->Destroy();
    Step();
    list.Reload();
    ASSERT_TRUE(list.ShownRows().contains(0));
    EXPECT_FALSE(list.ShownRows().at(0)->IsDestroyed());
    EXPECT_EQ(rows.bound[list.ShownRows().at(0)], 0);
}

TEST_F(ScrollingTest, ARecyclingListFillsAViewportThatGrows) {
    ScrollView& scroll = MakeScroll(0);
    Rows rows;
    auto& list = scroll.GetNode().AddComponent<RecyclingList>(scroll, 90, 10);
    list.SetDataSource(&rows);
    Step();
    // The window gets taller: the viewport now shows rows 0 to 14.
    scroll.GetNode().SetSize({500, 1500});
    Step();
    // Nothing calls Reload here, so the list must notice the new height by itself.
    for (int index = 0; index < 15; ++index) EXPECT_TRUE(list.ShownRows().contains(index)) << "row " << index;
}

TEST_F(ScrollingTest, AClampedListThatShrinksBelowItsOffsetShowsItsRows) {
    ScrollView& scroll = MakeScroll(0);
    scroll.movement = ScrollView::Movement::Clamped;
    Rows rows;
    auto& list = scroll.GetNode().AddComponent<RecyclingList>(scroll, 90, 10);
    list.SetDataSource(&rows);
    list.ScrollToIndex(500);
    rows.count = 8;  // 790 units of content under a 600-unit viewport
    list.Reload();
    Step();
    EXPECT_NEAR(scroll.Offset().y, 190, 1e-3);
    // Row 1 ends at 190, exactly at the offset, so row 2 is the first one in view.
    for (int index = 2; index < 8; ++index) EXPECT_TRUE(list.ShownRows().contains(index)) << "row " << index;
}

}  // namespace
}  // namespace engine::testing
