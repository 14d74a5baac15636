/*
 * Drives the menu controller on a scene built by hand from empty nodes, so that switching, back,
 * music and level unlocking can be checked without real content. Tests that need levels call
 * UseDataBase before BuildScene, because the controller works through the profile as soon as its
 * root is switched on. A switch has two halves, one at once and one a frame later, so a test
 * either goes through Go or looks between the halves on purpose. Table tests clear the scene and
 * step after each case, which frees the controller's static instance for the next one. The badge
 * test at the end needs no scene.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/ui/MainMenuController.h"
#include "tests/game/ui/MenuFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

class MainMenuControllerTest : public testing::MenuFixture {
protected:
    // A main scene of six empty screens with a top bar and a store, the map shown.
    MainMenuController& BuildScene() {
        // The root starts inactive, so the controller does not start while its fields are still
        // empty. Screens, top bar, store and music callback are wired first, and SetActive(true)
        // below then starts it with all of them in place.
        engine::Node& root = world.SceneRoot().CreateChild("Main", false);
        auto& menu = root.AddComponent<MainMenuController>();
        for (std::size_t i = 0; i < kScreenCount; ++i) {
            menu.gameScreens[i] = &root.CreateChild("Screen " + std::to_string(i), i == 0);
        }
        menu.topBarBack = &root.CreateChild("Back", false);
        menu.topBarSettings = &root.CreateChild("Settings");
        menu.storeScreen = &root.CreateChild("Store", false);
        // Records the request instead of playing anything, so a test can compare the exact order
        // of clips.
        menu.playMusic = [this](MusicClip clip) { music.push_back(clip); };
        root.SetActive(true);
        Step();
        return menu;
    }

    // Switches and lets the delayed half run.
    void Go(MainMenuController& menu, Screens screen) {
        menu.GoToScreen(screen);
        Step();
    }

    // Lists the switched-on screens in enum order; the cast works because gameScreens is indexed
    // by the enum's value. Comparing the result with a one-element list therefore also proves that
    // no second screen was left on.
    static std::vector<Screens> Shown(const MainMenuController& menu) {
        std::vector<Screens> shown;
        for (std::size_t i = 0; i < kScreenCount; ++i)
            if (menu.gameScreens[i]->ActiveSelf()) shown.push_back(static_cast<Screens>(i));
        return shown;
    }

    // Keeps growing across scenes within one test, so a test with several cases has to clear it
    // itself.
    std::vector<MusicClip> music;
};

// The comparison with the star requirement is inclusive: with 10 stars and requirements 0, 5, 10
// and 20, the first three levels open and the one at index 3 stays locked. Level numbers start at
// one, so that one is reported as level 4.
TEST_F(MainMenuControllerTest, SceneStartOpensLevelsWhoseStarsAreThereAndFindsTheNextLockedOne) {
    struct Case {
        std::vector<int> starAmounts;
        int stars;
        std::vector<LevelState> states;
        // Empty when no level is left locked; the controller must then hold a null pointer.
        std::optional<int> nextLevelNum;
    };
    const std::vector<Case> cases = {
        {{0, 5, 10, 20}, 0, {LevelState::progress, LevelState::locked, LevelState::locked, LevelState::locked}, 2},
        // Every level whose stars are there opens, not just the first.
        {{0, 5, 10, 20}, 10, {LevelState::progress, LevelState::progress, LevelState::progress, LevelState::locked}, 4},
        {{0, 5, 10, 20}, 25, {LevelState::progress, LevelState::progress, LevelState::progress, LevelState::progress},
         std::nullopt},
    };
    for (const Case& c : cases) {
        LevelsDataBase& dataBase = UseDataBase(c.starAmounts, c.stars);
        MainMenuController& menu = BuildScene();
        for (std::size_t i = 0; i < c.states.size(); ++i)
            EXPECT_EQ(dataBase.levelProgresses[i].levelState, static_cast<int>(c.states[i])) << c.stars << " level " << i;
        if (c.nextLevelNum) {
            ASSERT_NE(menu.nextUnlockedLevel, nullptr) << c.stars;
            EXPECT_EQ(menu.nextUnlockedLevel->levelNum, *c.nextLevelNum) << c.stars;
        } else {
            EXPECT_EQ(menu.nextUnlockedLevel, nullptr) << c.stars;
        }
        EXPECT_FALSE(GameData::Instance().isFirstEnter);
        EXPECT_EQ(menu.currentScreen, Screens::levels);
        // Without this the next case's controller would be a second one beside the old, and would
        // destroy its own node.
        world.ClearScene();
        Step();
    }
}

TEST_F(MainMenuControllerTest, ASecondControllerDestroysItsOwnNode) {
    UseDataBase({0});
    MainMenuController& first = BuildScene();
    engine::Node& other = world.SceneRoot().CreateChild("Other");
    other.AddComponent<MainMenuController>();
    // The mark is set while the component is being added, before any frame runs. The lookup by
    // name is checked after a step, when the node must have left the tree.
    EXPECT_TRUE(other.IsDestroyed());
    Step();
    EXPECT_EQ(world.SceneRoot().Find("Other"), nullptr);
    EXPECT_EQ(MainMenuController::instance, &first);
}

TEST_F(MainMenuControllerTest, AProfileWithoutItsDatabaseIsReportedAndLeavesNothingToUnlock) {
    // Has to exist before BuildScene, since the error is logged while the scene starts.
    // UseDataBase is left out on purpose here.
    engine::testing::LogCapture log(engine::LogLevel::Error);
    MainMenuController& menu = BuildScene();
    EXPECT_EQ(menu.nextUnlockedLevel, nullptr);
    EXPECT_TRUE(log.Contains("no database"));
}

TEST_F(MainMenuControllerTest, ASwitchHidesAtOnceAndShowsAtTheEndOfTheFrame) {
    UseDataBase({0});
    MainMenuController& menu = BuildScene();
    menu.GoToScreen(Screens::celebs);
    // Between the two halves no screen is shown and the old one is still current.
    EXPECT_TRUE(Shown(menu).empty());
    EXPECT_EQ(menu.currentScreen, Screens::levels);
    // The delayed half runs in this frame: celebs appears, the current screen moves on, levels
    // becomes the last screen, and the top bar trades its settings button for the back button.
    Step();
    EXPECT_EQ(Shown(menu), std::vector<Screens>{Screens::celebs});
    EXPECT_EQ(menu.currentScreen, Screens::celebs);
    EXPECT_EQ(menu.lastScreen, Screens::levels);
    EXPECT_TRUE(menu.topBarBack->ActiveSelf());
    EXPECT_FALSE(menu.topBarSettings->ActiveSelf());

    Go(menu, Screens::levels);
    EXPECT_FALSE(menu.topBarBack->ActiveSelf());
    EXPECT_TRUE(menu.topBarSettings->ActiveSelf());
}

// Counts how often its screen becomes visible: each showing is one refresh.
class ShowCounter : public engine::Component {
public:
    int shown = 0;

protected:
    void OnEnable() override { ++shown; }
};

TEST_F(MainMenuControllerTest, SwitchingToTheShownScreenShowsItAgain) {
    UseDataBase({0});
    MainMenuController& menu = BuildScene();
    // This first showing happens before the counter exists, so it is not part of the count below.
    Go(menu, Screens::gamePlay);
    auto& counter = menu.gameScreens[static_cast<int>(Screens::gamePlay)]->AddComponent<ShowCounter>();
    Go(menu, Screens::gamePlay);
    EXPECT_EQ(counter.shown, 2);  // once when added to the live screen, once for the re-show
    EXPECT_EQ(Shown(menu), std::vector<Screens>{Screens::gamePlay});
}

// A clip is requested when exactly one side of the switch is gameplay. On the path celebs,
// gamePlay, luckyWheel the first switch asks for nothing, the second for gameClip and the third
// for flowClip, while a switch from gameplay to gameplay adds nothing. With music off no clip is
// requested even when the border is crossed.
TEST_F(MainMenuControllerTest, MusicChangesOnlyWhenASwitchCrossesIntoOrOutOfGameplay) {
    struct Case {
        bool musicOn;
        std::vector<Screens> path;
        std::vector<MusicClip> played;
    };
    const std::vector<Case> cases = {
        {true, {Screens::celebs, Screens::gamePlay}, {MusicClip::gameClip}},
        {true, {Screens::celebs, Screens::gamePlay, Screens::gamePlay}, {MusicClip::gameClip}},
        {true, {Screens::celebs, Screens::gamePlay, Screens::luckyWheel}, {MusicClip::gameClip, MusicClip::flowClip}},
        {true, {Screens::celebs, Screens::leaderBoard, Screens::levels}, {}},
        {false, {Screens::celebs, Screens::gamePlay, Screens::luckyWheel}, {}},
    };
    for (const Case& c : cases) {
        UseDataBase({0});
        GameData::Instance().isMusicOn = c.musicOn;
        MainMenuController& menu = BuildScene();
        // Drops the clips of earlier cases and whatever the scene start asked for, leaving just
        // those of the path.
        music.clear();
        for (Screens screen : c.path) Go(menu, screen);
        EXPECT_EQ(music, c.played) << "music " << c.musicOn << ", " << c.path.size() << " switches";
        world.ClearScene();
        Step();
    }
}

TEST_F(MainMenuControllerTest, BackFollowsTheTable) {
    struct Case {
        const char* name;
        std::vector<Screens> path;
        bool championEnter;
        // -1 stands for no finished level. With 3, back from gameplay skips the grid it came from
        // and goes to the map, where the finished level is rewarded.
        int levelCompleted;
        Screens expected;
    };
    const std::vector<Case> cases = {
        {"gameplay to grid", {Screens::celebs, Screens::gamePlay}, false, -1, Screens::celebs},
        {"finished level to map", {Screens::celebs, Screens::gamePlay}, false, 3, Screens::levels},
        {"champions to map", {Screens::championQuiz, Screens::gamePlay}, true, -1, Screens::levels},
        {"grid to map", {Screens::celebs}, false, -1, Screens::levels},
        {"wheel from gameplay", {Screens::celebs, Screens::gamePlay, Screens::luckyWheel}, false, -1, Screens::gamePlay},
        {"leaderboard from map", {Screens::leaderBoard}, false, -1, Screens::levels},
        {"map with no history", {}, false, -1, Screens::levels},
    };
    for (const Case& c : cases) {
        UseDataBase({0});
        MainMenuController& menu = BuildScene();
        for (Screens screen : c.path) Go(menu, screen);
        // Both values are set once the path has been walked, so the case shows what back itself
        // makes of them.
        menu.isChampionEnter = c.championEnter;
        GameData::Instance().levelCompleted = c.levelCompleted;
        menu.BackClick();
        Step();
        EXPECT_EQ(menu.currentScreen, c.expected) << c.name;
        EXPECT_EQ(Shown(menu), std::vector<Screens>{c.expected}) << c.name;
        // Back drops the flag whatever route it takes, including cases where it was not set.
        EXPECT_FALSE(menu.isChampionEnter) << c.name;
        world.ClearScene();
        Step();
    }
}

TEST_F(MainMenuControllerTest, BackListenersRunOnceAndEscapeIsBack) {
    UseDataBase({0});
    MainMenuController& menu = BuildScene();
    Go(menu, Screens::celebs);
    int ran = 0;
    int dropped = 0;
    // Good for a single back: the event lets go of its listeners once it has run them, so the
    // second back at the end leaves the count at 1.
    menu.backClickEvent.Connect([&] { ++ran; });
    engine::Connection own = menu.backClickEvent.Connect([&] { ++dropped; });
    own.Disconnect();  // a step that ended another way took its listener back

    // Goes in as a key press, not as a call to BackClick, to show that the key runs the same
    // listeners and the same navigation.
    world.KeyDown(engine::Key::Escape);
    Step();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(menu.currentScreen, Screens::levels);

    Go(menu, Screens::celebs);
    menu.BackClick();
    Step();
    EXPECT_EQ(ran, 1);
}

TEST_F(MainMenuControllerTest, TheStoreIsAnOverlayOverTheShownScreen) {
    UseDataBase({0});
    MainMenuController& menu = BuildScene();
    Go(menu, Screens::celebs);
    // The store does not go through GoToScreen: it appears at once, without a step, and leaves
    // both the shown and the current screen alone, so closing it needs no way back.
    menu.OpenStore();
    EXPECT_TRUE(menu.storeScreen->ActiveSelf());
    EXPECT_EQ(Shown(menu), std::vector<Screens>{Screens::celebs});
    menu.CloseStore();
    EXPECT_FALSE(menu.storeScreen->ActiveSelf());
    EXPECT_EQ(menu.currentScreen, Screens::celebs);
}

// Badges 0, 1 and 2 belong to one category each and 3 is the fallback, which even the raw value 0
// reaches.
TEST(CategoryBadge, PlayerLegendAndCoachHaveTheirOwnAndEveryOtherCategorySharesOne) {
    const std::vector<std::pair<CategoryFootball, int>> cases = {
        {CategoryFootball::player, 0},  {CategoryFootball::legend, 1},    {CategoryFootball::coach, 2},
        {CategoryFootball::club, 3},    {CategoryFootball::jersey, 3},    {CategoryFootball::highlight, 3},
        {static_cast<CategoryFootball>(0), 3},
    };
    for (const auto& [category, badge] : cases)
        EXPECT_EQ(GetCorrectSpriteByEnum(category), badge) << static_cast<int>(category);
}

}  // namespace
}  // namespace game
