// The menus on the real main scene, over the packaged content: the level map's cards, the grid,
// unlocking by stars and by coins, and the level popups.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FakeHttp.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Gameplay.h"
#include "game/kit/Icon.h"
#include "game/kit/KitArt.h"
#include "game/kit/KitButton.h"
#include "game/kit/Palette.h"
#include "game/services/Languagecontroller.h"
#include "game/startup/GameHelper.h"
#include "game/startup/PackagedResources.h"
#include "game/ui/CategoryPicture.h"
#include "game/ui/CelebCell.h"
#include "game/ui/CelebScreen.h"
#include "game/ui/LevelCell.h"
#include "game/ui/LevelsScrollRect.h"
#include "game/ui/PopUpLevelCompleted.h"
#include "game/ui/PopUpLevelUnlocked.h"
#include "game/ui/PopUpNewLevel.h"
#include "tests/game/ui/MainSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

// Adds lookups for the cards of the level map and the cells of the grid. They go through the
// scene's static instances, so they work after Open has run. The map's list keeps rows just for
// what is in view, keyed by level index, and at() throws for a level that has no row at the
// moment.
class MainSceneTest : public testing::MainSceneFixture {
protected:
    LevelCell& CardOf(int index) {
        auto* card = LevelsScrollRect::Instance->recyclingList.ShownRows().at(index)->GetComponent<LevelCell>();
        if (!card) throw std::runtime_error("row " + std::to_string(index) + " is no level card");
        return *card;
    }
    std::string CardPath(int index) {
        return LevelsScrollRect::Instance->recyclingList.ShownRows().at(index)->Path();
    }
    // Gives -1 when nothing is locked. Callers assert a result above 0, which also rules out a
    // locked first level. The answer depends on when it is asked: scene start opens levels whose
    // stars are there, so before and after Open it can differ.
    int LevelIndexOfFirstLocked() {
        for (std::size_t i = 0; i < Data().levelProgresses.size(); ++i)
            if (Data().levelProgresses[i].levelState == static_cast<int>(LevelState::locked)) return static_cast<int>(i);
        return -1;
    }
    // Returns the cells in child order. Destroyed cells are left out because they remain children
    // until the end of the frame, so counting children right after the grid shrank would give too
    // many.
    std::vector<CelebCell*> Cells() {
        std::vector<CelebCell*> cells;
        engine::Node& grid = Node(kGrid);
        for (std::size_t i = 0; i < grid.ChildCount(); ++i)
            if (auto* cell = grid.Child(i).GetComponent<CelebCell>(); cell && !grid.Child(i).IsDestroyed())
                cells.push_back(cell);
        return cells;
    }
    void OpenGrid(MainMenuController& menu, int levelIndex) {
        // Set before the switch, because the grid takes its level from this index when it is
        // shown.
        menu.currentLevelIndex = levelIndex;
        Go(menu, Screens::celebs);
    }
    // Switches and waits for the fade, which takes no touches while it plays.
    void Go(MainMenuController& menu, Screens screen) {
        menu.GoToScreen(screen);
        Step(kFadeFrames);
    }
    // A third of a second at 60 frames per second. A tap sent earlier would be swallowed by the
    // fade.
    static constexpr int kFadeFrames = 20;
};

TEST_F(MainSceneTest, TheMapOpensWithEachLevelInItsStateAndTheTopBarOfTheMap) {
    MainMenuController& menu = Open();
    EXPECT_EQ(menu.currentScreen, Screens::levels);
    EXPECT_FALSE(Shown("MainScene/Safe/TopBar/Back"));
    EXPECT_TRUE(Shown("MainScene/Safe/TopBar/Settings"));
    EXPECT_EQ(TextAt("MainScene/Safe/TopBar/Coins/Amount"), std::to_string(GameData::Instance().coins));

    LevelCell& open = CardOf(0);
    EXPECT_EQ(open.levelText->GetText(), "LEVEL 1");
    EXPECT_TRUE(open.progressionObject->ActiveSelf());
    EXPECT_FALSE(open.lockObject->ActiveSelf());
    EXPECT_EQ(open.progressionText->GetText(), "0/" + std::to_string(Level(0).levels.size()));

    // Asked after Open, so this level is one that scene start really left locked.
    const int locked = LevelIndexOfFirstLocked();
    ASSERT_GT(locked, 0);
    LevelCell& lockedCard = CardOf(locked);
    EXPECT_TRUE(lockedCard.lockObject->ActiveSelf());
    EXPECT_FALSE(lockedCard.progressionObject->ActiveSelf());
    // The level's whole star requirement, not the stars still missing.
    EXPECT_EQ(lockedCard.starAmount->GetText(), std::to_string(Level(locked).starAmount));
    EXPECT_EQ(lockedCard.coinsAmount->GetText(), std::to_string(Level(locked).coinAmount));
    ASSERT_NE(menu.nextUnlockedLevel, nullptr);
    // Compares addresses: the controller points at the entry inside the profile and not at a copy,
    // so a change to the entry is seen through both.
    EXPECT_EQ(menu.nextUnlockedLevel, &Level(locked));
}

// Changes the first level in the profile and reads the redrawn card. With 3 of 12 questions done
// the text is "3/12" and the bar is filled to 3 / 12 = 0.25; the twelve is the packaged question
// count of that level. A requirement of 99 moves the star by kStarShiftNarrow, while 100, one
// digit wider, leaves it at 0.
TEST_F(MainSceneTest, ACardDrawsItsBarItsDoneStateAndWhereItsStarSits) {
    Open();
    struct Case {
        const char* name;
        LevelState state;
        int doneCount;
        int starAmount;
        // Null means that the localized word for a done level is expected in place of a count.
        const char* text;
        float fill;
        float starX;
    };
    const std::vector<Case> cases = {
        {"3 of 12 done", LevelState::progress, 3, 0, "3/12", 0.25f, 0},
        {"done", LevelState::done, 12, 0, nullptr, 1, 0},
        {"needs 99 stars", LevelState::locked, 0, 99, nullptr, 0, LevelCell::kStarShiftNarrow},
        {"needs 100 stars", LevelState::locked, 0, 100, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        LevelProgress& level = Level(0);
        level.levelState = static_cast<int>(c.state);
        level.doneCount = c.doneCount;
        level.starAmount = c.starAmount;
        // The entry was changed directly, so the list has to be told to draw its cards again, and
        // the step gives it the frame to do so.
        LevelsScrollRect::Instance->ReloadLevels();
        Step();
        // Looked up again in each pass, since a reload may put a level on another card.
        LevelCell& card = CardOf(0);
        if (c.state == LevelState::locked) {
            EXPECT_TRUE(card.lockObject->ActiveSelf()) << c.name;
            EXPECT_EQ(card.starAmount->GetText(), std::to_string(c.starAmount)) << c.name;
            EXPECT_FLOAT_EQ(card.starTransform->Transform().anchoredPosition.x, c.starX) << c.name;
        } else {
            const std::string done(Languagecontroller::Text(Languagecontroller::level_progress_done));
            EXPECT_EQ(card.progressionText->GetText(), c.text ? std::string(c.text) : done) << c.name;
            EXPECT_FLOAT_EQ(card.progressFill->FillAmount(), c.fill) << c.name;
        }
    }
}

TEST_F(MainSceneTest, AVipTitleIsInThePlayersLanguageOrElseInEnglish) {
    // Takes the first VIP level that has titles at all; the loop stops as soon as one is found.
    int vip = -1;
    for (std::size_t i = 0; i < Data().levelProgresses.size() && vip < 0; ++i)
        if (Data().levelProgresses[i].isVip && Data().levelProgresses[i].titleLang) vip = static_cast<int>(i);
    ASSERT_GE(vip, 0) << "the packaged content has a VIP level";
    // A copy, not a reference: the loop below erases from the level's own titles and restores them
    // from here before each case.
    const auto titles = *Level(vip).titleLang;
    struct Case {
        int slot;
        bool dropLanguage;
        std::string expected;
    };
    // Slot 1 finds its French title. Slot 2 has its own title removed and falls back to English,
    // and slot 0 reads English directly.
    const std::vector<Case> cases = {
        {1, false, titles.at("fr")},
        {2, true, titles.at("en")},
        {0, false, titles.at("en")},
    };
    Open();
    for (const Case& c : cases) {
        language.language = c.slot;
        Level(vip).titleLang = titles;
        if (c.dropLanguage) Level(vip).titleLang->erase(std::string(Languagecontroller::language_code[c.slot]));
        LevelsScrollRect::Instance->ReloadLevels();
        Step();
        EXPECT_EQ(CardOf(vip).levelText->GetText(), c.expected) << "slot " << c.slot;
    }
}

// The text colour follows the level's category: gold for a coach, the background colour for the
// others tried here. One card is enough, as its category is changed and the list reloaded for each
// pair.
TEST_F(MainSceneTest, TheBadgeNameIsLightOnlyForCoaches) {
    Open();
    for (const auto& [category, role] : std::vector<std::pair<CategoryFootball, Role>>{
             {CategoryFootball::coach, Role::gold}, {CategoryFootball::player, Role::background},
             {CategoryFootball::club, Role::background}}) {
        Level(0).categoryId = static_cast<int>(category);
        LevelsScrollRect::Instance->ReloadLevels();
        Step();
        const engine::Color color = CardOf(0).picture->shieldText->GetColor();
        const engine::Color expected = Palette::Fill(role);
        EXPECT_EQ(color.r, expected.r) << static_cast<int>(category);
        EXPECT_EQ(color.g, expected.g) << static_cast<int>(category);
    }
}

// Walks down from map to grid to question and back up again, by taps alone. The current screen
// changes within the frames of a tap, but the fade that follows takes no touches, so a wait of
// kFadeFrames stands before each further tap.
TEST_F(MainSceneTest, AnOpenCardOpensItsGridAndACellOpensItsQuestionAndBackReturns) {
    MainMenuController& menu = Open();
    Tap(CardPath(0));
    EXPECT_EQ(menu.currentScreen, Screens::celebs);
    EXPECT_EQ(menu.currentLevelIndex, 0);
    Step(kFadeFrames);
    EXPECT_EQ(Cells().size(), Level(0).levels.size());
    EXPECT_EQ(TextAt("MainScene/Safe/Screens/Celebs/Header/Title"), "LEVEL 1");
    EXPECT_TRUE(Shown("MainScene/Safe/TopBar/Back"));

    // The cells exist once the grid has been shown, so the path is looked up here and not earlier.
    // The cell at position 4 must give question index 4.
    Tap(Cells()[4]->GetNode().Path());
    EXPECT_EQ(menu.currentScreen, Screens::gamePlay);
    EXPECT_EQ(menu.currentCelebIndex, 4);

    Step(kFadeFrames);
    Tap("MainScene/Safe/TopBar/Back");
    EXPECT_EQ(menu.currentScreen, Screens::celebs);
    Step(kFadeFrames);
    Tap("MainScene/Safe/TopBar/Back");
    EXPECT_EQ(menu.currentScreen, Screens::levels);
    EXPECT_FALSE(Shown("MainScene/Safe/TopBar/Back"));
}

TEST_F(MainSceneTest, ALockedLevelOpensAtSceneStartOnceItsStarsAreThere) {
    const int locked = LevelIndexOfFirstLocked();
    ASSERT_GT(locked, 0);
    // Exactly the required number is enough. It is set before Open because the check against the
    // stars runs at scene start, and the index is taken before that too, while the level still
    // counts as locked.
    Data().stars = Level(locked).starAmount;
    MainMenuController& menu = Open();
    EXPECT_EQ(Level(locked).levelState, static_cast<int>(LevelState::progress));
    ASSERT_NE(menu.nextUnlockedLevel, nullptr);
    // The pointer must have moved on to another level that is still locked, so the packaged
    // content needs at least two locked levels here.
    EXPECT_NE(menu.nextUnlockedLevel, &Level(locked));
    EXPECT_EQ(menu.nextUnlockedLevel->levelState, static_cast<int>(LevelState::locked));
    EXPECT_TRUE(CardOf(locked).progressionObject->ActiveSelf());
}

TEST_F(MainSceneTest, UnlockingByCoinsPaysOnceAndOpensTheLevelOrSendsToTheStore) {
    struct Case {
        const char* name;
        int coins;
        bool opens;
    };
    const int locked = LevelIndexOfFirstLocked();
    ASSERT_GT(locked, 0);
    const int price = Level(locked).coinAmount;
    ASSERT_GT(price, 0);
    // With price + 7 coins the purchase leaves 7 and opens the level. With price - 1, a single
    // coin short, nothing is taken and the store opens.
    for (const Case& c : std::vector<Case>{{"enough coins", price + 7, true}, {"too few coins", price - 1, false}}) {
        GameData::Instance().coins = c.coins;
        GameData::Instance().totalCoinsSpend = 0;
        // Both cases share one profile, and the first has already opened this level, so it is
        // locked again before the scene is built.
        Level(locked).levelState = static_cast<int>(LevelState::locked);
        MainMenuController& menu = Open();
        Tap(CardPath(locked));
        auto* popup = dynamic_cast<PopUpLevelUnlocked*>(CurrentPopup());
        ASSERT_NE(popup, nullptr) << c.name;
        EXPECT_EQ(popup->levelProgress, &Level(locked)) << c.name;
        EXPECT_EQ(popup->coinAmount->GetText(), std::to_string(price)) << c.name;
        EXPECT_EQ(menu.currentScreen, Screens::levels) << "a locked level never opens the grid";

        Step(20);  // the show animation
        // A second tap while the popup leaves must not pay again.
        Tap(popup->unlockButton->GetNode().Path());
        // Calls the handler directly, past the pointer input, so the popup itself has to refuse
        // the second payment and cannot rely on touches being blocked.
        popup->UnlockLevelClick();
        // Long enough for the popup to finish leaving; until then it could still be the current
        // one.
        Step(30);
        const int spent = c.opens ? price : 0;
        EXPECT_EQ(GameData::Instance().coins, c.coins - spent) << c.name;
        EXPECT_EQ(GameData::Instance().totalCoinsSpend, spent) << c.name;
        EXPECT_EQ(Level(locked).levelState, static_cast<int>(c.opens ? LevelState::progress : LevelState::locked))
            << c.name;
        EXPECT_EQ(menu.storeScreen->ActiveSelf(), !c.opens) << c.name;
        EXPECT_EQ(CurrentPopup(), nullptr) << c.name;
        if (c.opens) {
            EXPECT_NE(menu.nextUnlockedLevel, &Level(locked)) << c.name;
            EXPECT_TRUE(CardOf(locked).progressionObject->ActiveSelf()) << c.name;
        }
        world.ClearScene();
        Step();
    }
}

TEST_F(MainSceneTest, ALevelThatOpenedWhileItsUnlockPopupWaitedCostsNothing) {
    const int locked = LevelIndexOfFirstLocked();
    ASSERT_GT(locked, 0);
    // One coin more than the price, so an unchanged balance cannot be explained by too few coins.
    // The popup has to look at the level's state at the moment of the click, not at what it was
    // when the popup opened.
    GameData::Instance().coins = Level(locked).coinAmount + 1;
    Open();
    Tap(CardPath(locked));
    auto* popup = dynamic_cast<PopUpLevelUnlocked*>(CurrentPopup());
    ASSERT_NE(popup, nullptr);
    Level(locked).levelState = static_cast<int>(LevelState::progress);  // its stars came in meanwhile
    Step(20);
    Tap(popup->unlockButton->GetNode().Path());
    EXPECT_EQ(GameData::Instance().coins, Level(locked).coinAmount + 1);
    EXPECT_EQ(GameData::Instance().totalCoinsSpend, 0);
}

TEST_F(MainSceneTest, AFinishedLevelPaysItsRewardOnceWhenTheMapShows) {
    // Set before Open, since the reward popup comes up when the map is first shown.
    GameData::Instance().levelCompleted = 3;
    const int coins = GameData::Instance().coins;
    MainMenuController& menu = Open();
    auto* popup = dynamic_cast<PopUpLevelCompleted*>(CurrentPopup());
    ASSERT_NE(popup, nullptr);
    // Already back to -1 while the popup is still open. This is what keeps later visits to the map
    // from paying for the same level again.
    EXPECT_EQ(GameData::Instance().levelCompleted, -1);
    EXPECT_FALSE(popup->claim->ActiveSelf());
    // Turns the delay from seconds into frames at 60 per second, with two frames to spare. The
    // claim part is hidden before that and visible after it.
    Step(static_cast<int>(PopUpLevelCompleted::kAmountDelay * 60) + 2);
    EXPECT_TRUE(popup->claim->ActiveSelf());
    EXPECT_EQ(popup->amountText->GetText(), std::to_string(CloudSettings::Instance().levelCompleteReward));
    EXPECT_FALSE(popup->noThanksButton->GetNode().ActiveSelf());
    // The refusal button comes last, after the delay of the claim buttons plus its own, so both
    // are added up here.
    Step(static_cast<int>((PopUpLevelCompleted::kClaimButtonsDelay + PopUpLevelCompleted::kNoThanksDelay) * 60) + 2);
    ASSERT_TRUE(popup->noThanksButton->GetNode().ActiveInHierarchy());
    Tap(popup->noThanksButton->GetNode().Path());
    // A second click, sent straight to the handler while the popup is leaving, must not add the
    // reward again.
    popup->NoThanksClick();
    EXPECT_EQ(GameData::Instance().coins, coins + CloudSettings::Instance().levelCompleteReward);
    Step(30);
    EXPECT_EQ(CurrentPopup(), nullptr);

    // Back on the map later: nothing more to pay.
    Go(menu, Screens::celebs);
    Go(menu, Screens::levels);
    EXPECT_EQ(CurrentPopup(), nullptr);
}

TEST_F(MainSceneTest, AClaimWithNoVideoPaysNothingAndSaysSoAfterTheRewardPopup) {
    GameData::Instance().levelCompleted = 2;
    const int coins = GameData::Instance().coins;
    Open();
    auto* popup = dynamic_cast<PopUpLevelCompleted*>(CurrentPopup());
    ASSERT_NE(popup, nullptr);
    // Waits until the claim button is up: the amount's delay, then the buttons' delay, and a few
    // spare frames.
    Step(static_cast<int>((PopUpLevelCompleted::kAmountDelay + PopUpLevelCompleted::kClaimButtonsDelay) * 60) + 4);
    ASSERT_TRUE(popup->claimButton->GetNode().ActiveInHierarchy());
    Tap(popup->claimButton->GetNode().Path());
    Step(2);
    EXPECT_EQ(GameData::Instance().coins, coins);
    EXPECT_EQ(CurrentPopup(), popup) << "the reward stays on offer";
    // One popup shows at a time, so the message about the missing video waits in the queue behind
    // the reward and does not replace it.
    ASSERT_EQ(PopUpManager::Instance->waitingPopUps.size(), 1u);
    EXPECT_EQ(PopUpManager::Instance->waitingPopUps.front()->GetNode().Name(), PopUpManager::kNoAds);
}

TEST_F(MainSceneTest, TheNewLevelPopupNamesTheOpenedLevelAndMovesToTheNextLockedOne) {
    MainMenuController& menu = Open();
    ASSERT_NE(menu.nextUnlockedLevel, nullptr);
    // Kept aside because opening the popup moves the controller's pointer on to the next locked
    // level, while the title must still name this one.
    LevelProgress* opened = menu.nextUnlockedLevel;
    opened->levelState = static_cast<int>(LevelState::progress);  // the solve opened it
    PopUpManager::Instance->OpenNewLevelOpen();
    Step(2);
    auto* popup = dynamic_cast<PopUpNewLevel*>(CurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->levelTitle->GetText(), "LEVEL " + std::to_string(opened->levelNum));
    ASSERT_NE(menu.nextUnlockedLevel, nullptr);
    EXPECT_NE(menu.nextUnlockedLevel, opened);
    EXPECT_EQ(menu.nextUnlockedLevel->levelState, static_cast<int>(LevelState::locked));
}

TEST_F(MainSceneTest, TheGridOpensAtTheFirstUnsolvedRowAndKeepsItsPlaceOnTheSameLevel) {
    // Long levels, so the grid has somewhere to scroll.
    Level(1).levels.resize(30, Level(1).levels.back());
    Level(2).levels.resize(30, Level(2).levels.back());
    MainMenuController& menu = Open();
    // Marked before the grid is first shown, as the starting place is worked out from these flags
    // when a level's grid opens.
    for (int q = 0; q < 5; ++q) Level(1).levels[static_cast<std::size_t>(q)].isDone = true;
    for (QuestionProgress& q : Level(2).levels) q.isDone = true;
    auto& grid = *CelebScreen::Instance;
    const float pitch = grid.gridLayoutGroup->cellSize.y + grid.gridLayoutGroup->cellSpacing.y;
    const float spacing = grid.gridLayoutGroup->cellSpacing.y;

    OpenGrid(menu, 1);
    // The grid has three columns. With questions 0 to 4 solved the first open one is question 5,
    // in row 5 / 3 = 1, so the offset is one row pitch plus one spacing.
    EXPECT_FLOAT_EQ(CelebScreen::ScrollPositionFor(Level(1), grid.gridLayoutGroup->cellSize.y, spacing), pitch + spacing);
    const float afterOpen = grid.scrollRect->Offset().y;
    EXPECT_FLOAT_EQ(afterOpen, pitch + spacing);
    grid.scrollRect->SetOffset({0, afterOpen + 40});
    // Read back and not assumed to be afterOpen + 40, since the scroll view may limit an offset to
    // its content.
    const float moved = grid.scrollRect->Offset().y;
    Go(menu, Screens::gamePlay);
    // Leaves through gameplay and comes back with the same level index, so the player's own scroll
    // place must win over the computed one.
    OpenGrid(menu, 1);
    EXPECT_FLOAT_EQ(grid.scrollRect->Offset().y, moved) << "the same level keeps its place";

    // With no unsolved question left the position is that of the row after the last: 30 / 3 = 10
    // pitches plus one spacing.
    const auto n = static_cast<float>(Level(2).levels.size());
    EXPECT_FLOAT_EQ(CelebScreen::ScrollPositionFor(Level(2), grid.gridLayoutGroup->cellSize.y, spacing),
                    pitch * std::floor(n / 3) + spacing);
}

TEST_F(MainSceneTest, TheGridFollowsTheLevelsSizeConnectorsAndTicks) {
    MainMenuController& menu = Open();
    // Seven questions make two full rows and a single cell in the third, which covers both the
    // connectors between rows and a short last row.
    Level(1).levels.resize(7);
    Level(1).levels[0].isDone = true;
    Level(1).levels[1].isDone = true;
    Level(1).levels[0].categoryId = static_cast<int>(CategoryFootball::player);
    Level(1).levels[1].categoryId = static_cast<int>(CategoryFootball::stadiums);
    Level(2).levels.resize(9);
    // Another level is opened first, so the cells for level 1 come from a grid that is already
    // filled and has to change its count. Going on to nine questions later checks growth as well.
    OpenGrid(menu, 0);
    EXPECT_EQ(Cells().size(), Level(0).levels.size());
    OpenGrid(menu, 1);
    std::vector<CelebCell*> cells = Cells();
    ASSERT_EQ(cells.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        // The points sit on the first cell of a row that has another row after it: cells 0 and 3.
        // Cell 6 also starts a row, but it is the last one, so it has none.
        EXPECT_EQ(cells[static_cast<std::size_t>(i)]->points->ActiveSelf(), i == 0 || i == 3) << i;
        if (i == 1 || i == 4) {
            EXPECT_TRUE(cells[static_cast<std::size_t>(i)]->lines->ActiveSelf()) << i;
        }
    }
    EXPECT_TRUE(cells[0]->doneImage->ActiveSelf());
    // The tick's place depends on the shape of the picture: question 0 is a player on a shield and
    // question 1 a stadium, which is why their categories were set above.
    EXPECT_EQ(cells[0]->doneImage->Transform().anchoredPosition, CelebCell::kTickOnShield);
    EXPECT_EQ(cells[1]->doneImage->Transform().anchoredPosition, CelebCell::kTickOnStadium);
    EXPECT_FALSE(cells[2]->doneImage->ActiveSelf());
    EXPECT_EQ(cells[0]->picture->celebImage->GetColor().r, Palette::Fill(Role::muted).r) << "done cells are dimmed";

    OpenGrid(menu, 2);
    Step();  // surplus cells leave at the end of the frame
    EXPECT_EQ(Cells().size(), 9u);
}

TEST_F(MainSceneTest, RightToLeftRowsOfTheGridStartAtTheRight) {
    // Chosen before Open, so the scene is laid out from right to left from its first frame.
    language.language = Languagecontroller::HebrewSlot;
    Level(1).levels.resize(7);
    MainMenuController& menu = Open();
    OpenGrid(menu, 1);
    // Cells by question: the grid's own nodes, named in question order.
    auto x = [this](int question) {
        // Looks cells up by name, so the test does not depend on the order in which a mirrored
        // layout keeps its children.
        return Node(std::string(kGrid) + "/Cell " + std::to_string(question)).WorldBounds().x;
    };
    EXPECT_GT(x(0), x(1));
    EXPECT_GT(x(1), x(2));
    EXPECT_GT(x(3), x(5));
    // Seven questions leave question 6 alone in the third row, and it must line up with question 0
    // at the right edge.
    EXPECT_FLOAT_EQ(x(6), x(0)) << "a short last row starts at the right too";
}

TEST_F(MainSceneTest, AQuestionTheGridCannotShowIsReportedAndTheRestStillShows) {
    // One question loses its picture name and the next its answer, both before the scene is built,
    // so each kind of gap is met once when the grid opens.
    Level(0).levels[2].imageName.clear();
    Level(0).levels[3].answer.clear();
    engine::testing::LogCapture log;
    MainMenuController& menu = Open();
    OpenGrid(menu, 0);
    // A question that cannot be shown still keeps its cell. Positions therefore go on matching
    // question indexes, and the intact question 4 after the gaps still asks for its own picture.
    EXPECT_EQ(Cells().size(), Level(0).levels.size());
    EXPECT_TRUE(log.Contains("no picture name"));
    EXPECT_TRUE(log.Contains("empty answer"));
    EXPECT_EQ(Cells()[4]->picture->lastRequest.name, Level(0).levels[4].imageName);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Works on plain numbers with a card pitch of 100. The distance is (index - 2) * 100, so index 10
// gives 800, and it is capped at (100 - 5) * 100 = 9500, which index 99 reaches instead of 9700.
// There is no lower cap: index 0 gives -200. In this table the duration is 1 second plus 0.02 per
// index and keeps growing after the distance is capped.
TEST(LevelsScrollPlan, MovesByIndexMinusTwoCardsButNeverPastTheLastScreenful) {
    struct Case {
        int index;
        int count;
        float distance;
        double duration;
    };
    const std::vector<Case> cases = {
        {0, 100, -200, 1}, {2, 100, 0, 1.04}, {10, 100, 800, 1.2}, {99, 100, 9500, 2.98}, {100, 100, 9500, 3},
    };
    for (const Case& c : cases) {
        const auto plan = LevelsScrollRect::PlanScroll(c.index, c.count, 100);
        EXPECT_FLOAT_EQ(plan.distance, c.distance) << c.index;
        EXPECT_NEAR(plan.duration, c.duration, 1e-9) << c.index;
    }
}

class LevelMapTest : public testing::MainSceneFixture {};

TEST_F(LevelMapTest, TheScrollToALevelBlocksTouchesUntilItArrivesAndTheFirstLevelsDoNotMove) {
    Open();
    LevelsScrollRect& list = *LevelsScrollRect::Instance;
    const float pitch = LevelCell::kHeight + LevelCell::kSpacing;
    // The plan for index 0 is negative and the one for index 2 is zero, so in both cases the view
    // must still be at the top and the touch block gone.
    for (int index : {0, 2}) {
        list.ScrollToLevel(index);
        // More than three seconds at 60 frames per second, longer than the longest scroll in the
        // plan table.
        Step(200);
        EXPECT_FLOAT_EQ(list.scrollView.Offset().y, 0) << index;
        EXPECT_FALSE(list.imageBlock->ActiveSelf()) << index;
    }
    list.ScrollToLevel(6);
    // One frame in, the scroll is still under way, so the block has to be up already.
    Step();
    EXPECT_TRUE(list.imageBlock->ActiveSelf());
    Step(200);
    EXPECT_FALSE(list.imageBlock->ActiveSelf());
    // The level at index 6 lies 6 - 2 = 4 cards down, unless the content ends sooner. The
    // tolerance of 1 leaves room for where the animation stops.
    EXPECT_NEAR(list.scrollView.Offset().y, std::min(4 * pitch, list.scrollView.ContentSize().y), 1);
    EXPECT_EQ(list.recyclingList.ShownRows().count(6), 1u) << "the card of the level is in view";
}

TEST_F(LevelMapTest, TheRateUsStripShowsOnlyToASolverWhoHasNotRated) {
    struct Case {
        const char* name;
        bool finishedTutorial;
        int solved;
        bool rated;
        bool allowed;
        bool shown;
    };
    // The threshold comes from the settings and is inclusive: exactly this many solved questions
    // show the strip, one fewer does not.
    const int needed = CloudSettings::Instance().ratingDialogQuestions;
    // The first row meets every condition, and each later row breaks a single one, so a wrong
    // result points at the condition that was missed.
    const std::vector<Case> cases = {
        {"enough solved", true, needed, false, true, true},
        {"one too few", true, needed - 1, false, true, false},
        {"already rated", true, needed + 5, true, true, false},
        {"tutorial not done", false, needed, false, true, false},
        {"closed for this scene", true, needed, false, false, false},
    };
    for (const Case& c : cases) {
        GameData::Instance().isFinishTutorial = c.finishedTutorial;
        GameData::Instance().isRateUs = c.rated;
        Data().questionSolved = c.solved;
        MainMenuController& menu = Open();
        // Belongs to the scene's controller, which is new in each case, so it is set after Open.
        // The map has already been shown by then, which is why the test leaves it and returns.
        menu.canOpenRateUsMenu = c.allowed;
        // Shown again: the strip is decided each time the map shows.
        menu.GoToScreen(Screens::celebs);
        Step(2);
        menu.GoToScreen(Screens::levels);
        Step(2);
        EXPECT_EQ(LevelsScrollRect::Instance->rateUsMenu->ActiveSelf(), c.shown) << c.name;
        world.ClearScene();
        Step();
    }
}

TEST_F(LevelMapTest, TheFirstRunFingerAndItsDimStripLeaveWithTheMapAndComeBackWithIt) {
    // A first run means that the tutorial is not finished and no question is solved; both are set
    // before the map is built.
    GameData::Instance().isFinishTutorial = false;
    Data().questionSolved = 0;
    // The run-wide manager remembers that the finger was shown in this run.
    engine::FakeHttp http;
    // Both services are locals and end with the test body, before the fixture's destructor runs
    // its last frame. That is why the helper is destroyed by hand at the end.
    engine::AppLifecycle lifecycle;
    engine::Node& helper = world.SceneRoot().CreateChild("GameHelper");
    helper.AddComponent<GameHelper>(GameHelper::Services{.http = http, .lifecycle = lifecycle, .deviceUdid = "device-1"});
    MainMenuController& menu = Open();
    Step(2);
    // The same node is kept through the whole trip: leaving the map hides the strip and does not
    // destroy it, so the pointer can be read again after the return.
    engine::Node* banner = MainMenuController::BannerDark();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->ActiveSelf()) << "the finger shows on a first run";
    Tap("MainScene/Safe/Screens/Levels/Entries/LuckyWheel/Button");
    Step(20);
    ASSERT_EQ(menu.currentScreen, Screens::luckyWheel);
    EXPECT_FALSE(banner->ActiveSelf()) << "the strip does not dim the wheel's buttons";
    menu.BackClick();
    Step(20);
    EXPECT_TRUE(banner->ActiveSelf()) << "back on the map, the finger shows again";
    // The manager outlives scenes: it goes before the services it listens to.
    world.ClearScene();
    helper.Destroy();
    Step();
}

TEST_F(LevelMapTest, EntriesTheSettingsSwitchOffStayHidden) {
    // Both switches are set before Open, one off and one on, so the test also shows that hiding
    // one entry leaves its neighbour alone.
    CloudSettings::Instance().championsQuizIsOn = false;
    CloudSettings::Instance().leaderboardIsOn = true;
    MainMenuController& menu = Open();
    EXPECT_FALSE(Shown("MainScene/Safe/Screens/Levels/Entries/Champions"));
    EXPECT_TRUE(Shown("MainScene/Safe/Screens/Levels/Entries/Leaderboard"));
    Tap("MainScene/Safe/Screens/Levels/Entries/LuckyWheel/Button");
    EXPECT_EQ(menu.currentScreen, Screens::luckyWheel);
    Step(20);
    // Leaving the map and returning shows it a second time, and that must not bring the hidden
    // entry back.
    menu.BackClick();
    Step(20);
    EXPECT_FALSE(Shown("MainScene/Safe/Screens/Levels/Entries/Champions")) << "for the whole life of the scene";
}

// The question is asked when the puzzle is unsolved and hearts are left. If either fails there is
// nothing to lose, and back goes to the map at once.
TEST_F(LevelMapTest, BackFromAChampionsQuestionAsksFirstWhileItCanStillBePlayed) {
    struct Case {
        const char* name;
        bool done;
        int hearts;
        bool asks;
    };
    for (const Case& c : std::vector<Case>{{"open with hearts", false, 3, true},
                                           {"no hearts left", false, 0, false},
                                           {"solved", true, 3, false}}) {
        MainMenuController& menu = Open();
        menu.GoToScreen(Screens::gamePlay);
        Step(20);
        QuestionProgress question;
        question.isDone = c.done;
        question.lifeNum = c.hearts;
        ASSERT_NE(Gameplay::Instance, nullptr);
        // Hands gameplay a pointer to a local of this loop pass, so it is set back to null below
        // before the question goes out of scope.
        Gameplay::Instance->questionProgress = &question;
        menu.isChampionEnter = true;
        menu.BackClick();
        Step(2);
        PopUp* popup = CurrentPopup();
        EXPECT_EQ(popup != nullptr && popup->GetNode().Name() == PopUpManager::kQuitChampion, c.asks) << c.name;
        // While the popup asks, nothing has been left yet: gameplay stays current and the
        // champions flag stays set. Without the popup both change straight away.
        EXPECT_EQ(menu.currentScreen, c.asks ? Screens::gamePlay : Screens::levels) << c.name;
        EXPECT_EQ(menu.isChampionEnter, c.asks) << c.name;
        Gameplay::Instance->questionProgress = nullptr;
        world.ClearScene();
        Step();
    }
}

TEST_F(LevelMapTest, ThePlayMarkOfAnOpenLevelPointsTheWayTheCardReads) {
    // Exists so that the icons can be loaded as textures; nothing is compared with what it draws.
    // It has to outlive the art, which is unloaded at the end of the test.
    auto renderer = engine::Renderer::CreateHeadless(64, 64);
    ASSERT_NE(renderer, nullptr);
    KitArt::Load(*renderer, PackagedResources::Folder() / "interface");
    const std::pair<int, std::string_view> cases[] = {
        {0, Icons::play}, {Languagecontroller::HebrewSlot, Icons::playBack}, {Languagecontroller::ArabicSlot, Icons::playBack}};
    // Without this check two icons that failed to load could compare as equal, and the test would
    // pass without having seen a picture.
    ASSERT_TRUE(KitArt::Get(Icons::play).Valid() && KitArt::Get(Icons::playBack).Valid());
    for (const auto& [slot, icon] : cases) {
        language.language = slot;
        Open();
        const engine::Sprite& shown =
            Node(std::string(kContent) + "/Level 0/Progress/Icon").GetComponent<engine::Image>()->GetSprite();
        EXPECT_EQ(shown.texture, KitArt::Get(icon).texture) << slot;
        // Icons may share one texture, and then just the region tells the two play marks apart, so
        // both are compared.
        EXPECT_EQ(shown.region, KitArt::Get(icon).region) << slot;
        world.ClearScene();
        Step();
    }
    // Comes after the last scene has been cleared and stepped, so no image still holds a sprite of
    // this art.
    KitArt::Unload();
}

}  // namespace
}  // namespace game
