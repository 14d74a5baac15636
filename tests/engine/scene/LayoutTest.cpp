/*
 * Checks how node rectangles are resolved from anchors, pivot, size, scale and rotation, and how
 * they end up as screen pixels. Tests set transforms on nodes under the world's roots and read
 * back Size or WorldBounds, which bring the layout up to date on demand, so no frame is stepped.
 * One test follows a rotated node on into the draw list, another lets a component place its
 * children, and the last covers looking nodes up by path.
 */
#include <gtest/gtest.h>

#include "tests/engine/SceneFixture.h"
#include "engine/scene/DrawContext.h"

namespace engine::testing {
namespace {

class LayoutTest : public SceneFixture {};

// Compares with a tolerance, because scaled and rotated bounds carry floating-point error.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

TEST_F(LayoutTest, AnchorsPivotAndSizeResolveAgainstTheParent) {
    struct Case {
        const char* what;
        RectTransform transform;
        Rect expected;  // in a 1000 × 500 parent
    };
    // Stretch takes its margins as left, top, right, bottom: 1000 - 10 - 30 = 960 wide and 500 -
    // 20 - 40 = 440 high. Fixed puts the pivot on the anchor plus the offset: the centre anchor is
    // (500,250), less half of 100 × 50, which gives (450,225).
    const Case cases[] = {
        {"stretch with margins", RectTransform::Stretch(10, 20, 30, 40), {10, 20, 960, 440}},
        {"fixed at the centre", RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {100, 50}), {450, 225, 100, 50}},
        {"top-left pivot, offset", RectTransform::Fixed({0, 0}, {5, 7}, {100, 50}, {0, 0}), {5, 7, 100, 50}},
        {"bottom-right corner", RectTransform::Fixed({1, 1}, {0, 0}, {100, 50}, {1, 1}), {900, 450, 100, 50}},
        {"horizontal stretch", [] {
             // Once the anchors span the width, the size is added to that span: 1000 - 20 = 980.
             // The middle pivot shares the missing 20 between both sides, hence x = 10.
             RectTransform t = RectTransform::Fixed({0, 0}, {0, 0}, {-20, 60}, {0.5f, 0});
             t.anchorMax = {1, 0};
             return t;
         }(),
         {10, 0, 980, 60}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.transform.Resolve({1000, 500}), c.expected) << c.what;
}

TEST_F(LayoutTest, CanvasScaleAndNestedScaleReachPixels) {
    // Half a pixel per unit, with the canvas starting 10 pixels from the left.
    world.SetCanvas({1080, 1920}, 0.5f, {10, 0});
    Node& panel = world.SceneRoot().CreateChild("Panel");
    panel.SetTransform(RectTransform::Fixed({0, 0}, {100, 200}, {400, 300}, {0, 0}));
    Node& badge = panel.CreateChild("Badge");
    badge.SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {100, 100}));
    badge.SetScale({2, 2});
    // Panel: (100,200) 400×300 units → pixels (10 + 50, 100) 200×150.
    ExpectRect(panel.WorldBounds(), {60, 100, 200, 150});
    // Badge centred in the panel, doubled about its centre: 200 units = 100 pixels square.
    ExpectRect(badge.WorldBounds(), {110, 125, 100, 100});
    // The badge covers 110 to 210 across, so its centre hits, while x = 105 is inside the panel
    // but left of the badge.
    EXPECT_TRUE(badge.ContainsScreenPoint({160, 175}));
    EXPECT_FALSE(badge.ContainsScreenPoint({105, 175}));
}

TEST_F(LayoutTest, ReadsAreCurrentAfterAChangeWithoutWaitingForAFrame) {
    Node& node = world.SceneRoot().CreateChild("Node");
    node.SetTransform(RectTransform::Fixed({0, 0}, {0, 0}, {10, 10}, {0, 0}));
    EXPECT_EQ(node.Size(), (Vec2{10, 10}));
    node.SetSize({30, 40});
    EXPECT_EQ(node.Size(), (Vec2{30, 40}));
    // No layout was asked for by name, so reading the size must have done it and left nothing
    // pending.
    EXPECT_FALSE(world.LayoutDirty());
}

TEST_F(LayoutTest, RotationTurnsChildrenAboutThePivot) {
    Node& wheel = world.SceneRoot().CreateChild("Wheel");
    wheel.SetTransform(RectTransform::Fixed({0, 0}, {500, 500}, {200, 200}));
    Node& tip = wheel.CreateChild("Tip");
    tip.SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {20, 20}, {0.5f, 0}));  // top centre
    wheel.SetRotation(90);  // clockwise: the top moves to the right
    // Unrotated, the tip hangs from the wheel's top edge at y = 400, so its centre is at
    // (500,410), 90 above the wheel's centre. A quarter turn carries it 90 to the right, to
    // (590,500).
    const Rect tipBounds = tip.WorldBounds();
    EXPECT_NEAR(tipBounds.Center().x, 590, 1e-3);
    EXPECT_NEAR(tipBounds.Center().y, 500, 1e-3);

    // The draw list gets the quad unrotated about its rotated centre, and the angle.
    DrawList list;
    DrawContext context(list, tip, 1);
    context.Fill({0, 0, 20, 20}, Color::White());
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_NEAR(list.Commands()[0].destination.Center().x, 590, 1e-3);
    EXPECT_NEAR(list.Commands()[0].destination.width, 20, 1e-3);
    EXPECT_NEAR(list.Commands()[0].rotation, 90, 1e-3);
}

// Puts its children side by side, each 10 units wide: a stand-in for a layout group.
class Row : public Component {
public:
    bool ControlsChildLayout() const override { return true; }
    // Child i starts at x = 10 × i and takes the row's height. The row's own size is read here, so
    // it has to be settled before its children are placed.
    void LayoutChildren() override {
        Node& node = GetNode();
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            node.Child(i).SetTransformFromLayout(
                RectTransform::Fixed({0, 0}, {static_cast<float>(i) * 10, 0}, {10, node.Size().y}, {0, 0}));
    }
};

TEST_F(LayoutTest, ALayoutComponentPlacesChildrenBeforeTheirOwnLayout) {
    Node& row = world.SceneRoot().CreateChild("Row");
    row.SetTransform(RectTransform::Fixed({0, 0}, {0, 0}, {100, 30}, {0, 0}));
    row.AddComponent<Row>();
    // Each Inner fills its Cell, so its bounds come out right only if the cell was placed first.
    // The third cell starts at 2 × 10 = 20.
    for (int i = 0; i < 3; ++i) row.CreateChild("Cell").CreateChild("Inner").SetTransform(RectTransform::Stretch());
    world.Layout();
    ExpectRect(row.Child(2).WorldBounds(), {20, 0, 10, 30});
    ExpectRect(row.Child(2).Child(0).WorldBounds(), {20, 0, 10, 30});
    // Placing children from within the layout pass must not mark the layout dirty again, or it
    // would not settle.
    EXPECT_FALSE(world.LayoutDirty());
}

TEST_F(LayoutTest, FindAndPath) {
    Node& keyboard = world.SceneRoot().CreateChild("Gameplay").CreateChild("Keyboard");
    keyboard.CreateChild("Key 3");
    world.PersistentRoot().CreateChild("Loading");
    // Paths start below the root, whose own name is left out; nodes under the persistent root are
    // found the same way.
    EXPECT_EQ(world.Find("Gameplay/Keyboard/Key 3")->Path(), "Gameplay/Keyboard/Key 3");
    EXPECT_NE(world.Find("Loading"), nullptr);
    // Each step has to name a direct child: skipping Keyboard finds nothing, while a trailing
    // slash does no harm.
    EXPECT_EQ(world.Find("Gameplay/Key 3"), nullptr);
    EXPECT_EQ(world.Find("Gameplay/Keyboard/"), &keyboard);
}

}  // namespace
}  // namespace engine::testing
