// The settings popup and the popups it leads to, in the real main scene over the packaged content:
// the three switches (kept in the profile and heard at once), the statistics, the reset, the
// rating, the message to the studio, the no-internet retry and the language list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingAudio.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/AppInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/gameplay/WordleGame.h"
#include "game/kit/KitButton.h"
#include "game/kit/Palette.h"
#include "game/services/MusicBackround.h"
#include "game/services/SoundController.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/LinkOpener.h"
#include "game/startup/RunServices.h"
#include "game/ui/PopUpChangeLanguage.h"
#include "game/ui/PopUpNoInternet.h"
#include "game/ui/PopUpRateUs.h"
#include "game/ui/PopUpResetGame.h"
#include "game/ui/PopUpSettings.h"
#include "game/ui/PopUpStatistics.h"
#include "game/ui/PopUpWriteToUs.h"
#include "tests/game/ui/MainSceneFixture.h"

namespace game {
namespace {

// Drives the popups by tapping node paths and then reads what the taps left behind: the live
// profile, the recorded effects and haptics, and the addresses gathered in `opened`. The fixture
// opens the scene once per test, and steps of 30 frames let a popup finish showing or closing
// before the next check. Two plain tests skip the scene and call the statistics and reset
// functions on hand-built data. Tests that loop over cases put flags and popups back at each
// round, since the scene and profile carry over between rounds.
constexpr const char* kPopUps = "MainScene/PopUps";

// The main scene with the run's sound controller over recording audio and haptics, the music
// player, and a recorder in place of the browser.
class SettingsPopupsTest : public testing::MainSceneFixture {
protected:
    // The recorders and the URL opener go in before `Open()`, so the scene starts with them
    // already in place. The music node comes after it because it hangs from the scene root, while
    // the sound controller hangs from the persistent root.
    SettingsPopupsTest() {
        auto recording = std::make_unique<engine::RecordingHaptics>();
        // Taken before the move, which leaves `recording` null. The shared haptics own the device
        // from then on, so this pointer is good until the destructor sets another device.
        haptics = recording.get();
        engine::Haptics::Shared().SetDevice(std::move(recording));
        engine::Haptics::Shared().SetEnabled(true);
        world.PersistentRoot().CreateChild("Sound").AddComponent<SoundController>(
            audio, GameData::Instance(), SoundController::Catalogue("/nonexistent"));
        RunServices::Current().urls = &urls;
        Open();
        engine::Node& musicNode = world.SceneRoot().CreateChild("Music");
        music = &musicNode.AddComponent<MusicBackround>(MusicBackround::Services{
            audio, GameData::Instance(), lifecycle, [] { return true; }, "/nonexistent"});
        Step(3);
    }
    // The nodes hold references to `audio`, `lifecycle` and the profile, so they must be gone
    // before the members are. This body runs ahead of the members' own destructors, which gives
    // the order needed. `RunServices` is cleared for the same reason: it points at `urls`.
    ~SettingsPopupsTest() override {
        world.ClearScene();
        // Counting upwards works because a destroyed child keeps its place until `DestroyPending`.
        // If children left the list at once, the index would skip every second one.
        for (std::size_t i = 0; i < world.PersistentRoot().ChildCount(); ++i) world.PersistentRoot().Child(i).Destroy();
        world.DestroyPending();
        engine::Haptics::Shared().SetDevice(nullptr);
        RunServices::Current() = RunServices{};
    }

    // Counts over the whole recording, not since the last call. A test compares with an earlier
    // count, or expects the total since the fixture was built.
    int Played(std::string_view id) const {
        int count = 0;
        for (const auto& effect : audio.PlayedEffects()) count += effect.id == id ? 1 : 0;
        return count;
    }
    // The popup on screen, after its show animation.
    std::string CurrentId() {
        PopUp* popup = CurrentPopup();
        return popup ? popup->GetNode().Name() : std::string("none");
    }
    // Goes straight to the manager, without a button and so without a click in the recording. The
    // 30 frames let the show animation end, so that later taps land on controls at rest.
    void OpenPopup(std::string_view id) {
        PopUpManager::Instance->Show(id);
        Step(30);
    }
    // `In("settings", "Sound")` gives "MainScene/PopUps/settings/Dialog/Body/Sound". The id
    // doubles as the name of the popup's node.
    std::string In(std::string_view id, const std::string& rest) const {
        return std::string(kPopUps) + "/" + std::string(id) + "/Dialog/Body/" + rest;
    }
    // A tap on the dim near the screen's corner, away from the dialog over its centre.
    void TapTheDim(const std::string& backdrop) {
        // Ten units in from the backdrop's top left corner. Press and release fall in different
        // frames, as a real tap does.
        const engine::Rect box = Node(backdrop).WorldBounds();
        const engine::Vec2 at{box.x + 10, box.y + 10};
        world.PointerDown(0, at);
        Step();
        world.PointerUp(0, at);
        Step(2);
    }
    // Asks the live profile for what it would save now, so no file is read. A missing key fails
    // the test by itself; without that, the returned false would pass for a switch that is off.
    // `std::get` throws if the entry holds something other than a bool.
    static bool SavedFlag(const std::string& key) {
        for (const SaveEntry& entry : GameData::Instance().Save())
            if (entry.key == key) return std::get<bool>(entry.value.value);
        ADD_FAILURE() << "no saved key " << key;
        return false;
    }

    engine::RecordingAudio audio;
    engine::RecordingHaptics* haptics = nullptr;
    engine::AppLifecycle lifecycle;
    MusicBackround* music = nullptr;
    std::vector<std::string> opened;
    // Stands in for launching a browser: the last argument is the address, and returning true
    // reports a successful launch. `opened` is declared first, so it exists for as long as the
    // opener does.
    engine::UrlOpener urls{[this](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    }};
};

TEST_F(SettingsPopupsTest, TheTopBarOpensSettingsWithEverySwitchDrawnFromTheProfile) {
    // Set before the popup opens, since the test is about how the switches are first drawn. One
    // off among two on shows that each switch reads its own flag.
    GameData::Instance().isMusicOn = false;
    Tap("MainScene/Safe/TopBar/Settings");
    Step(30);
    EXPECT_EQ(CurrentId(), "settings");
    auto* popup = dynamic_cast<PopUpSettings*>(CurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->sound.button->TargetGraphic()->GetColor(), Palette::Fill(Role::pitch)) << "on";
    EXPECT_EQ(popup->music.button->TargetGraphic()->GetColor(), Palette::Fill(Role::miss)) << "off";
    EXPECT_EQ(popup->vibration.button->TargetGraphic()->GetColor(), Palette::Fill(Role::pitch)) << "on";
    EXPECT_EQ(popup->version->GetText(), "V" + engine::AppVersion());
}

// One row per switch. The pointer to member lets a single loop read a different profile field for
// each, as `GameData::Instance().*c.flag`.
struct SwitchCase {
    const char* button;
    const char* saveKey;
    bool GameData::*flag;
    // Switching back on clicks too (only vibration: sound and music stay quiet as they come on).
    bool clicksOnTheWayBack;
};
constexpr SwitchCase kSwitches[] = {
    {"Sound", "is_sound_on", &GameData::isSoundOn, false},
    {"Music", "is_music_on", &GameData::isMusicOn, false},
    {"Vibration", "is_vibration_on", &GameData::isVibrationOn, true},
};

// Each switch goes off and on again within its round, so the next round starts with sound on. Were
// sound left off, the clicks expected from the music and vibration switches would not be recorded.
TEST_F(SettingsPopupsTest, EachSwitchClicksAsItShouldAndIsKeptForTheNextSave) {
    OpenPopup(PopUpManager::kSettings);
    auto* popup = dynamic_cast<PopUpSettings*>(CurrentPopup());
    ASSERT_NE(popup, nullptr);
    for (const SwitchCase& c : kSwitches) {
        // The recording grows through the loop, so each round counts from its own start. With 3
        // clicks so far, vibration must reach 4 going off and 5 coming back; sound or music would
        // stay at 4.
        const int clicks = Played("click");
        Tap(In(PopUpManager::kSettings, c.button));
        EXPECT_FALSE(GameData::Instance().*c.flag) << c.button;
        EXPECT_FALSE(SavedFlag(c.saveKey)) << c.button;
        EXPECT_EQ(Played("click"), clicks + 1) << c.button << ": the click sounds as it goes off";
        Tap(In(PopUpManager::kSettings, c.button));
        EXPECT_TRUE(GameData::Instance().*c.flag) << c.button;
        EXPECT_TRUE(SavedFlag(c.saveKey)) << c.button;
        EXPECT_EQ(Played("click"), clicks + (c.clicksOnTheWayBack ? 2 : 1)) << c.button;
    }
    EXPECT_EQ(CurrentId(), "settings") << "switching leaves the popup open";
}

// Checks that the three switches are independent: with sound off, effects stop, while a haptic
// still reaches the device and the music keeps its state.
TEST_F(SettingsPopupsTest, SoundOffSilencesEffectsOnly) {
    OpenPopup(PopUpManager::kSettings);
    // The music fades in, so it needs these frames to reach `playing`. Without them the last check
    // could not tell an untouched track from one still starting.
    Step(120);
    ASSERT_EQ(music->CurrentState(), MusicBackround::State::playing);
    Tap(In(PopUpManager::kSettings, "Sound"));
    // Read after the tap, because switching off still plays its own click. The two effects
    // requested next must add nothing to this size.
    const std::size_t effects = audio.PlayedEffects().size();
    SoundController::Play(SoundController::kClick);
    SoundController::Play(SoundController::kReward);
    EXPECT_EQ(audio.PlayedEffects().size(), effects);
    engine::Haptics::Shared().Play(engine::HapticPattern::Success);
    // Exactly one also shows that opening the popup and tapping the switch sent no haptic of their
    // own.
    EXPECT_EQ(haptics->Played().size(), 1u) << "vibration is its own switch";
    EXPECT_EQ(music->CurrentState(), MusicBackround::State::playing) << "music is its own switch";
}

// Switching off is not a cut: the state is `fadingOut` straight after the tap, and only once the
// fade has run is it `silent` with the device stopped. Switching on again starts a new fade from
// there.
TEST_F(SettingsPopupsTest, MusicOffFadesTheMusicOutAndStopsIt) {
    OpenPopup(PopUpManager::kSettings);
    Step(120);
    ASSERT_TRUE(audio.IsMusicPlaying());
    Tap(In(PopUpManager::kSettings, "Music"));
    EXPECT_EQ(music->CurrentState(), MusicBackround::State::fadingOut);
    Step(120);
    EXPECT_EQ(music->CurrentState(), MusicBackround::State::silent);
    EXPECT_FALSE(audio.IsMusicPlaying());
    Tap(In(PopUpManager::kSettings, "Music"));
    EXPECT_EQ(music->CurrentState(), MusicBackround::State::fadingIn);
}

// An empty record proves the two patterns were dropped, not delayed: after switching back on, the
// count is 1, for the last request alone. It also shows that the tap that switches vibration on
// gives no pulse itself.
TEST_F(SettingsPopupsTest, VibrationOffStopsEveryHaptic) {
    OpenPopup(PopUpManager::kSettings);
    Tap(In(PopUpManager::kSettings, "Vibration"));
    engine::Haptics::Shared().Play(engine::HapticPattern::Selection);
    engine::Haptics::Shared().Play(engine::HapticPattern::Success);
    EXPECT_TRUE(haptics->Played().empty());
    Tap(In(PopUpManager::kSettings, "Vibration"));
    engine::Haptics::Shared().Play(engine::HapticPattern::Success);
    EXPECT_EQ(haptics->Played().size(), 1u);
}

TEST_F(SettingsPopupsTest, EachEntryOpensItsPopupOnceSettingsHasClosed) {
    const std::pair<const char*, std::string_view> entries[] = {
        {"Statistics", PopUpManager::kStatistics},
        {"ResetGame", PopUpManager::kResetGame},
        {"RateUs", PopUpManager::kRateUs},
        {"Language", PopUpManager::kChangeLanguage},
    };
    for (const auto& [button, id] : entries) {
        OpenPopup(PopUpManager::kSettings);
        Tap(In(PopUpManager::kSettings, button));
        // The next popup's node must exist straight after the tap, but it is checked as the
        // current one 30 frames later, when settings has finished closing and its node has left
        // the tree.
        EXPECT_NE(world.Find(std::string(kPopUps) + "/" + std::string(id)), nullptr) << button;
        Step(30);
        EXPECT_EQ(CurrentId(), id) << button;
        EXPECT_EQ(world.Find(std::string(kPopUps) + "/settings"), nullptr) << button;
        PopUp* popup = CurrentPopup();
        ASSERT_NE(popup, nullptr) << button;
        popup->ClosePopUp();
        Step(30);
    }
    // Four entries at two clicks each make 8. `ClosePopUp` called from code plays the click as
    // well, and showing a popup through the manager adds none.
    EXPECT_EQ(Played("click"), 8) << "one click to leave settings, one to close each popup";
}

TEST_F(SettingsPopupsTest, TheLegalLinksOpenTheirPagesAsAVisitOutside) {
    OpenPopup(PopUpManager::kSettings);
    Tap(In(PopUpManager::kSettings, "PrivacyPolicy"));
    Tap(In(PopUpManager::kSettings, "TermsOfUse"));
    // Comparing the whole list checks the order and that each tap opened a single page. Settings
    // stays open behind both visits.
    EXPECT_EQ(opened, (std::vector<std::string>{std::string(LinkOpener::kPrivacyPolicyUrl),
                                                std::string(LinkOpener::kTermsOfUseUrl)}));
    EXPECT_EQ(Played("click"), 2);
    EXPECT_EQ(CurrentId(), "settings");
}

// The three vectors run in parallel: entry i of each describes level i, so they must have the same
// length. `progress` is the text as shown, with one decimal.
struct StatisticsCase {
    const char* what;
    std::vector<int> questions;  // per level
    std::vector<int> done;       // per level
    std::vector<LevelState> states;
    std::int64_t total, solved, unsolved;
    const char* progress;
    int completed;
};

// Progress is solved over total as a percentage: 45 of 120 gives "37.5", and 1 of 3 gives "33.3".
// With no levels the total is 0, and the answer must be "0.0" and not the result of a division by
// zero.
TEST(PopUpStatisticsFigures, CountTheCurrentDatabase) {
    const StatisticsCase cases[] = {
        {"120 with 45 solved", {40, 40, 40}, {40, 5, 0}, {LevelState::done, LevelState::progress, LevelState::locked},
         120, 45, 75, "37.5", 1},
        {"all solved", {3, 2}, {3, 2}, {LevelState::done, LevelState::done}, 5, 5, 0, "100.0", 2},
        {"a third, rounded", {3}, {1}, {LevelState::progress}, 3, 1, 2, "33.3", 0},
        {"no levels", {}, {}, {}, 0, 0, 0, "0.0", 0},
    };
    for (const StatisticsCase& c : cases) {
        LevelsDataBase dataBase;
        for (std::size_t i = 0; i < c.questions.size(); ++i) {
            LevelProgress level;
            // The questions stay as constructed, none marked done. The solved figure therefore has
            // to come from `doneCount`, and the completed figure from `levelState`.
            level.levels.resize(static_cast<std::size_t>(c.questions[i]));
            level.doneCount = c.done[i];
            level.levelState = static_cast<std::int32_t>(c.states[i]);
            dataBase.levelProgresses.push_back(level);
        }
        GameData profile;
        profile.totalHintUsed = 7;
        profile.totalFails = 11;
        const PopUpStatistics::Figures figures = PopUpStatistics::Compute(&dataBase, profile);
        EXPECT_EQ(figures.totalQuestions, c.total) << c.what;
        EXPECT_EQ(figures.solved, c.solved) << c.what;
        EXPECT_EQ(figures.unsolved, c.unsolved) << c.what;
        EXPECT_EQ(figures.gameProgress, c.progress) << c.what;
        EXPECT_EQ(figures.levelsCompleted, c.completed) << c.what;
        EXPECT_EQ(figures.hintsUsed, 7) << c.what;
        EXPECT_EQ(figures.fails, 11) << c.what;
    }
    // A missing database counts as an empty one, so the popup has figures to show even then.
    EXPECT_EQ(PopUpStatistics::Compute(nullptr, GameData()).gameProgress, "0.0");
}

// The total is summed from the loaded content, so the test holds when levels are added. Level 0
// gets a `doneCount` of 2 but keeps its state, which is why 2 are solved and 0 levels completed.
TEST_F(SettingsPopupsTest, StatisticsShowTheProfilesFigures) {
    Data().levelProgresses[0].doneCount = 2;
    GameData::Instance().totalHintUsed = 4;
    GameData::Instance().totalFails = 9;
    std::int64_t total = 0;
    for (const LevelProgress& level : Data().levelProgresses) total += static_cast<std::int64_t>(level.levels.size());
    OpenPopup(PopUpManager::kStatistics);
    EXPECT_EQ(TextAt(In(PopUpManager::kStatistics, "Total/Value")), std::to_string(total));
    EXPECT_EQ(TextAt(In(PopUpManager::kStatistics, "Solved/Value")), "2");
    EXPECT_EQ(TextAt(In(PopUpManager::kStatistics, "Unsolved/Value")), std::to_string(total - 2));
    EXPECT_EQ(TextAt(In(PopUpManager::kStatistics, "Hints/Value")), "4");
    EXPECT_EQ(TextAt(In(PopUpManager::kStatistics, "Fails/Value")), "9");
    EXPECT_EQ(TextAt(In(PopUpManager::kStatistics, "Completed/Value")), "0");
    Tap(In(PopUpManager::kStatistics, "Back"));
    Step(30);
    EXPECT_EQ(CurrentId(), "none");
}

// A small database as play leaves it: three levels, the second open for everyone (`isVip`), every
// question half played.
LevelsDataBase& PlayedDataBase(GameData& profile) {
    // Gives every field that a reset touches a value different from its reset value, so a field
    // the reset forgets shows up in the checks.
    LevelsDataBase dataBase;
    dataBase.dataBase = profile.currentDataBase;
    dataBase.stars = dataBase.questionSolved = dataBase.allTimeStars = 12;
    dataBase.weekStars = 5;
    dataBase.monthStars = 9;
    for (int i = 0; i < 3; ++i) {
        LevelProgress level;
        level.isVip = i == 1;
        level.doneCount = 2;
        // The last level is in progress although it is not `isVip`. After a reset it has to go
        // back to locked, which makes it the case that tells a recomputed state from one left
        // alone.
        level.levelState = static_cast<std::int32_t>(i == 2 ? LevelState::progress : LevelState::done);
        for (int q = 0; q < 2; ++q) {
            QuestionProgress question;
            question.isDone = true;
            question.lifeNum = 3;
            question.timeNextLifeURL = 1'766'000'123;
            question.word = std::vector<char16_t>{u'A', 0};
            question.wordColorState = std::vector<ColorLetterState>{ColorLetterState::green, ColorLetterState::white};
            question.letters = std::vector<char16_t>{u'A', u'B'};
            question.lettersColorState = std::vector<ColorLetterState>{ColorLetterState::white, ColorLetterState::disable};
            level.levels.push_back(question);
        }
        dataBase.levelProgresses.push_back(level);
    }
    // A full copy under the next database number, placed in front of the current one. A reset that
    // took the first entry without comparing numbers would clear this copy and be caught.
    LevelsDataBase other = dataBase;
    other.dataBase = profile.currentDataBase + 1;
    profile.levelsDataBase = {other, dataBase};
    // A reference into the profile's vector: it holds as long as nobody adds or removes databases
    // there.
    return profile.levelsDataBase.back();
}

// Splits the profile in two: stars, answers, level states and three prize flags are reset, while
// coins, hints, the hint total and the name stay.
TEST(PopUpResetGameProgress, BackToAFirstRunForTheCurrentDatabaseOnly) {
    GameData profile;
    LevelsDataBase& dataBase = PlayedDataBase(profile);
    profile.coins = 340;
    profile.freeHintsAmount = 6;
    profile.totalHintUsed = 4;
    profile.levelCompleted = 2;
    profile.isFacebookPrizeCollect = profile.isInstagramPrizeCollect = profile.isTikTokPrizeCollect = true;
    profile.isYoutubePrizeCollect = true;
    profile.userName = "Keeper";

    ASSERT_TRUE(PopUpResetGame::ResetProgress(profile));
    EXPECT_EQ(std::vector<int>({dataBase.stars, dataBase.questionSolved, dataBase.allTimeStars, dataBase.weekStars,
                                dataBase.monthStars}),
              std::vector<int>(5, 0));
    // Level 0 is open because it is the first, level 1 because it is `isVip`, and level 2 is
    // locked. Before the reset they were done, done and in progress.
    const std::vector<LevelState> states = {LevelState::progress, LevelState::progress, LevelState::locked};
    for (std::size_t i = 0; i < states.size(); ++i) {
        const LevelProgress& level = dataBase.levelProgresses[i];
        EXPECT_EQ(level.levelState, static_cast<std::int32_t>(states[i])) << "level " << i;
        EXPECT_EQ(level.doneCount, 0);
        for (const QuestionProgress& question : level.levels) {
            EXPECT_FALSE(question.isDone);
            EXPECT_EQ(question.lifeNum, QuestionProgress::kMaxLives);
            // The four arrays are optional, and the test is true if any of them still holds a
            // value. They must be absent, not merely filled with blanks.
            EXPECT_FALSE(question.word || question.wordColorState || question.letters || question.lettersColorState);
            EXPECT_EQ(question.timeNextLifeURL, 1'766'000'123) << "refill times stay";
        }
    }
    // The reset value is -1, not 0, so it can't be confused with level index 0.
    EXPECT_EQ(profile.levelCompleted, -1);
    EXPECT_FALSE(profile.isFacebookPrizeCollect || profile.isInstagramPrizeCollect || profile.isTikTokPrizeCollect);
    // This flag survives while the other three prize flags are cleared, so they can't be reset as
    // one group.
    EXPECT_TRUE(profile.isYoutubePrizeCollect);
    EXPECT_EQ(profile.coins, 340);
    EXPECT_EQ(profile.freeHintsAmount, 6);
    EXPECT_EQ(profile.totalHintUsed, 4);
    EXPECT_EQ(profile.userName, "Keeper");
    const LevelsDataBase& other = profile.levelsDataBase.front();
    EXPECT_EQ(other.stars, 12) << "other databases stay";
    EXPECT_TRUE(other.levelProgresses[0].levels[0].isDone);

    // A profile without a database for its current number has nothing to reset, and the call
    // reports that by returning false.
    GameData empty;
    EXPECT_FALSE(PopUpResetGame::ResetProgress(empty));
}

struct RatingCase {
    int stars;
    const char* next;  // the popup after the rating, or "none"
    std::size_t pagesOpened;
};

// The minimum itself counts as a good rating: with 4 set, 3 stars lead to the message popup and 4
// open the store page. The rows mix low and good ratings so that a result left from the round
// before would not match.
TEST_F(SettingsPopupsTest, ALowRatingLeadsToWriteToUsAndAGoodOneToTheStorePage) {
    CloudSettings::Instance().minimumRateUsStars = 4;
    const RatingCase cases[] = {{3, "write_to_us_popup", 0}, {4, "none", 1}, {5, "none", 1}, {1, "write_to_us_popup", 0}};
    for (const RatingCase& c : cases) {
        // The round before left the profile rated and perhaps a page in the list, so both are
        // cleared first.
        GameData::Instance().isRateUs = false;
        opened.clear();
        PopUpRateUs::Open(0);
        Step(30);
        auto* popup = dynamic_cast<PopUpRateUs*>(CurrentPopup());
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->submitButton->Interactable()) << "no stars yet";
        // Star nodes are numbered from 0: a rating of 4 taps "Star 3", and the filled stars are
        // then 0 to 3.
        Tap(In(PopUpManager::kRateUs, "Star " + std::to_string(c.stars - 1)));
        for (int i = 0; i < PopUpRateUs::kStarCount; ++i)
            EXPECT_EQ(popup->filledStars[static_cast<std::size_t>(i)]->GetNode().ActiveSelf(), i < c.stars) << c.stars;
        Tap(In(PopUpManager::kRateUs, "Submit"));
        Step(30);
        // A low rating counts as given too, even though no store page opens.
        EXPECT_TRUE(GameData::Instance().isRateUs) << c.stars;
        EXPECT_EQ(CurrentId(), c.next) << c.stars;
        EXPECT_EQ(opened.size(), c.pagesOpened) << c.stars;
        // `back()` on an empty vector is undefined, so the address is compared only when a page
        // was expected.
        if (c.pagesOpened) {
            EXPECT_EQ(opened.back(), LinkOpener::StorePageUrl());
        }
        if (PopUp* next = CurrentPopup()) next->ClosePopUp();
        Step(30);
    }
}

// With no delay the buttons are there at once and the dim closes the popup. With 2.5 s both stay
// inactive at first, and the same tap on the dim must leave the popup open.
TEST_F(SettingsPopupsTest, TheRatingsCloseButtonsWaitForTheOpenersDelay) {
    for (const float delay : {0.0f, 2.5f}) {
        PopUpRateUs::Open(delay);
        Step(30);
        auto* popup = dynamic_cast<PopUpRateUs*>(CurrentPopup());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->exitButton->GetNode().ActiveSelf(), delay == 0) << delay;
        TapTheDim(std::string(kPopUps) + "/rate_us/Backdrop");
        EXPECT_EQ(popup->IsClosing(), delay == 0) << delay << ": the dim closes only once the buttons show";
        if (delay > 0) {
            // Enough frames to pass the 2.5 s delay. Both ways out must have appeared by then, and
            // the second one is used to close.
            Step(150);
            EXPECT_TRUE(popup->exitButton->GetNode().ActiveSelf());
            EXPECT_TRUE(popup->notThanksButton->GetNode().ActiveSelf());
            Tap(In(PopUpManager::kRateUs, "NoThanks"));
            EXPECT_TRUE(popup->IsClosing());
        }
        // Lets the closing popup leave, so the next round's `CurrentPopup()` is the one it opened.
        Step(30);
    }
}

// The second tap falls while the popup is closing, and must not run the retry again.
TEST_F(SettingsPopupsTest, NoInternetRetriesOnceAndCloses) {
    int retries = 0;
    PopUpNoInternet::Open([&retries] { ++retries; });
    Step(30);
    Tap(In(PopUpManager::kNoInternet, "TryAgain"));
    Tap(In(PopUpManager::kNoInternet, "TryAgain"));
    EXPECT_EQ(retries, 1);
    Step(30);
    EXPECT_EQ(CurrentId(), "none");
    // An empty `std::function` throws when called, so the popup has to test for one before it
    // retries.
    PopUpNoInternet::Open({});
    Step(30);
    Tap(In(PopUpManager::kNoInternet, "TryAgain"));
    Step(30);
    EXPECT_EQ(CurrentId(), "none") << "without a retry it just closes";
}

// Slot 4 is "pt": it moves to the front, and "en", the first of the table, follows it.
TEST_F(SettingsPopupsTest, TheLanguageListLeadsWithTheCurrentLanguage) {
    GameData::Instance().currentLanguage = 4;
    OpenPopup(PopUpManager::kChangeLanguage);
    auto* popup = dynamic_cast<PopUpChangeLanguage*>(CurrentPopup());
    ASSERT_NE(popup, nullptr);
    engine::Node& body = Node(std::string(kPopUps) + "/change_language/Dialog/Body");
    EXPECT_EQ(body.Child(0).Name(), "pt");
    EXPECT_EQ(body.Child(1).Name(), "en");
    const float firstY = Node(In(PopUpManager::kChangeLanguage, "pt")).WorldBounds().Center().y;
    // y grows downwards. The extra 1 allows "pt" and "en" to share a row, while "id" has to be
    // strictly lower.
    EXPECT_LT(firstY, Node(In(PopUpManager::kChangeLanguage, "en")).WorldBounds().Center().y + 1);
    EXPECT_LT(firstY, Node(In(PopUpManager::kChangeLanguage, "id")).WorldBounds().Center().y);
    EXPECT_EQ(TextAt(In(PopUpManager::kChangeLanguage, "de/Face/Label")), "Deutsch");

    // The current one again: no sound, nothing changes; a slot outside the table is ignored.
    Tap(In(PopUpManager::kChangeLanguage, "pt"));
    popup->LanguageClick(12);
    popup->LanguageClick(-1);
    EXPECT_EQ(GameData::Instance().currentLanguage, 4);
    EXPECT_EQ(Played("click"), 0);
    EXPECT_FALSE(GameData::Instance().isChangeLanguage);
    EXPECT_EQ(CurrentId(), "change_language");
}

// With 40 no language matches, so nothing moves to the front and "en" keeps the first place. The
// position checks make sure no empty cell is kept for the missing current language.
TEST_F(SettingsPopupsTest, ASavedLanguageOutsideTheTableMarksNoneAndLeavesNoGap) {
    GameData::Instance().currentLanguage = 40;
    OpenPopup(PopUpManager::kChangeLanguage);
    engine::Node& body = Node(std::string(kPopUps) + "/change_language/Dialog/Body");
    EXPECT_EQ(body.Child(0).Name(), "en");
    const engine::Rect first = Node(In(PopUpManager::kChangeLanguage, "en")).WorldBounds();
    const engine::Rect area = body.WorldBounds();
    EXPECT_NEAR(first.y, area.y, 1) << "the list starts at the top";
    EXPECT_NEAR(first.x, area.x, 1) << "in the first cell";
}

struct StripCase {
    const char* what;
    int stars;  // 0: the close button
    const char* popup;
    std::size_t pagesOpened;
    bool rated;
};

// Two stars are under the minimum of 4, so the strip opens the rating popup and the profile stays
// unrated. Four stars open the store page and mark it rated. Closing does neither.
TEST_F(SettingsPopupsTest, TheMapStripRatesOrHandsOverToThePopupAndThenGoesForTheRun) {
    CloudSettings::Instance().minimumRateUsStars = 4;
    const StripCase cases[] = {
        {"a low rating", 2, "rate_us", 0, false},
        {"a good rating", 4, "none", 1, true},
        {"closed", 0, "none", 0, false},
    };
    const std::string strip = "MainScene/Safe/Screens/Levels/List/LevelsList/RateUs";
    const std::string list = "MainScene/Safe/Screens/Levels/List/LevelsList/Scroll";
    for (const StripCase& c : cases) {
        GameData::Instance().isFinishTutorial = true;
        GameData::Instance().isRateUs = false;
        // Exactly the number of solved questions the strip asks for. With the cleared rating and
        // the menu flag below, it meets the conditions again in each round.
        Data().questionSolved = CloudSettings::Instance().ratingDialogQuestions;
        MainMenuController& menu = *MainMenuController::instance;
        // The low rating and the close button leave this false, which would keep the strip hidden
        // in later rounds.
        menu.canOpenRateUsMenu = true;
        opened.clear();
        // Leaving for another screen and coming back makes the levels screen decide afresh whether
        // to show the strip.
        menu.GoToScreen(Screens::celebs);
        Step(2);
        menu.GoToScreen(Screens::levels);
        Step(30);
        ASSERT_TRUE(Shown(strip)) << c.what;
        // Measured while the strip still takes up room. A smaller y afterwards means that the list
        // has moved up.
        const float listTop = Node(list).WorldBounds().y;
        Tap(strip + (c.stars > 0 ? "/Star " + std::to_string(c.stars - 1) : std::string("/Close")));
        Step(30);
        EXPECT_FALSE(Shown(strip)) << c.what;
        EXPECT_LT(Node(list).WorldBounds().y, listTop)
            << c.what << ": the list takes the strip's place";
        EXPECT_EQ(CurrentId(), c.popup) << c.what;
        EXPECT_EQ(opened.size(), c.pagesOpened) << c.what;
        EXPECT_EQ(GameData::Instance().isRateUs, c.rated) << c.what;
        if (c.stars < 4) {
            EXPECT_FALSE(menu.canOpenRateUsMenu) << c.what << ": it stays away for the run";
        }
        if (PopUp* popup = CurrentPopup()) popup->ClosePopUp();
        Step(30);
    }
}

TEST_F(SettingsPopupsTest, ASolvedQuestionReopenedOffersTheGameplayStripUntilItIsClosed) {
    const std::string strip = "MainScene/Safe/Screens/Gameplay/RateUs";
    // Left as a solve leaves it: the word is the answer itself, all green, and the state arrays
    // have its length. The gameplay screen then opens on a finished question.
    QuestionProgress& question = Level(0).levels[0];
    question.isDone = true;
    question.word = WordleGame::Shared().SetWordFromCloud(question.answer);
    question.wordColorState = std::vector<ColorLetterState>(question.word->size(), ColorLetterState::green);
    question.letters = question.word;
    question.lettersColorState = question.wordColorState;
    MainMenuController& menu = *MainMenuController::instance;
    menu.currentLevelIndex = 0;
    menu.currentCelebIndex = 0;
    // Passes through another screen first, so each call enters gameplay anew, and returns whether
    // the strip is offered there.
    auto reopen = [&] {
        menu.GoToScreen(Screens::celebs);
        Step(30);
        menu.GoToScreen(Screens::gamePlay);
        Step(30);
        return Shown(strip);
    };
    const int needed = CloudSettings::Instance().ratingDialogQuestions;
    // One below the limit and then the limit itself, so the comparison is checked on both sides.
    // The rated case uses the full count, which leaves the rating as the sole reason to hide.
    Data().questionSolved = needed - 1;
    EXPECT_FALSE(reopen()) << "too few solved";
    Data().questionSolved = needed;
    GameData::Instance().isRateUs = true;
    EXPECT_FALSE(reopen()) << "rated";
    GameData::Instance().isRateUs = false;
    ASSERT_TRUE(reopen());

    Tap(strip + "/Close");
    Step(60);
    EXPECT_FALSE(Shown(strip)) << "faded out";
    EXPECT_FALSE(menu.canOpenRateUsGamePlay);
    // The count and the rating still allow the strip here, so it is the cleared
    // `canOpenRateUsGamePlay` that keeps it away.
    EXPECT_FALSE(reopen()) << "closed for the rest of the run";
}

}  // namespace
}  // namespace game
