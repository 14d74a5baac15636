/*
 * Drives the popup queue through real taps and direct calls. A request builds the popup at once
 * but keeps it inactive until its turn; closing the current one brings up the next, and the
 * manager signals when none is left. The tests follow the open count, the current popup and that
 * signal together, also when a popup is destroyed without being closed.
 */
#include <gtest/gtest.h>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "game/kit/KitButton.h"
#include "game/kit/PopUp.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/PopupFrame.h"
#include "tests/game/kit/KitFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

// A popup as the game's are made: the shared frame, and an ok button that closes it. It notes
// the value it was given as it saw it when it first showed.
class NotePopUp : public PopUp {
public:
    int value = 0;
    // Starts at -1, unlike value's 0, so a popup that never showed can be told from one that saw
    // the default.
    int seenValue = -1;
    int firstShown = 0;
    KitButton* ok = nullptr;

protected:
    void OnFirstShown() override {
        ++firstShown;
        seenValue = value;
    }
};

// Registers three ids with one factory, so tests can queue several popups of the same kind and
// tell them apart by id.
class PopUpManagerTest : public test::KitFixture {
protected:
    PopUpManagerTest() {
        engine::Node& layer = world.SceneRoot().CreateChild("PopUps");
        manager = &layer.AddComponent<PopUpManager>();
        for (const char* id : {"first", "second", "third"}) {
            manager->RegisterPopup(id, [](engine::Node& node) -> PopUp& {
                PopupFrame frame = BuildPopupFrame(node);
                auto& popup = node.AddComponent<NotePopUp>();
                popup.closePopUpBlackButton = &frame.backdrop;
                popup.ok = &BuildRawButton(frame.body, "Ok", ButtonKind::primary, "OK");
                popup.ok->tapSound.clear();  // closing plays the click
                // The capture refers to the component itself, not to a local, so it stays valid
                // after the factory returns. The button sits inside the popup's own node.
                popup.ok->onClick.Connect([&popup] { popup.ClosePopUp(); });
                return popup;
            });
        }
        manager->popUpQueueEmpty.Connect([this] { ++emptied; });
    }

    // Null when nothing is current or when the current popup is of another type.
    NotePopUp* Shown() const { return dynamic_cast<NotePopUp*>(manager->Current()); }

    PopUpManager* manager = nullptr;
    int emptied = 0;
};

TEST_F(PopUpManagerTest, PopupsRequestedTogetherShowOneAfterAnother) {
    auto* first = manager->ShowAs<NotePopUp>("first");
    auto* second = manager->ShowAs<NotePopUp>("second");
    auto* third = manager->ShowAs<NotePopUp>("third");
    second->value = 42;  // handed over while queued
    Step();
    // The count covers the queued popups as well as the one on screen.
    EXPECT_EQ(manager->openPopUpsCounter, 3);
    EXPECT_EQ(Shown(), first);
    EXPECT_FALSE(second->GetNode().ActiveSelf());
    EXPECT_FALSE(third->GetNode().ActiveSelf());

    Tap(first->ok->GetNode());
    EXPECT_TRUE(first->IsClosing());
    // The queue moves on as soon as closing starts; the first popup is still playing its hide
    // animation.
    EXPECT_EQ(Shown(), second);
    EXPECT_EQ(second->seenValue, 42);
    EXPECT_FALSE(third->GetNode().ActiveSelf());
    Step(12);  // the hide animation ends by destroying the popup
    EXPECT_EQ(manager->popUpParent->Find("first"), nullptr);

    Tap(second->ok->GetNode());
    EXPECT_EQ(Shown(), third);
    EXPECT_EQ(emptied, 0);
    Tap(third->ok->GetNode());
    EXPECT_EQ(manager->openPopUpsCounter, 0);
    EXPECT_EQ(emptied, 1);
    // One click for each of the three closes; with a tap sound left on the button there could be
    // more.
    EXPECT_EQ(Played("click"), 3);
    Step(12);
    EXPECT_EQ(manager->popUpParent->ChildCount(), 0u);
}

TEST_F(PopUpManagerTest, BackdropClosesOnlyWhenAllowed) {
    const auto tapCorner = [this] {  // only the backdrop is there
        world.PointerDown(0, {5, 5});
        Step();
        world.PointerUp(0, {5, 5});
        Step();
    };
    auto* locked = manager->ShowAs<NotePopUp>("first");
    ASSERT_NE(locked, nullptr);
    // This flag holds back the backdrop only. ClosePopUp called from code below still closes the
    // popup and lets the second one take its place.
    locked->canClosePopUp = false;
    Step(15);
    tapCorner();
    EXPECT_FALSE(locked->IsClosing());

    auto* open = manager->ShowAs<NotePopUp>("second");
    locked->ClosePopUp();
    Step(15);
    tapCorner();
    EXPECT_TRUE(open->IsClosing());
}

TEST_F(PopUpManagerTest, ClosingPopupIgnoresTaps) {
    auto* popup = manager->ShowAs<NotePopUp>("first");
    int oks = 0;
    // A second handler beside the closing one, so a tap that got through would be counted even
    // though the popup is already closing.
    popup->ok->onClick.Connect([&] { ++oks; });
    Step(15);
    popup->ClosePopUp();
    Tap(popup->ok->GetNode());
    EXPECT_EQ(oks, 0);
    popup->ClosePopUp();  // a second close changes nothing
    // If the second close reached the manager, emptied would be 2, because closing with nothing
    // open signals empty again.
    EXPECT_EQ(manager->openPopUpsCounter, 0);
    EXPECT_EQ(emptied, 1);
}

TEST_F(PopUpManagerTest, UnknownIdIsLoggedAndShowsNothing) {
    engine::testing::LogCapture log;
    EXPECT_EQ(manager->Show("nonexistent"), nullptr);
    EXPECT_TRUE(log.Contains("nonexistent"));
    EXPECT_EQ(manager->openPopUpsCounter, 0);
}

TEST_F(PopUpManagerTest, ClosingWithNothingOpenStaysAtZeroAndSaysEmptyAgain) {
    // The count must stop at 0 rather than fall to -1, which would throw off the popups opened
    // later.
    manager->PopUpClose();
    EXPECT_EQ(manager->openPopUpsCounter, 0);
    EXPECT_EQ(emptied, 1);
}

TEST_F(PopUpManagerTest, PopupDestroyedWithoutClosingDoesNotHoldUpTheQueue) {
    engine::testing::LogCapture log;
    auto* first = manager->ShowAs<NotePopUp>("first");
    auto* second = manager->ShowAs<NotePopUp>("second");
    auto* third = manager->ShowAs<NotePopUp>("third");
    Step();
    first->GetNode().Destroy();
    // The manager notices the loss within one frame and shows the next popup by itself.
    Step();
    EXPECT_EQ(Shown(), second);
    EXPECT_TRUE(log.Contains("without closing"));
    // A queued one that goes away leaves the queue and the count.
    third->GetNode().Destroy();
    Step();
    // Three were requested and two destroyed, one shown and one queued, which leaves 1. Closing
    // the second then brings the count to 0 and signals empty just once.
    EXPECT_EQ(manager->openPopUpsCounter, 1);
    Tap(second->ok->GetNode());
    EXPECT_EQ(manager->openPopUpsCounter, 0);
    EXPECT_EQ(emptied, 1);
}

}  // namespace
}  // namespace game
