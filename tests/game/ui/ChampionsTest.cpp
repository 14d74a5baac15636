// The champions quiz on the real main scene over the packaged content: the entry on the level map,
// the screen's three panels, runs played on the gameplay screen with one heart count, the prize,
// the extra runs, the quit popup and the end of the server day.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FakeHttp.h"
#include "engine/ui/Image.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Letter.h"
#include "game/gameplay/WordleGame.h"
#include "game/kit/KitButton.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/state/ChampionQueries.h"
#include "game/ui/ChampionButton.h"
#include "game/ui/ChampionScreen.h"
#include "game/ui/PopUpLevelCompleted.h"
#include "game/ui/PopUpQuitChampion.h"
#include "tests/game/ui/MainSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

// The clock manager's services; a base, so they outlive the world.
struct ClockServices {
    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
};

// 2027-01-14 12:00:00 UTC.
constexpr std::int64_t kNoon = 1'799'928'000;
constexpr std::int64_t kDay = 86400;

// The order of the bases matters: the fixture is listed second, so it is destroyed first, while
// the services its helper refers to still exist.
class ChampionsTest : protected ClockServices, public testing::MainSceneFixture {
protected:
    ChampionsTest() {
        // The last two services tie the helper to the quiz: one tells it whether gameplay is
        // showing, the other lets it check the run for deletion. The database is looked up at the
        // time of the call, not when the helper is made.
        helper = &world.SceneRoot().CreateChild("GameHelper").AddComponent<GameHelper>(
            GameHelper::Services{.http = http,
                                 .lifecycle = lifecycle,
                                 .deviceUdid = "device-1",
                                 .isGameplayShowing = &Gameplay::IsShowing,
                                 .checkDeleteChampion = [] { CheckDeleteChampion(*Utilities::GetCurrentDataBase()); }});
        // The device's time is noon plus the fixture's own clock, so it moves on with the frames a
        // test steps and does not depend on the machine's clock.
        Utilities::SetDateTimeSource([this] { return DeviceDateTime{static_cast<double>(kNoon) + clock.Now(), 0}; });
        CloudSettings& settings = CloudSettings::Instance();
        // The tests below count on these numbers: a free run has 3 questions, a bought one has 2
        // and costs 100 coins.
        settings.championsQuizQuestionsAmount = 3;
        settings.championsQuizExtraQuestionsAmount = 2;
        settings.championsQuizExtraQuestionsPrice = 100;
        // Without this the first sync at noon would count as a day change and could delete the run
        // a test has just set up.
        ProfileSawDay(kNoon);
    }
    ~ChampionsTest() override {
        // The scene is taken down and stepped once while the time source is still in place. The
        // source captures this fixture, so it has to be removed before the fixture is gone.
        world.ClearScene();
        Step();
        Utilities::SetDateTimeSource({});
    }

    // The day of the last clock sync the profile remembers: a sync on that day changes no day.
    static void ProfileSawDay(std::int64_t unixSeconds) {
        using namespace std::chrono;
        // Rounding down to whole days drops the time of day, so noon and midnight of one date give
        // the same result.
        const sys_days day = floor<days>(sys_seconds(seconds(unixSeconds)));
        const year_month_day date(day);
        GameData::Instance().year = static_cast<int>(date.year());
        // The day of the year counts from 1: January 14 is 13 days after January 1, which gives
        // 14.
        GameData::Instance().dayOfYear = static_cast<int>((day - sys_days(date.year() / January / 1)).count()) + 1;
    }
    // The server's answer to a clock sync, `serverSeconds` Unix seconds, with the day change it brings.
    void Sync(std::int64_t serverSeconds) {
        // The first step lets the request go out so that there is one to answer; the second lets
        // the helper take the answer in. Both are needed before a test looks at the result.
        helper->GetInternetTime();
        Step();
        ASSERT_TRUE(http.AnswerNext(engine::HttpResult::Success(200, std::to_string(serverSeconds))));
        Step();
    }
    // Sets the stars to exactly the number needed, the smallest amount that opens the quiz.
    void Unlock() { Data().stars = GetStarsAmountToFinish(Data()); }
    // Opens the scene with the quiz unlocked and the server's time known.
    MainMenuController& OpenUnlocked() {
        // The stars are set before the scene opens and the sync comes after it, so the entry is
        // first built with the quiz unlocked and then gets the server's time.
        Unlock();
        MainMenuController& menu = Open();
        Sync(kNoon);
        return menu;
    }
    void Go(MainMenuController& menu, Screens screen) {
        menu.GoToScreen(screen);
        Step(kFadeFrames);
    }
    ChampionObject& Run() {
        // Throwing turns an absent run into a test failure. An ASSERT cannot be used here, because
        // it returns without a value and this method has to return a reference.
        if (!Data().championObject) throw std::runtime_error("no champions run");
        return *Data().championObject;
    }
    // The instance is looked up on each call, because some tests clear the scene and open it
    // again, and a kept reference would then point to the old entry.
    ChampionButton& Entry() { return *ChampionButton::Instance; }
    ChampionScreen& Screen() { return *ChampionScreen::Instance; }

    // Spells the shown question's answer on its keyboard, as the player's taps do.
    void SolveShownQuestion() {
        engine::Node& keyboard = Node(std::string(kScreens) + "/Gameplay/Keyboard");
        // The answer is copied before the first tap, so nothing the taps change in the game can
        // disturb the loop.
        for (char16_t letter : std::u16string(WordleGame::Shared().AnswerArray())) {
            bool tapped = false;
            // Takes the first keyboard key that has the letter and can still be tapped. Children
            // without a Letter component are passed over.
            for (std::size_t i = 0; i < keyboard.ChildCount() && !tapped; ++i) {
                auto* key = keyboard.Child(i).GetComponent<Letter>();
                if (key && key->IsKeyBoard() && key->GetLetter() == letter && key->IsInteractable()) {
                    key->OnClick();
                    tapped = true;
                }
            }
            ASSERT_TRUE(tapped) << "no key for a letter of " << Gameplay::Instance->questionProgress->answer;
        }
    }
    // Solves the shown question and goes on with the next button.
    void SolveAndGoOn() {
        // The order is that of play: the answer is spelled, half a second passes, the skip button
        // is clicked, and only then is the next button of the finish panel used.
        SolveShownQuestion();
        Step(30);
        Click(std::string(kScreens) + "/Gameplay/Skip");
        Step();
        Click(std::string(kScreens) + "/Gameplay/Finish/Next");
        Step(kFadeFrames);
    }
    void Click(const std::string& path) {
        auto* button = Node(path).GetComponent<engine::Button>();
        // Stops with the path in the message when the node has no button, before the pointer is
        // used.
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    bool PopupIs(std::string_view id) {
        PopUp* popup = CurrentPopup();
        // No popup at all counts as a different popup, so a test fails on the comparison instead
        // of reading through null.
        return popup != nullptr && popup->GetNode().Name() == id;
    }

    // A third of a second at the 60 frames a second these tests count with, long enough for a
    // change of screen.
    static constexpr int kFadeFrames = 20;
    static constexpr const char* kEntry = "MainScene/Safe/Screens/Levels/Entries/Champions";
    static constexpr const char* kQuiz = "MainScene/Safe/Screens/ChampionQuiz/Card";
    // Set once in the constructor and used again by the tests that open the scene several times.
    GameHelper* helper = nullptr;
};

TEST_F(ChampionsTest, TheEntryAndTheScreenShowTheQuizsStateAndATapGoesWhereTheStateSays) {
    struct Case {
        const char* name;
        int starsShort;    // stars below the number of questions
        int runSize;       // 0: no run
        int solved;
        bool badge;
        std::string badgeText;  // "total" for the database's number of questions
        float fill;
        Screens tapGoesTo;
        const char* panel;
    };
    // The rows walk through the states in order: locked by one star, unlocked without a run, a run
    // in progress and a finished run. The first two sit on either side of the unlock limit.
    const Case cases[] = {
        {"one star short", 1, 0, 0, true, "total", 0, Screens::championQuiz, "Lock"},
        {"exactly enough", 0, 0, 0, false, "", 0, Screens::championQuiz, "Enter"},
        {"a run begun", 0, 10, 3, true, "3/10", 0.3f, Screens::gamePlay, "Done"},
        {"a run finished, its prize taken", 0, 10, 10, true, "10/10", 1, Screens::championQuiz, "Done"},
    };
    for (const Case& c : cases) {
        const int total = GetStarsAmountToFinish(Data());
        // The total comes from the database, so the rows give only the distance to it and hold for
        // any number of questions.
        Data().stars = total - c.starsShort;
        // The data outlasts the scene cleared at the end of a case, so the run of the case before
        // has to be dropped here.
        Data().championObject.reset();
        if (c.runSize > 0) {
            // The picker returns its lower bound each time in place of a random number, so the
            // same levels are chosen on each test run.
            ChampionObject& run = StartChampionRun(Data(), GetListOfLevels(Data(), c.runSize, [](int lo, int) { return lo; }),
                                                   false);
            // Progress is recorded in three places: the run's solved count, the done count and the
            // flag of each question. They are set together here so that they agree, as after real
            // play.
            run.questionSolved = c.solved;
            run.levelProgress.doneCount = c.solved;
            for (int q = 0; q < c.solved; ++q) run.levelProgress.levels[static_cast<std::size_t>(q)].isDone = true;
        }
        MainMenuController& menu = Open();
        // The entry does not open without the server's time, so the sync has to come before the
        // tap.
        Sync(kNoon);
        EXPECT_EQ(Shown(std::string(kEntry) + "/Badge"), c.badge) << c.name;
        EXPECT_EQ(Shown(std::string(kEntry) + "/Enter"), !c.badge) << c.name;
        if (c.badge) {
            EXPECT_EQ(Entry().starsToUnlockChampionText->GetText(), c.badgeText == "total" ? std::to_string(total) : c.badgeText)
                << c.name;
            // The fill follows the run and not the stars: 3 of 10 questions give 0.3, while the
            // locked row expects 0 although a single star is missing.
            EXPECT_FLOAT_EQ(Entry().progressFill->FillAmount(), c.fill) << c.name;
        }
        EXPECT_EQ(Entry().starsToUnlockChampion, c.starsShort) << c.name;

        Tap(std::string(kEntry) + "/Button");
        Step(kFadeFrames);
        EXPECT_EQ(menu.currentScreen, c.tapGoesTo) << c.name;
        if (c.tapGoesTo == Screens::gamePlay) {
            EXPECT_TRUE(menu.isChampionEnter) << c.name;
            // Index 3 is the fourth question, the one after the three marked as done. Comparing
            // addresses shows that gameplay works on the run's own progress and not on a copy.
            EXPECT_EQ(Gameplay::Instance->questionProgress, &Run().levelProgress.levels[3]) << "the first question not done";
            Gameplay::Instance->questionProgress->lifeNum = 0;  // so back leaves without asking
            menu.BackClick();
            Step(kFadeFrames);
            // Here the tap led into gameplay, so the test goes to the quiz by itself. In the other
            // rows the tap has already brought it there, and the panel checks below serve them
            // all.
            Go(menu, Screens::championQuiz);
        }
        // Exactly one of the three panels may be visible, so the two others are checked to be
        // hidden as well.
        for (const char* panel : {"Lock", "Enter", "Done"})
            EXPECT_EQ(Shown(std::string(kQuiz) + "/" + panel), std::string(panel) == c.panel) << c.name << " " << panel;
        if (std::string(c.panel) == "Lock") {
            EXPECT_EQ(TextAt(std::string(kQuiz) + "/Lock/Stars/Amount"), std::to_string(total)) << c.name;
        }
        if (std::string(c.panel) == "Enter") {
            EXPECT_NE(TextAt(std::string(kQuiz) + "/Enter/Description").find("PLAY 3 MYSTERY"), std::string::npos) << c.name;
        }
        if (std::string(c.panel) == "Done") {
            // The sync put the server at noon, which leaves 43200 seconds, or twelve hours, of the
            // UTC day.
            EXPECT_EQ(TextAt(std::string(kQuiz) + "/Done/Timer"), "12:00:00") << c.name << ": to the server's midnight";
            // The 2 here and the price of 100 below are the settings made in the constructor, not
            // values from the packaged content.
            EXPECT_EQ(TextAt(std::string(kQuiz) + "/Done/Info"), "PLAY 2 MORE QUESTIONS TODAY!") << c.name;
            EXPECT_EQ(Screen().buyAmontText->GetText(), "100") << c.name;
        }
        EXPECT_EQ(CurrentPopup(), nullptr) << c.name << ": no prize without a run just finished";
        world.ClearScene();
        Step();
    }
}

TEST_F(ChampionsTest, WithoutTheServersTimeTheEntryStaysShut) {
    Unlock();
    MainMenuController& menu = Open();
    // The test means something only while no sync has succeeded, so that is made sure of first.
    ASSERT_NE(helper->internetState, InternetState::yesApi);
    Tap(std::string(kEntry) + "/Button");
    Step(kFadeFrames);
    // The tap must change neither the screen nor the flag for entering the quiz; its one visible
    // result is the popup about the missing connection.
    EXPECT_EQ(menu.currentScreen, Screens::levels);
    EXPECT_FALSE(menu.isChampionEnter);
    ASSERT_NE(CurrentPopup(), nullptr);
    EXPECT_EQ(CurrentPopup()->GetNode().Name(), PopUpManager::kNoInternet);
}

TEST_F(ChampionsTest, AFullRunPaysTheLevelPrizeOnceAndTheEntryThenShowsItDone) {
    MainMenuController& menu = OpenUnlocked();
    // Kept from before the run, so that the stars earned can be told from those used to unlock the
    // quiz.
    const int stars = Data().stars;
    Tap(std::string(kEntry) + "/Button");
    Step(kFadeFrames);
    ASSERT_TRUE(Shown(std::string(kQuiz) + "/Enter"));
    Tap(std::string(kQuiz) + "/Enter/Enter");
    Step(kFadeFrames);
    ASSERT_EQ(menu.currentScreen, Screens::gamePlay);
    ASSERT_EQ(Run().levelProgress.levels.size(), 3u);
    // Both sides are addresses, so gameplay must be playing the run itself; with a copy, the
    // solved questions would not reach the saved run.
    EXPECT_EQ(Gameplay::Instance->levelProgress, &Run().levelProgress);
    EXPECT_EQ(TextAt(std::string(kScreens) + "/Gameplay/Title"), "CHAMPIONS QUIZ");

    for (int q = 0; q < 3; ++q) SolveAndGoOn();
    // A solved question counts for the run, for its level progress, for the day and as a star, so
    // three questions raise each of these by 3.
    EXPECT_EQ(Run().questionSolved, 3);
    EXPECT_EQ(Run().levelProgress.doneCount, 3);
    EXPECT_EQ(Data().championQuestionSolvedDay, 3);
    EXPECT_EQ(Data().stars, stars + 3);
    EXPECT_FALSE(menu.isChampionEnter);
    // The map sends the player on to the screen, which pays the prize.
    Step(kFadeFrames);
    EXPECT_EQ(menu.currentScreen, Screens::championQuiz);
    EXPECT_TRUE(Shown(std::string(kQuiz) + "/Done"));
    EXPECT_FALSE(Run().needsToTakePrize);
    ASSERT_TRUE(PopupIs(PopUpManager::kLevelCompleted));
    // Read while the popup is open and before it is closed, so that the reward is the only
    // difference the check below can find.
    const int coins = GameData::Instance().coins;
    // The popup's delays are in seconds. Times 60 they become frames, and ten more make sure the
    // button for declining is ready before it is clicked.
    Step(static_cast<int>((PopUpLevelCompleted::kAmountDelay + PopUpLevelCompleted::kClaimButtonsDelay +
                           PopUpLevelCompleted::kNoThanksDelay) * 60) + 10);
    dynamic_cast<PopUpLevelCompleted*>(CurrentPopup())->NoThanksClick();
    // Two seconds for the popup to finish and the coins to be added.
    Step(120);
    EXPECT_EQ(GameData::Instance().coins, coins + CloudSettings::Instance().levelCompleteReward);

    // Back to the map and in again: the prize was paid once.
    menu.BackClick();
    Step(kFadeFrames);
    EXPECT_EQ(menu.currentScreen, Screens::levels);
    EXPECT_EQ(Entry().starsToUnlockChampionText->GetText(), "3/3");
    // The run is complete, so the entry must no longer lead into a question; the tap below opens
    // the quiz screen instead.
    EXPECT_FALSE(Entry().isNeedToEnterGame);
    Tap(std::string(kEntry) + "/Button");
    Step(kFadeFrames);
    EXPECT_EQ(menu.currentScreen, Screens::championQuiz);
    EXPECT_EQ(CurrentPopup(), nullptr);
    // The same sum as before the second visit: opening the screen again must not add the reward
    // once more.
    EXPECT_EQ(GameData::Instance().coins, coins + CloudSettings::Instance().levelCompleteReward);
}

TEST_F(ChampionsTest, AnExtraRunCostsItsPriceAndWithoutTheCoinsTheStoreOpensAndNothingChanges) {
    struct Case {
        const char* name;
        int coins;
        bool bought;
    };
    // The rows stand around the price of 100: 130 leaves 30, 100 leaves 0 and still buys, and 99
    // is refused.
    for (const Case& c : {Case{"enough coins", 130, true}, Case{"exactly the price", 100, true},
                          Case{"one coin short", 99, false}}) {
        Unlock();
        ChampionObject& done = StartChampionRun(Data(), GetListOfLevels(Data(), 3, [](int lo, int) { return lo; }), false);
        done.questionSolved = 3;
        // A copy, because the reference points to the run in the database, which a purchase
        // replaces; comparing through it would compare the run with itself.
        const ChampionObject before = done;
        GameData::Instance().coins = c.coins;
        // Starting from 7 shows that the price is added to the total, giving 107, and does not
        // overwrite it.
        GameData::Instance().totalCoinsSpend = 7;
        MainMenuController& menu = OpenUnlocked();
        Go(menu, Screens::championQuiz);
        ASSERT_TRUE(Shown(std::string(kQuiz) + "/Done")) << c.name;
        Tap(std::string(kQuiz) + "/Done/Buy");
        Step(kFadeFrames);
        if (c.bought) {
            EXPECT_EQ(GameData::Instance().coins, c.coins - 100) << c.name;
            EXPECT_EQ(GameData::Instance().totalCoinsSpend, 107) << c.name;
            EXPECT_EQ(TextAt("MainScene/Safe/TopBar/Coins/Amount"), std::to_string(c.coins - 100)) << c.name;
            // The bought run replaces the finished one and starts from the beginning, with the 2
            // extra questions of the settings and none solved.
            EXPECT_EQ(Run().levelProgress.levels.size(), 2u) << c.name;
            EXPECT_EQ(Run().questionSolved, 0) << c.name;
            EXPECT_FALSE(Run().isFromVideo) << c.name;
            EXPECT_EQ(menu.currentScreen, Screens::gamePlay) << c.name;
            EXPECT_TRUE(menu.isChampionEnter) << c.name;
        } else {
            EXPECT_EQ(GameData::Instance().coins, c.coins) << c.name;
            EXPECT_EQ(GameData::Instance().totalCoinsSpend, 7) << c.name;
            // The whole run is compared, so a refused purchase must not change a single compared
            // field of it.
            EXPECT_EQ(Run(), before) << c.name;
            EXPECT_TRUE(menu.storeScreen->ActiveSelf()) << c.name;
            EXPECT_EQ(menu.currentScreen, Screens::championQuiz) << c.name;
        }
        // Each row opens its own scene, so this one is cleared and stepped before the next begins.
        world.ClearScene();
        Step();
    }
}

TEST_F(ChampionsTest, AVideoRunIsOneQuestionWithoutAPrizeAndNoVideoGivesNoRun) {
    Unlock();
    // Setting the solved count to the run's size is enough for the screen to treat it as finished;
    // the flags of the questions stay unset.
    StartChampionRun(Data(), GetListOfLevels(Data(), 3, [](int lo, int) { return lo; }), false).questionSolved = 3;
    MainMenuController& menu = OpenUnlocked();
    Go(menu, Screens::championQuiz);
    // A copy of the finished run, to show below that a request without a video leaves it as it
    // was.
    const ChampionObject finished = Run();
    Tap(std::string(kQuiz) + "/Done/Video");
    Step(kFadeFrames);
    EXPECT_EQ(Run(), finished) << "no video, no run";
    EXPECT_EQ(menu.currentScreen, Screens::championQuiz);
    EXPECT_FALSE(Screen().watchVideoButton->IsInteractable()) << "guarded against a second tap";
    ASSERT_NE(CurrentPopup(), nullptr);
    EXPECT_EQ(CurrentPopup()->GetNode().Name(), PopUpManager::kNoAds);
    // The popup is closed first, so that the check for a missing prize popup at the end cannot
    // find this one.
    CurrentPopup()->ClosePopUp();
    Step(kFadeFrames);

    // Calls the reward handler directly, in place of an advertisement watched to its end.
    Screen().OnRewardedAdFromVideo();
    Step(kFadeFrames);
    ASSERT_EQ(menu.currentScreen, Screens::gamePlay);
    EXPECT_EQ(Run().levelProgress.levels.size(), 1u);
    EXPECT_TRUE(Run().isFromVideo);
    SolveAndGoOn();
    // SolveAndGoOn waits for the return to the map; this second wait covers the map sending the
    // player on to the quiz screen.
    Step(kFadeFrames);
    EXPECT_EQ(menu.currentScreen, Screens::championQuiz) << "back to the screen after the map";
    EXPECT_EQ(CurrentPopup(), nullptr) << "a video run has no prize";
    // The mark of a video run is gone once the run is over, and no prize is left to be claimed
    // later.
    EXPECT_FALSE(Run().isFromVideo);
    EXPECT_FALSE(Run().needsToTakePrize);
}

TEST_F(ChampionsTest, QuittingCostsOneHeartOfTheWholeRunAndGoesBackToTheMap) {
    MainMenuController& menu = OpenUnlocked();
    StartChampionRun(Data(), GetListOfLevels(Data(), 3, [](int lo, int) { return lo; }), false);
    // The hearts belong to the run as a whole, so all its questions start with the same count.
    for (QuestionProgress& q : Run().levelProgress.levels) q.lifeNum = 3;
    // Set by hand, as a tap on the entry would do, so that gameplay takes its question from the
    // run and not from the level map.
    menu.isChampionEnter = true;
    Go(menu, Screens::gamePlay);
    // With hearts left, going back asks through the popup first; with none it leaves at once,
    // which other tests here use.
    menu.BackClick();
    Step(kFadeFrames);
    ASSERT_TRUE(PopupIs(PopUpManager::kQuitChampion));
    auto* popup = dynamic_cast<PopUpQuitChampion*>(CurrentPopup());
    ASSERT_NE(popup, nullptr);
    popup->QuitChampion();
    Step(kFadeFrames);
    // Quitting one question takes the heart from all three, 3 to 2, including those not yet shown.
    for (const QuestionProgress& q : Run().levelProgress.levels) EXPECT_EQ(q.lifeNum, 2);
    EXPECT_EQ(menu.currentScreen, Screens::levels);
    EXPECT_FALSE(menu.isChampionEnter);
    EXPECT_EQ(CurrentPopup(), nullptr);
    // In again: the next question has the same two hearts.
    Tap(std::string(kEntry) + "/Button");
    Step(kFadeFrames);
    ASSERT_EQ(menu.currentScreen, Screens::gamePlay);
    // Shows that the lost heart was kept in the run and is not restored by entering again.
    EXPECT_EQ(Gameplay::Instance->questionProgress->lifeNum, 2);
}

TEST_F(ChampionsTest, TheDayChangeDuringAQuestionKeepsTheRunUntilThePlayerLeavesIt) {
    struct Case {
        const char* name;
        // How the player leaves the question after the day changed.
        enum Leave { solveAndNext, backWithoutHearts, quitPopup } leave;
    };
    for (const Case& c : {Case{"solved, then next", Case::solveAndNext}, Case{"back without hearts", Case::backWithoutHearts},
                          Case{"quit through the popup", Case::quitPopup}}) {
        // The row before ended with a sync one day later, which the profile remembers. Without
        // setting it back, the sync at noon in OpenUnlocked would itself be a day change.
        ProfileSawDay(kNoon);
        MainMenuController& menu = OpenUnlocked();
        StartChampionRun(Data(), GetListOfLevels(Data(), 3, [](int lo, int) { return lo; }), false);
        // Any number other than 0 would do; it lets the test see that the day change resets the
        // counter.
        Data().championQuestionSolvedDay = 4;
        menu.isChampionEnter = true;
        Go(menu, Screens::gamePlay);
        // Kept to show that the day change leaves the same question on the screen. The address
        // stays valid only while the run is not deleted, which is what the next checks make sure
        // of.
        QuestionProgress* shown = Gameplay::Instance->questionProgress;
        ASSERT_EQ(shown, &Run().levelProgress.levels[0]);

        Sync(kNoon + kDay);
        EXPECT_EQ(Data().championQuestionSolvedDay, 0) << c.name;
        ASSERT_TRUE(Data().championObject.has_value()) << c.name << ": not deleted under the player's fingers";
        // During gameplay the day change only marks the run; the deletion itself waits until the
        // question is left.
        EXPECT_TRUE(Run().needsToDelete) << c.name;
        EXPECT_EQ(Gameplay::Instance->questionProgress, shown) << c.name;

        switch (c.leave) {
        case Case::solveAndNext:
            SolveAndGoOn();
            break;
        case Case::backWithoutHearts:
            // Without hearts there is nothing to lose, so the back button leaves without the
            // popup.
            shown->lifeNum = 0;
            menu.BackClick();
            Step(kFadeFrames);
            break;
        case Case::quitPopup:
            menu.BackClick();
            Step(2);
            ASSERT_TRUE(PopupIs(PopUpManager::kQuitChampion)) << c.name;
            dynamic_cast<PopUpQuitChampion*>(CurrentPopup())->QuitChampion();
            Step(kFadeFrames);
            break;
        }
        // All three ways out must end alike: on the map, with the marked run deleted. Even the
        // solved question does not lead on to the quiz screen.
        EXPECT_EQ(menu.currentScreen, Screens::levels) << c.name;
        EXPECT_FALSE(Data().championObject.has_value()) << c.name;
        EXPECT_TRUE(Shown(std::string(kEntry) + "/Enter")) << c.name << ": a new free run";
        world.ClearScene();
        Step();
    }
}

TEST_F(ChampionsTest, TheDayChangeAwayFromGameplayDeletesTheRunAtOnceAndAStartUpDeletesAMarkedOne) {
    MainMenuController& menu = OpenUnlocked();
    StartChampionRun(Data(), GetListOfLevels(Data(), 3, [](int lo, int) { return lo; }), false);
    // On any screen but gameplay no question depends on the run, so the day change need not wait
    // and deletes it directly.
    Go(menu, Screens::celebs);
    Sync(kNoon + kDay);
    EXPECT_FALSE(Data().championObject.has_value());

    // This run belongs to the current day and is deleted only because of its mark, as if the game
    // had been closed before the player left the question.
    StartChampionRun(Data(), GetListOfLevels(Data(), 3, [](int lo, int) { return lo; }), false).needsToDelete = true;
    helper->InitGameHelper();
    EXPECT_FALSE(Data().championObject.has_value());
}

TEST_F(ChampionsTest, AtTheServersMidnightTheOpenScreenClosesAndTheRunIsDeleted) {
    Unlock();
    StartChampionRun(Data(), GetListOfLevels(Data(), 3, [](int lo, int) { return lo; }), false).questionSolved = 3;
    MainMenuController& menu = Open();
    // Noon plus 43200 seconds is midnight, so taking off 3 leaves three seconds on the countdown.
    Sync(kNoon + kDay / 2 - 3);  // 23:59:57
    Go(menu, Screens::championQuiz);
    EXPECT_EQ(TextAt(std::string(kQuiz) + "/Done/Timer"), "00:00:03");
    Step(60);
    EXPECT_EQ(TextAt(std::string(kQuiz) + "/Done/Timer"), "00:00:02");
    // Three more seconds after the first make four in all, one past midnight, and the extra frames
    // cover the change of screen.
    Step(3 * 60 + kFadeFrames);
    EXPECT_EQ(menu.currentScreen, Screens::levels);
    // No further answer from the server was given: the countdown reaching its end is enough to
    // delete the run.
    EXPECT_FALSE(Data().championObject.has_value());
    EXPECT_TRUE(Shown(std::string(kEntry) + "/Enter"));
}

TEST_F(ChampionsTest, BeforeTheFirstClockSyncTheCountdownWaitsAndKeepsTheRun) {
    Unlock();
    StartChampionRun(Data(), GetListOfLevels(Data(), 3, [](int lo, int) { return lo; }), false).questionSolved = 3;
    MainMenuController& menu = Open();
    Go(menu, Screens::championQuiz);
    // Five seconds in which a countdown without a known time could wrongly run out, close the
    // screen and delete the run.
    Step(5 * 60);
    EXPECT_EQ(menu.currentScreen, Screens::championQuiz);
    EXPECT_TRUE(Data().championObject.has_value());
    // The device's clock already says noon here, so the dashes show that the countdown does not
    // use it in place of the server's time.
    EXPECT_EQ(TextAt(std::string(kQuiz) + "/Done/Timer"), "--:--:--");
    Sync(kNoon);
    EXPECT_EQ(TextAt(std::string(kQuiz) + "/Done/Timer"), "12:00:00") << "the sync starts the countdown";
    // One frame more than a second, so the display has surely moved on by one.
    Step(61);
    EXPECT_EQ(TextAt(std::string(kQuiz) + "/Done/Timer"), "11:59:59");
}

TEST(ChampionCountdown, EndsAtTheNextUtcMidnightAndCountsHoursMinutesAndSeconds) {
    struct Case {
        std::int64_t now;
        std::int64_t endOfDay;
        const char* left;
    };
    // In the fourth row 3723 seconds are 1:02:03, and twelve hours less that is 10:57:57. The last
    // row needs days rounded down: -1 belongs to the day ending at 0, while rounding towards zero
    // would end it at 86400.
    const Case cases[] = {
        {kNoon, kNoon + kDay / 2, "12:00:00"},
        {kNoon - kDay / 2, kNoon + kDay / 2, "24:00:00"},  // exactly midnight: the whole day ahead
        {kNoon + kDay / 2 - 1, kNoon + kDay / 2, "00:00:01"},
        {kNoon + 3723, kNoon + kDay / 2, "10:57:57"},
        {-1, 0, "00:00:01"},  // before 1970 the day still ends at midnight
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChampionScreen::EndOfDay(c.now), c.endOfDay) << c.now;
        EXPECT_EQ(ChampionScreen::FormatTimeLeft(ChampionScreen::EndOfDay(c.now) - c.now), c.left) << c.now;
    }
    // A time already past shows as zero, never with a minus sign, so a late frame cannot spoil the
    // display.
    EXPECT_EQ(ChampionScreen::FormatTimeLeft(-5), "00:00:00");
}

}  // namespace
}  // namespace game
