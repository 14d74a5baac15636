/*
 * Builds the game's small widgets through their Build functions and checks what a player would see
 * and hear: pressed buttons, contrast, labels, tiles, keys, counters and mirrored layouts. Several
 * widgets read the language or the profile when they are shown, not when the data changes. Their
 * tests therefore change the data and then hide and show the parent node to refresh them.
 * Positions that depend on layout are read after a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "game/kit/CoinController.h"
#include "game/kit/KeyView.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/MirrorInRightToLeft.h"
#include "game/kit/Palette.h"
#include "game/kit/StarController.h"
#include "game/kit/Style.h"
#include "game/kit/TileView.h"
#include "tests/game/kit/KitFixture.h"

namespace game {
namespace {

using WidgetsTest = test::KitFixture;

TEST_F(WidgetsTest, ButtonSinksAndShrinksWhileHeldAndClicksWithASound) {
    KitButton& button = BuildButton(world.SceneRoot(), "Play", ButtonKind::primary, Languagecontroller::next_button);
    int clicks = 0;
    button.onClick.Connect([&] { ++clicks; });
    Step();
    // The resting position is kept because the press is measured against it: the face moves down
    // by the lip and must come back exactly.
    const float faceTop = button.Face().LocalRect().y;
    const engine::Vec2 at = button.GetNode().WorldBounds().Center();

    world.PointerDown(0, at);
    Step(4);  // 60 ms
    EXPECT_NEAR(button.GetNode().Transform().scale.x, Style::pressScale, 1e-4);
    EXPECT_FLOAT_EQ(button.Face().LocalRect().y, faceTop + Style::lip);
    world.PointerUp(0, at);
    // Release has its own animation, and 8 frames at 60 a second are about 133 ms, enough to cover
    // it.
    Step(8);  // 120 ms
    EXPECT_NEAR(button.GetNode().Transform().scale.x, 1, 1e-4);
    EXPECT_FLOAT_EQ(button.Face().LocalRect().y, faceTop);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Played("click"), 1);

    // Once disabled, the same press must not animate, click or sound, so the scale stays at 1 and
    // both counts stay where they were.
    button.SetInteractable(false);
    world.PointerDown(0, at);
    Step(4);
    EXPECT_FLOAT_EQ(button.GetNode().Transform().scale.x, 1);
    world.PointerUp(0, at);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Played("click"), 1);
}

TEST_F(WidgetsTest, ButtonKindsCarryReadableLabels) {
    for (ButtonKind kind : {ButtonKind::primary, ButtonKind::secondary, ButtonKind::danger, ButtonKind::reward}) {
        KitButton& button = BuildRawButton(world.SceneRoot(), "B", kind, "x");
        const engine::Color face = button.TargetGraphic()->GetColor();
        // Measured on the colours the button really uses, so a palette change that brings any of
        // these kinds below 4.5 fails here, with the number of the kind in the message.
        EXPECT_GE(Palette::ContrastRatio(face, button.LabelText()->GetColor()), 4.5) << static_cast<int>(kind);
    }
}

TEST_F(WidgetsTest, LabelShowsItsKeyInTheLanguageOfTheMomentItIsShown) {
    engine::Node& screen = world.SceneRoot().CreateChild("Screen");
    engine::Text& text = BuildLabel(screen, "Title", Languagecontroller::next_button);
    EXPECT_EQ(text.GetText(), Languagecontroller::next_button[0]);
    EXPECT_FALSE(text.RightToLeft());
    screen.SetActive(false);
    // Changed while the screen is hidden. The label looks up its text and direction when it
    // becomes active, using the language slot as the index into the key.
    language.language = Languagecontroller::HebrewSlot;
    screen.SetActive(true);
    EXPECT_EQ(text.GetText(), Languagecontroller::next_button[Languagecontroller::HebrewSlot]);
    EXPECT_TRUE(text.RightToLeft());
}

TEST_F(WidgetsTest, TileLooksAreMarkedBeyondColour) {
    TileView& tile = BuildTile(world.SceneRoot(), "Tile");
    // Looked up by name, so the child built by BuildTile has to stay called "Mark".
    engine::Node& mark = *tile.GetNode().Find("Mark");
    const struct {
        TileLook look;
        Role fill;
        bool marked;
    } cases[] = {{TileLook::empty, Role::surface, false},   {TileLook::filled, Role::surfaceRaised, false},
                 {TileLook::green, Role::pitch, true},      {TileLook::yellow, Role::near, true},
                 {TileLook::grey, Role::miss, false}};
    // One tile goes through all the looks, so the order counts: grey comes right after yellow and
    // proves that the mark is also taken away again.
    for (const auto& c : cases) {
        tile.SetLook(c.look);
        EXPECT_EQ(tile.Background().GetColor(), Palette::Fill(c.fill)) << static_cast<int>(c.look);
        EXPECT_EQ(mark.ActiveSelf(), c.marked) << static_cast<int>(c.look);
    }
    tile.SetLetter("A");
    EXPECT_EQ(tile.Letter(), "A");
}

TEST_F(WidgetsTest, GreyKeyIsStruckAndDimmedAndHiddenKeyTakesNoTaps) {
    KeyView& key = BuildKey(world.SceneRoot(), "Key", "B");
    int taps = 0;
    key.Button().onClick.Connect([&] { ++taps; });
    auto& group = *key.GetNode().GetComponent<engine::OpacityGroup>();
    engine::Node& strike = *key.Button().Face().Find("Strike");
    Step();

    key.SetLook(KeyLook::grey);
    EXPECT_TRUE(strike.ActiveSelf());
    EXPECT_LT(group.Alpha(), 1);
    Tap(key.GetNode());
    EXPECT_EQ(taps, 1);  // a grey key still types

    // Hiding works through opacity, and the key must also refuse the tap: the count stays at 1.
    key.SetLook(KeyLook::hidden);
    EXPECT_EQ(group.Alpha(), 0);
    Tap(key.GetNode());
    EXPECT_EQ(taps, 1);

    // Going back to normal has to undo both earlier looks, the strike as well as the opacity.
    key.SetLook(KeyLook::normal);
    EXPECT_FALSE(strike.ActiveSelf());
    EXPECT_EQ(group.Alpha(), 1);
    Tap(key.GetNode());
    EXPECT_EQ(taps, 2);
}

TEST_F(WidgetsTest, CountersShowTheBalanceEachTimeTheyAreShown) {
    profile.coins = 12345;
    profile.levelsDataBase.push_back({});
    // The entry is tied to the database the profile is currently on, and its 7 stars are what the
    // star counter shows.
    profile.levelsDataBase.back().dataBase = profile.currentDataBase;
    profile.levelsDataBase.back().stars = 7;
    engine::Node& bar = world.SceneRoot().CreateChild("Bar");
    CoinController& coins = BuildCoinCounter(bar, "Coins", profile);
    StarController& stars = BuildStarCounter(bar, "Stars", profile);
    EXPECT_EQ(coins.Text().GetText(), "12.35K");
    EXPECT_EQ(stars.Text().GetText(), "7");

    // Changed behind the counter's back. AddToAllShown adds to the amount on display, 12345 + 5 =
    // 12350, and does not read the profile; the 90 appears once the bar is shown again.
    profile.coins = 90;
    CoinController::AddToAllShown(5);
    EXPECT_EQ(coins.Amount(), 12350);
    bar.SetActive(false);
    bar.SetActive(true);
    EXPECT_EQ(coins.Text().GetText(), "90");
    EXPECT_EQ(CoinController::Instance, &coins);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(WidgetsTest, RowsAndCornersMirrorInRightToLeftLanguagesEachTimeTheyAreShown) {
    engine::Node& screen = world.SceneRoot().CreateChild("Screen");
    // Stretched over the whole screen, so the 1080 in the mirrored check below is the width the
    // corner button is measured against.
    screen.SetTransform(engine::RectTransform::Stretch());
    engine::Node& row = Box(screen, "Row", {0, 0, 1000, 100});
    auto& layout = row.AddComponent<engine::LinearLayoutGroup>(engine::LinearLayoutGroup::Axis::Horizontal);
    for (int i = 0; i < 2; ++i) row.CreateChild("Item " + std::to_string(i)).SetSize({100, 100});
    row.AddComponent<MirrorInRightToLeft>();
    engine::Node& back = screen.CreateChild("Back");
    back.SetTransform(engine::RectTransform::Fixed({0, 0}, {40, 40}, {100, 100}, {0, 0}));
    back.AddComponent<MirrorInRightToLeft>();
    Step();
    EXPECT_LT(row.Child(0).WorldBounds().x, row.Child(1).WorldBounds().x);
    EXPECT_FLOAT_EQ(back.WorldBounds().x, 40);

    // The second language starts from an already mirrored screen. A mirror that merely flipped at
    // each showing would put the row and the button back to left-to-right here.
    for (int slot : {Languagecontroller::HebrewSlot, Languagecontroller::ArabicSlot}) {
        screen.SetActive(false);
        language.language = slot;
        screen.SetActive(true);
        Step();
        EXPECT_TRUE(layout.reverseArrangement);
        EXPECT_GT(row.Child(0).WorldBounds().x, row.Child(1).WorldBounds().x) << slot;
        // The margin of 40 moves to the other side: the right edge lands at 1040, which puts the
        // 100 wide button at x = 940.
        EXPECT_FLOAT_EQ(back.WorldBounds().Right(), 1080 - 40) << slot;
    }

    screen.SetActive(false);
    // Back in slot 0 the original arrangement and margin have to return, so mirroring must not
    // lose them.
    language.language = 0;
    screen.SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(back.WorldBounds().x, 40);
    EXPECT_FALSE(layout.reverseArrangement);
}

}  // namespace
}  // namespace game
