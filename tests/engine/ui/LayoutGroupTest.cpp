/*
 * Lays out small node trees built in code and compares the rectangles with sums worked out by
 * hand. A typical test makes a Box, adds a group, sets its public fields, adds children, and reads
 * sizes and positions only after world.Layout() or Step(). Most children state their sizes through
 * a LayoutElement. The tests at the end use a fixture that installs a real text engine, so there
 * the sizes come from measured text.
 */
#include <gtest/gtest.h>

#include "tests/engine/SceneFixture.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

class LayoutGroupTest : public SceneFixture {
protected:
    // The name uses the child count from before the new child is added, so the first is "Child 0".
    // Tests pass −1 on an axis for which they state no size, and the default flexible weight is 0.
    Node& Child(Node& parent, Vec2 preferred, Vec2 minimum = {-1, -1}, Vec2 flexible = {0, 0}) {
        Node& node = parent.CreateChild("Child " + std::to_string(parent.ChildCount()));
        auto& element = node.AddComponent<LayoutElement>();
        element.preferredSize = preferred;
        element.minSize = minimum;
        element.flexible = flexible;
        return node;
    }
};

TEST_F(LayoutGroupTest, ARowThatDoesNotFitShrinksEveryChildTowardItsMinimum) {
    Node& row = Box(world.SceneRoot(), "Row", {0, 0, 1000, 100});
    auto& group = row.AddComponent<LinearLayoutGroup>(LinearLayoutGroup::Axis::Horizontal);
    // With the height controlled and expanded, the children follow the row: 100 less 5 of padding
    // above and below gives 90, even though they state a minimum of 100.
    group.controlChildWidth = group.controlChildHeight = group.forceExpandHeight = true;
    group.spacing = 10;
    group.padding = {20, 5, 20, 5};
    for (int i = 0; i < 9; ++i) Child(row, {160, 100}, {40, 100});
    world.Layout();
    // 960 inner − 80 spacing = 880 for 9 children wanting 1440 with minimum 360 in all.
    const float t = (880.0f - 360.0f) / (1440.0f - 360.0f);
    // The row can afford 520 of the 1080 between minimum and preferred, so t is about 0.481 and
    // each child about 97.8 wide. Nine of those fill the 880.
    const float width = 40 + 120 * t;
    for (int i = 0; i < 9; ++i) {
        const Rect r = row.Child(static_cast<std::size_t>(i)).LocalRect();
        EXPECT_NEAR(r.width, width, 1e-3) << i;
        EXPECT_NEAR(r.x, 20 + static_cast<float>(i) * (width + 10), 1e-3) << i;
        EXPECT_NEAR(r.y, 5, 1e-3);
        EXPECT_NEAR(r.height, 90, 1e-3);
    }
}

TEST_F(LayoutGroupTest, ARowThatLeavesSizesAloneKeepsItsChildrensOwnSizesFromTheFirstLayout) {
    Node& row = Box(world.SceneRoot(), "Row", {0, 0, 1000, 200});
    auto& group = row.AddComponent<LinearLayoutGroup>(LinearLayoutGroup::Axis::Horizontal);
    group.spacing = 10;
    group.childAlignment = ChildAlignment::MiddleCenter;
    // Sized by their own transforms, as buttons and tiles are, and never laid out before.
    for (float width : {100.0f, 150.0f, 200.0f}) row.CreateChild("Fixed").SetSize({width, 80});
    world.Layout();
    // The 470 is 100 + 150 + 200 plus two gaps of 10. The later starts follow from it: 265 + 110 =
    // 375 and 375 + 160 = 535.
    const float expected[][2] = {{265, 100}, {375, 150}, {535, 200}};  // (1000 - 470) / 2 = 265 first
    for (std::size_t i = 0; i < 3; ++i) {
        const Rect r = row.Child(i).LocalRect();
        EXPECT_NEAR(r.x, expected[i][0], 1e-3) << i;
        EXPECT_NEAR(r.width, expected[i][1], 1e-3) << i;
        EXPECT_NEAR(r.height, 80, 1e-3) << i;
        EXPECT_NEAR(r.y, 60, 1e-3) << i;
    }
}

TEST_F(LayoutGroupTest, SpareRoomGoesByFlexibleWeightAndAlignmentPlacesTheRest) {
    Node& column = Box(world.SceneRoot(), "Column", {0, 0, 200, 1000});
    auto& group = column.AddComponent<LinearLayoutGroup>(LinearLayoutGroup::Axis::Vertical);
    group.controlChildHeight = true;
    // The two children want 200 of the 1000. The other 800 is split 1 : 3, adding 200 and 600,
    // which gives heights of 300 and 700.
    Child(column, {-1, 100}, {-1, -1}, {0, 1});
    Child(column, {-1, 100}, {-1, -1}, {0, 3});
    world.Layout();
    EXPECT_NEAR(column.Child(0).LocalRect().height, 300, 1e-3);
    EXPECT_NEAR(column.Child(1).LocalRect().y, 300, 1e-3);
    EXPECT_NEAR(column.Child(1).LocalRect().height, 700, 1e-3);

    // Without flexible children the block sits where the alignment says.
    Node& centred = Box(world.SceneRoot(), "Centred", {0, 0, 200, 1000});
    auto& other = centred.AddComponent<LinearLayoutGroup>(LinearLayoutGroup::Axis::Vertical);
    other.controlChildHeight = true;
    other.childAlignment = ChildAlignment::LowerCenter;
    Child(centred, {50, 100});
    world.Layout();
    EXPECT_NEAR(centred.Child(0).LocalRect().y, 900, 1e-3);
}

TEST_F(LayoutGroupTest, HiddenAndIgnoredChildrenTakeNoPlace) {
    Node& column = Box(world.SceneRoot(), "Column", {0, 0, 200, 1000});
    auto& group = column.AddComponent<LinearLayoutGroup>(LinearLayoutGroup::Axis::Vertical);
    group.controlChildHeight = true;
    Child(column, {-1, 100}).SetActive(false);
    auto* ignored = Child(column, {-1, 100}).GetComponent<LayoutElement>();
    ASSERT_NE(ignored, nullptr);
    ignored->ignoreLayout = true;
    Node& last = Child(column, {-1, 100});
    world.Layout();
    EXPECT_NEAR(last.LocalRect().y, 0, 1e-3);
    // The preferred size must leave out the same children as the placement does, or a fitter would
    // make room for rows that are not there.
    EXPECT_EQ(group.PreferredSize().y, 100);
}

TEST_F(LayoutGroupTest, GridFillsRowsWithinTheWidth) {
    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count;
        int children;
        std::pair<int, int> shape;
    };
    // Shapes are columns, then rows. Three cells give one row of 3 although 4 would fit, because
    // columns stop at the number of children. With a fixed count the other side rounds up: 5 cells
    // in 2 columns need 3 rows.
    const Case cases[] = {
        {GridLayoutGroup::Constraint::Flexible, 0, 10, {4, 3}},  // 4 cells of 100 + 3 × 10 fit in 450
        {GridLayoutGroup::Constraint::Flexible, 0, 3, {3, 1}},
        {GridLayoutGroup::Constraint::FixedColumnCount, 2, 5, {2, 3}},
        {GridLayoutGroup::Constraint::FixedRowCount, 2, 5, {3, 2}},
    };
    // This grid hangs on no node, so GridShape has to work from its arguments and the grid's own
    // fields.
    GridLayoutGroup grid;
    grid.cellSize = {100, 100};
    grid.cellSpacing = {10, 10};
    for (const Case& c : cases) {
        grid.constraint = c.constraint;
        grid.constraintCount = c.count;
        EXPECT_EQ(grid.GridShape(c.children, 450, 1000), c.shape) << c.children;
    }
    // Cells of no size, or a box of no width, still give a grid, never a division by zero.
    grid.constraint = GridLayoutGroup::Constraint::Flexible;
    grid.cellSize = {0, 0};
    grid.cellSpacing = {0, 0};
    EXPECT_EQ(grid.GridShape(5, 450, 1000), (std::pair<int, int>{5, 1}));
    grid.cellSize = {100, 100};
    EXPECT_EQ(grid.GridShape(5, 0, 1000), (std::pair<int, int>{1, 5}));

    Node& node = Box(world.SceneRoot(), "Grid", {0, 0, 450, 400});
    auto& live = node.AddComponent<GridLayoutGroup>();
    live.cellSize = {100, 100};
    live.cellSpacing = {10, 10};
    live.childAlignment = ChildAlignment::UpperCenter;
    for (int i = 0; i < 6; ++i) node.CreateChild("Cell");
    world.Layout();
    // Four columns take 430 of 450: centred, they start at 10.
    EXPECT_EQ(node.Child(0).LocalRect(), (Rect{10, 0, 100, 100}));
    // Cells fill row by row, so index 5 is column 1 of row 1: x = 10 + 110, y = 110.
    EXPECT_EQ(node.Child(5).LocalRect(), (Rect{120, 110, 100, 100}));
}

TEST_F(LayoutGroupTest, AContentSizeFitterTakesTheGroupsPreferredHeightInOneLayout) {
    Node& content = Box(world.SceneRoot(), "Content", {0, 0, 300, 10});
    auto& group = content.AddComponent<LinearLayoutGroup>(LinearLayoutGroup::Axis::Vertical);
    group.controlChildHeight = true;
    group.spacing = 20;
    group.padding = {0, 30, 0, 40};
    content.AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 3; ++i) Child(content, {-1, 100});
    world.Layout();
    // The second padding value is the top and the fourth the bottom: 30 above, three rows of 100,
    // two gaps of 20, and 40 below.
    EXPECT_NEAR(content.Size().y, 30 + 300 + 40 + 40, 1e-3);
    EXPECT_NEAR(content.Child(2).LocalRect().y, 30 + 240, 1e-3);
    EXPECT_FALSE(world.LayoutDirty());
}

TEST_F(LayoutGroupTest, AGridThatStretchesAcrossItsParentIsFittedByItsRealWidth) {
    // A level grid inside a scroll view: as wide as the screen, as tall as its rows.
    Node& grid = world.SceneRoot().CreateChild("Levels");
    // Anchors from 0 to 1 with a sizeDelta of 0 make the width that of the parent. The height of
    // 10 is a placeholder for the fitter to replace.
    grid.SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0, 0},
                                    .anchoredPosition = {0, 0}, .sizeDelta = {0, 10}});
    auto& group = grid.AddComponent<GridLayoutGroup>();
    group.cellSize = {200, 200};
    grid.AddComponent<ContentSizeFitter>();
    for (int i = 0; i < 10; ++i) grid.CreateChild("Level");
    Step();
    EXPECT_NEAR(grid.Size().y, 400, 1e-3);  // five columns of 200 in 1080: two rows
    // Index 9 is column 4 of row 1. The position relies on the cell spacing being 0 by default.
    EXPECT_EQ(grid.Child(9).LocalRect(), (Rect{800, 200, 200, 200}));
}

// Labels measured by the real text engine, as the game's screens are.
class TextLayoutTest : public LayoutGroupTest {
protected:
    // The whole suite shares one renderer and one engine. Text gets the engine as a raw pointer,
    // so it has to stay alive until the last test is done.
    static void SetUpTestSuite() {
        renderer = Renderer::CreateHeadless(64, 64).release();
        ASSERT_NE(renderer, nullptr);
        engine = new TextEngine(*renderer);
        Text::SetEngine(engine);
    }
    static void TearDownTestSuite() {
        // Text is unhooked first, and the engine goes before the renderer it was built on, so
        // nothing is left pointing at a freed object.
        Text::SetEngine(nullptr);
        delete engine;
        delete renderer;
    }
    static inline Renderer* renderer = nullptr;
    static inline TextEngine* engine = nullptr;
};

TEST_F(TextLayoutTest, ALabelWhoseTextChangesIsMeasuredAgain) {
    Node& label = Box(world.SceneRoot(), "Label", {0, 0, 0, 60});
    auto& text = label.AddComponent<Text>("Go", 40);
    auto& fitter = label.AddComponent<ContentSizeFitter>();
    fitter.fitWidth = true;
    fitter.fitHeight = false;
    Step();
    const float shortWidth = label.Size().x;
    ASSERT_GT(shortWidth, 0);
    text.SetText("Go on to the next level");
    Step();
    EXPECT_GT(label.Size().x, shortWidth * 4);
}

TEST_F(TextLayoutTest, AStretchedParagraphIsAsTallAsItsLinesAtItsRealWidth) {
    Node& popup = Box(world.SceneRoot(), "Popup", {0, 0, 300, 1000});
    Node& paragraph = popup.CreateChild("Paragraph");
    paragraph.SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0, 0},
                                         .anchoredPosition = {0, 0}, .sizeDelta = {0, 10}});
    paragraph.AddComponent<Text>("Guess the footballer from the picture before the time runs out", 40);
    paragraph.AddComponent<ContentSizeFitter>();
    Step();
    // One word in a box a million units wide cannot wrap, so this is the height of a single line.
    const float oneLine = Text::Engine()->Layout("Guess", TextStyle{.fontSize = 40}, {1e6f, 1e6f}).size.y;
    EXPECT_GT(paragraph.Size().y, oneLine * 3);
}

}  // namespace
}  // namespace engine::testing
