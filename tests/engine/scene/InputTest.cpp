/*
 * Sends pointer and key events straight into the fixture's world and checks which component hooks
 * answer, and in what order. A Target appends its node's name and the event to the journal that a
 * test shares among its nodes, so comparing one vector proves both the receiver and the sequence.
 * Boxes are placed under the scene root, pointer calls follow, and the journal is read right after
 * them, since the hooks run inside those calls. Only the popup test needs a frame step, to let a
 * destroyed node go.
 */
#include <gtest/gtest.h>

#include "tests/engine/SceneFixture.h"

namespace engine::testing {
namespace {

// A pressable, draggable rectangle that records what reaches it.
class Target : public Component {
public:
    // The journal is held by reference and must outlive the component. The mask is handed back
    // unchanged by PointerHandling, so each test decides whether its node takes presses or drags.
    Target(std::vector<std::string>& journalRef, unsigned handlingKinds) : journal(journalRef), kinds(handlingKinds) {}
    bool IsRaycastTarget() const override { return true; }
    unsigned PointerHandling() const override { return kinds; }
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override {
        Note("click");
        // Comes after the note, which still reads the node's name.
        if (destroyOnClick) GetNode().Destroy();
    }
    void OnPointerCancel() override { Note("cancel"); }
    // Only the vertical part of the delta is noted, cut to a whole number, so that a drag of 30
    // compares exactly as "begin 30".
    void OnBeginDrag(const PointerEvent& e) override { Note("begin " + std::to_string(static_cast<int>(e.delta.y))); }
    void OnDrag(const PointerEvent& e) override { Note("drag " + std::to_string(static_cast<int>(e.delta.y))); }
    void OnEndDrag(const PointerEvent&) override { Note("end"); }
    bool destroyOnClick = false;

private:
    void Note(const std::string& what) { journal.push_back(GetNode().Name() + " " + what); }
    std::vector<std::string>& journal;
    unsigned kinds;
};

// Makes a subtree transparent to input, like an opacity group that does not block.
class PassThrough : public Component {
public:
    bool AllowsRaycastsInSubtree() const override { return false; }
};

// Blocks by covering, handling nothing itself.
class Blocker : public Component {
public:
    bool IsRaycastTarget() const override { return true; }
};

class InputTest : public SceneFixture {
protected:
    // Presses and releases at one point with no move and no frame between.
    void Tap(Vec2 p) {
        world.PointerDown(0, p);
        world.PointerUp(0, p);
    }
};

TEST_F(InputTest, TheTopmostTargetTakesTheTap) {
    Box(world.SceneRoot(), "Below", {0, 0, 100, 100}).AddComponent<Target>(journal, Component::HandlesPress);
    Box(world.SceneRoot(), "Above", {50, 50, 100, 100}).AddComponent<Target>(journal, Component::HandlesPress);
    // Below spans 0 to 100 and Above 50 to 150 on both axes, so (75,75) lies in both and the later
    // sibling wins, while (25,25) lies in Below alone.
    Tap({75, 75});
    Tap({25, 25});
    EXPECT_EQ(journal, (std::vector<std::string>{"Above down", "Above up", "Above click", "Below down", "Below up",
                                                 "Below click"}));
}

TEST_F(InputTest, AFullScreenBlockerStopsTapsAndAPassThroughGroupDoesNot) {
    Box(world.SceneRoot(), "Button", {0, 0, 100, 100}).AddComponent<Target>(journal, Component::HandlesPress);
    Node& overlay = Box(world.SceneRoot(), "Overlay", {0, 0, 1080, 1920});
    overlay.AddComponent<Blocker>();
    Tap({50, 50});
    // The tap ends at the overlay. Neither the overlay nor an ancestor handles presses, and the
    // covered button is its sibling, not its ancestor.
    EXPECT_TRUE(journal.empty());
    overlay.AddComponent<PassThrough>();
    Tap({50, 50});
    // The first tap left nothing, so these three entries are one tap's down, up and click.
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(InputTest, PressesBubbleToTheFirstAncestorThatHandlesThem) {
    Node& button = Box(world.SceneRoot(), "Button", {0, 0, 100, 100});
    button.AddComponent<Target>(journal, Component::HandlesPress);
    // Label covers 10 to 60 across and 10 to 30 down inside the button, so the tap at (20,20) hits
    // it first.
    Box(button, "Label", {10, 10, 50, 20}).AddComponent<Blocker>();
    Tap({20, 20});
    EXPECT_EQ(journal.back(), "Button click");
}

TEST_F(InputTest, ReleasingOutsideIsNoClick) {
    Box(world.SceneRoot(), "Button", {0, 0, 100, 100}).AddComponent<Target>(journal, Component::HandlesPress);
    world.PointerDown(0, {50, 50});
    world.PointerMove(0, {300, 300});
    // The button that took the press still gets the up, although the pointer has left it; only the
    // click depends on where the release happens.
    world.PointerUp(0, {300, 300});
    EXPECT_EQ(journal, (std::vector<std::string>{"Button down", "Button up"}));
}

TEST_F(InputTest, ADragPastTheThresholdGoesToTheScrollerAndCancelsThePress) {
    Node& list = Box(world.SceneRoot(), "List", {0, 0, 500, 500});
    list.AddComponent<Target>(journal, Component::HandlesDrag);
    Box(list, "Row", {0, 0, 500, 100}).AddComponent<Target>(journal, Component::HandlesPress);
    world.PointerDown(0, {50, 50});
    world.PointerMove(0, {50, 55});  // under the threshold
    // The first reported delta runs from the press point, not from the last move: 80 - 50 = 30,
    // given to both begin and the first drag. The next move reports only its own step, 90 - 80 =
    // 10.
    world.PointerMove(0, {50, 80});
    world.PointerMove(0, {50, 90});
    world.PointerUp(0, {50, 90});
    EXPECT_EQ(journal, (std::vector<std::string>{"Row down", "Row cancel", "List begin 30", "List drag 30",
                                                 "List drag 10", "List end"}));
}

TEST_F(InputTest, APopupDestroyingItselfFromItsOwnClickIsSafe) {
    Node& popup = Box(world.SceneRoot(), "Popup", {0, 0, 100, 100});
    popup.AddComponent<Target>(journal, Component::HandlesPress).destroyOnClick = true;
    Tap({50, 50});
    Tap({50, 50});  // the popup is going: the second tap finds nothing
    Step();
    Tap({50, 50});
    EXPECT_EQ(journal, (std::vector<std::string>{"Popup down", "Popup up", "Popup click"}));
    EXPECT_EQ(world.Find("Popup"), nullptr);
}

TEST_F(InputTest, HidingTheTargetMidPressDropsTheRestOfThePress) {
    Node& button = Box(world.SceneRoot(), "Button", {0, 0, 100, 100});
    button.AddComponent<Target>(journal, Component::HandlesPress);
    world.PointerDown(0, {50, 50});
    // The button is shown again before the release and lies under the pointer, so the missing up
    // and click can only come from the press having been forgotten.
    button.SetActive(false);
    button.SetActive(true);
    world.PointerUp(0, {50, 50});
    EXPECT_EQ(journal, (std::vector<std::string>{"Button down"}));
}

TEST_F(InputTest, EscapeIsTheBackKey) {
    int backs = 0;
    auto connection = world.backPressed.Connect([&backs] { ++backs; });
    world.KeyDown(Key::Escape);
    // A second key shows that the signal is tied to Escape: the count stays at 1.
    world.KeyDown(Key::Enter);
    EXPECT_EQ(backs, 1);
}

}  // namespace
}  // namespace engine::testing
