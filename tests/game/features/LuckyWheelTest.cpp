/*
 * Tests the prize wheel at two levels: first the spin arithmetic, the random draws and the
 * countdown as plain functions, then the whole screen driven by taps and frame steps. The screen
 * tests open the wheel, tap a button, step until it stops, and compare the profile and the visible
 * controls with the piece found under the pointer. They share the global profile and the fixture's
 * device and server clocks, so a time is always worked out from those clocks and not from the real
 * one. A test that edits the wait while the wheel is open calls UpdateButtonsSpins afterwards so
 * that the controls follow.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "game/features/LuckyWheelButton.h"
#include "game/features/LuckyWheelTimer.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/state/SaveUtilities.h"
#include "tests/game/features/WheelFixture.h"

namespace game {
namespace {

using testing::WheelFixture;
using Reward = LuckyWheelController::RewardEnum;

// ---- The wheel's rules on their own ----

TEST(WheelSpin, EverySpinStopsOnItsDrawnPieceAndTheNextStartsFromThere) {
    // Covers every spin that can be drawn: 5, 6 or 7 turns with each piece. The final angle is
    // where the animation ends, and the stop angle is the same position brought into the range
    // above -360 up to 0.
    for (int turns = 5; turns < 8; ++turns) {
        for (int piece = 0; piece < WheelSpin::kPieces; ++piece) {
            const float final = WheelSpin::FinalAngle(turns, piece);
            const float stop = WheelSpin::StopAngle(final);
            EXPECT_GT(stop, -360.0f) << turns << " " << piece;
            EXPECT_LE(stop, 0.0f) << turns << " " << piece;
            EXPECT_EQ(WheelSpin::PieceAtAngle(final), piece) << turns << " " << piece;
            // The piece must read the same from the reduced angle, because the next spin starts
            // from there and no longer knows how many turns were made.
            EXPECT_EQ(WheelSpin::PieceAtAngle(stop), piece) << turns << " " << piece;
            // Five to seven whole turns clockwise, plus the piece's own stop.
            EXPECT_FLOAT_EQ(final, -(360.0f * static_cast<float>(turns)) +
                                       WheelSpin::kSectorsAngles[static_cast<std::size_t>(piece)]);
        }
    }
    // Six turns are -2160 degrees and piece 0 stops at -90, which gives -2250.
    EXPECT_FLOAT_EQ(WheelSpin::FinalAngle(6, 0), -2250);
    // Piece 6 ends on a whole number of turns: the remainder is 0 or -0, and still piece 6.
    EXPECT_EQ(WheelSpin::PieceAtAngle(WheelSpin::StopAngle(WheelSpin::FinalAngle(5, 6))), 6);
    EXPECT_EQ(WheelSpin::PieceAtAngle(0.0f), 6);
    EXPECT_EQ(WheelSpin::PieceAtAngle(-0.0f), 6);
    // StopAngle never returns -360, so PieceAtAngle has to reduce a whole turn by itself.
    EXPECT_EQ(WheelSpin::PieceAtAngle(-360.0f), 6);
}

TEST(WheelSpin, BothEasingsStartAtRestEndOnTheStopAndNeverTurnBack) {
    // There are three drawn values but two easings. The rules shared by both are checked for all
    // three, and the curve's shape only for 0 and 1.
    for (int randomChange = 0; randomChange < 3; ++randomChange) {
        EXPECT_FLOAT_EQ(WheelSpin::Eased(0, randomChange), 0) << randomChange;
        EXPECT_FLOAT_EQ(WheelSpin::Eased(1, randomChange), 1) << randomChange;
        EXPECT_FLOAT_EQ(WheelSpin::Eased(1.5f, randomChange), 1) << "clamped past the end";
        EXPECT_FLOAT_EQ(WheelSpin::Eased(-0.5f, randomChange), 0) << "clamped before the start";
        // A value below the previous one would make the wheel visibly swing back, so a hundred
        // samples must never decrease.
        float last = 0;
        for (int i = 1; i <= 100; ++i) {
            const float e = WheelSpin::Eased(static_cast<float>(i) / 100, randomChange);
            EXPECT_GE(e, last) << randomChange << " at " << i;
            last = e;
        }
    }
    // The halfway point tells the curves apart. A quadratic ease-out gives 1 - 0.5 * 0.5 = 0.75,
    // having covered most of the way early, while the smoother step is symmetric and gives 0.5.
    EXPECT_FLOAT_EQ(WheelSpin::Eased(0.5f, 0), 0.75f) << "ease-out";
    EXPECT_FLOAT_EQ(WheelSpin::Eased(0.5f, 1), 0.5f) << "smoother step";
    // The ends must be exact, because the piece is read from the angle where the wheel rests:
    // progress 1 gives the final angle and progress 0 the start.
    EXPECT_FLOAT_EQ(WheelSpin::AngleAt(-90, -2250, 1, 2), -2250);
    EXPECT_FLOAT_EQ(WheelSpin::AngleAt(-90, -2250, 0, 0), -90);
}

TEST(WheelSpin, DrawsAreUniformOverTheirRanges) {
    // A fixed seed makes the draws the same on every run, so the tolerance below cannot fail by
    // chance now and then.
    engine::Random random(3);
    std::array<int, WheelSpin::kPieces> pieces{};
    std::set<int> turns;
    std::set<int> easings;
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i) {
        const WheelSpin::Draw draw = WheelSpin::DrawSpin(random);
        ++pieces[static_cast<std::size_t>(draw.piece)];
        turns.insert(draw.turns);
        easings.insert(draw.randomChange);
    }
    // The expected count is 1000 for each piece, and 200 either way is allowed. The usual spread
    // for 8000 draws is about 30, so only a real bias goes beyond it.
    for (int count : pieces) EXPECT_NEAR(count, kDraws / 8, kDraws / 8 / 5) << "each piece about one time in eight";
    EXPECT_EQ(turns, (std::set<int>{5, 6, 7}));
    EXPECT_EQ(easings, (std::set<int>{0, 1, 2}));
}

TEST(WheelSpin, CountdownReadsTheTrustedClockWhenItHasADueTimeAndNeverWaitsMoreThanOneInterval) {
    using Clocks = HeartRefill::Clocks;
    // Four hours in seconds, the longest wait a countdown may show.
    constexpr std::int64_t interval = 14400;
    struct Case {
        const char* name;
        // The clocks are given as the internet state, the server's time and the device's time. The
        // due times in the cases are written as that clock's time plus the wait.
        Clocks clocks;
        std::int64_t unixDue, localDue;
        std::int64_t secondsLeft;
    };
    // The server clock is used only when it is known and a server due time is stored: 1600 - 1000
    // leaves 600, whatever the device says. Otherwise the device clock counts, and 9050 - 50
    // leaves 9000. With the device set back a day, its clock reads -86350 and the plain difference
    // would be 95400 seconds, so it is cut to 14400.
    const Case cases[] = {
        {"trusted", {InternetState::yesApi, 1000, 50}, 1000 + 600, 50 + 9000, 600},
        {"trusted clock unknown at the spin: device", {InternetState::yesApi, 1000, 50}, 0, 50 + 9000, 9000},
        {"time server down: device", {InternetState::noApiYeaInternet, 1000, 50}, 1000 + 600, 50 + 9000, 9000},
        {"device clock set forward: trusted unmoved", {InternetState::yesApi, 1000, 86450}, 1000 + 600, 50 + 9000, 600},
        {"device clock set back a day: one interval at most",
         {InternetState::noApiYeaInternet, 0, 50 - 86400},
         0,
         50 + 9000,
         interval},
        {"trusted due far ahead: one interval at most", {InternetState::yesApi, 1000, 50}, 1000 + 90000, 0, interval},
        {"due", {InternetState::noApiYeaInternet, 0, 9050}, 0, 9050, 0},
    };
    for (const Case& c : cases) {
        GameData profile;
        profile.spinAvailableUnixTime = c.unixDue;
        profile.spinAvailableLocalTime = c.localDue;
        const WheelSpin::Countdown countdown = WheelSpin::CountdownNow(profile, c.clocks, interval);
        EXPECT_EQ(countdown.SecondsLeft(), c.secondsLeft) << c.name;
        // Brought in and kept, so the countdown runs down from there.
        EXPECT_EQ(WheelSpin::CountdownNow(profile, c.clocks, interval).SecondsLeft(), c.secondsLeft) << c.name;
    }
}

TEST(WheelSpin, NextFreeSpinIsTimedByTheClockThereIs) {
    struct Case {
        InternetState state;
        bool spins;
        std::int64_t unixDue, localDue;
    };
    // With a known server time both due times are written. With only the device clock the server
    // due time becomes 0, which is what later sends CountdownNow to the device clock. Without
    // internet the call returns false and writes neither.
    const Case cases[] = {
        {InternetState::yesApi, true, 5000 + 100, 70 + 100},
        {InternetState::noApiYeaInternet, true, 0, 70 + 100},
        {InternetState::noInternet, false, 11, 22},
    };
    for (const Case& c : cases) {
        GameData profile;
        // The old values 11 and 22 are neither 0 nor a possible new due time, so a field that was
        // left alone can be told from one that was written.
        profile.spinAvailableUnixTime = 11;
        profile.spinAvailableLocalTime = 22;
        EXPECT_EQ(WheelSpin::ScheduleNextFreeSpin(profile, {c.state, 5000, 70}, 100), c.spins);
        EXPECT_EQ(profile.spinAvailableUnixTime, c.unixDue);
        EXPECT_EQ(profile.spinAvailableLocalTime, c.localDue);
    }
}

TEST(WheelSpin, TimeLeftInHoursMinutesAndSeconds) {
    // A time already past reads as zero, not as a negative time, and the hours are not folded into
    // days: 360000 seconds are 100 hours. One second below four hours checks the carry through all
    // three parts.
    const std::pair<std::int64_t, const char*> cases[] = {{14400, "04:00:00"}, {14399, "03:59:59"},
                                                          {61, "00:01:01"},    {0, "00:00:00"},
                                                          {-5, "00:00:00"},    {360000, "100:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(WheelSpin::FormatTimeLeft(seconds), text) << seconds;
}

// ---- The wheel screen ----

TEST_F(WheelFixture, ThePieceUnderThePointerIsThePiecePaidAtEveryAngle) {
    OpenWheel();
    int borders = 0;
    // Every half degree over three turns each way, and either side of every border.
    std::vector<float> angles;
    // Runs from -1080 to 360 degrees. Half degrees are exact in a float, so the angles carry no
    // rounding error of their own.
    for (int i = -2160; i <= 720; ++i) angles.push_back(static_cast<float>(i) * 0.5f);
    for (int k = 0; k < WheelSpin::kPieces; ++k) {
        const float centre = WheelSpin::kSectorsAngles[static_cast<std::size_t>(k)];
        // With eight equal pieces each one spans 45 degrees, so its borders lie 22.5 from the
        // centre. An offset of 22.4 lands just inside the piece, where a wheel drawn slightly off
        // from the arithmetic would show.
        for (float off : {22.4f, -22.4f}) angles.push_back(centre + off);
    }
    for (float angle : angles) {
        wheel->SetWheelAngle(angle);
        bool border = false;
        const int under = PieceUnderPointer(&border);
        const int paid = WheelSpin::PieceAtAngle(angle);
        ASSERT_NE(under, -1) << angle;
        if (border) {
            // Both neighbours touch the pointer: the one paid is one of them.
            ++borders;
            // The neighbours wrap round the wheel: for piece 0 they are 1 and 7. Adding kPieces
            // before subtracting one keeps the index from going negative.
            const int other = (under + 1) % WheelSpin::kPieces;
            const int before = (under + WheelSpin::kPieces - 1) % WheelSpin::kPieces;
            EXPECT_TRUE(paid == under || paid == other || paid == before) << angle;
        } else {
            EXPECT_EQ(paid, under) << angle;
        }
    }
    // Without this the border branch could stop being reached and the test would still pass.
    EXPECT_GT(borders, 0) << "the table reaches the borders";
    for (int k = 0; k < WheelSpin::kPieces; ++k) {
        wheel->SetWheelAngle(WheelSpin::kSectorsAngles[static_cast<std::size_t>(k)]);
        EXPECT_EQ(PieceUnderPointer(), k) << "piece " << k << " at its stop angle";
    }
}

TEST_F(WheelFixture, SpinsPayThePieceTheyStopUnderThePointer) {
    OpenWheel();
    std::set<int> seen;
    LevelsDataBase& dataBase = *MainMenuController::CurrentDataBase();
    for (int spin = 0; spin < 40; ++spin) {
        GameData& profile = GameData::Instance();
        // The free spin is handed back by the test, so forty spins can follow one another without
        // waiting out the interval.
        profile.isSpinAvailable = true;
        wheel->UpdateButtonsSpins();
        // Lives are lowered to 1 before each spin. Otherwise they would still be full from an
        // earlier heart prize, and a later one would change nothing that could be seen.
        for (LevelProgress& level : dataBase.levelProgresses)
            for (QuestionProgress& question : level.levels) question.lifeNum = 1;
        const int coinsBefore = profile.coins;
        Tap(*wheel->spinButton);
        ASSERT_TRUE(wheel->isStarted) << spin;
        EXPECT_TRUE(Shown("Block")) << "touches are caught while it turns";
        WaitForStop();
        ASSERT_FALSE(wheel->isStarted) << spin;
        const int under = PieceUnderPointer();
        ASSERT_NE(under, -1);
        seen.insert(under);
        // Three things must agree: the piece shown, the index the controller kept, and the prize
        // paid below. A coin prize must leave the lives at 1, and a heart prize must leave the
        // coins alone.
        EXPECT_EQ(wheel->rewardIndex, under) << spin;
        const LuckyWheelController::PieceFeatures& prize = wheel->PiecesOfWheel[static_cast<std::size_t>(under)];
        if (prize.rewardCategory == Reward::Coins) {
            EXPECT_EQ(profile.coins, coinsBefore + prize.originalReward) << spin;
            EXPECT_EQ(dataBase.levelProgresses[0].levels[0].lifeNum, 1) << spin;
        } else {
            EXPECT_EQ(profile.coins, coinsBefore) << spin;
            EXPECT_EQ(dataBase.levelProgresses[0].levels[0].lifeNum, QuestionProgress::kMaxLives) << spin;
        }
        EXPECT_FALSE(Shown("Block"));
    }
    // An even draw misses at least one piece in roughly 4 percent of runs of forty spins, so this
    // line depends on the sequence drawn. A change in how many random numbers a spin takes can
    // alter it.
    EXPECT_EQ(seen.size(), 8u) << "every piece came up";
    EXPECT_EQ(GameData::Instance().totalSpins, 40);
    // The first-spin event is sent once over the forty spins, while the ordinary one is sent for
    // each.
    EXPECT_EQ(CountEvents(EventsManager::EventFirstSpin), 1);
    EXPECT_EQ(CountEvents(EventsManager::EventSpinWheel), 40);
}

TEST_F(WheelFixture, ASpinTurnsForFiveSecondsWhateverTheFrameRate) {
    OpenWheel();
    Tap(*wheel->spinButton);
    // Sixty steps make one second, so this is 240 frames. The next step adds 66, reaching 5.1
    // seconds, with six frames to spare for the stop itself.
    Step(60 * 4);
    EXPECT_TRUE(wheel->isStarted) << "still turning after four seconds";
    Step(60 * 1 + 6);
    EXPECT_FALSE(wheel->isStarted) << "stopped after five";
}

TEST_F(WheelFixture, AFreeSpinStartsItsWaitAndTheCountdownShowsIt) {
    OpenWheel();
    EXPECT_TRUE(Shown("Controls/Spin"));
    EXPECT_FALSE(Shown("Controls/Video"));
    EXPECT_FALSE(Shown("Controls/Countdown"));
    Tap(*wheel->spinButton);
    // Read straight after the tap, because the wait counts from the start of the spin and not from
    // the moment the wheel stops.
    const std::int64_t spunAt = helper->TrustedNow();
    // The spin is spent and its wait stored while the wheel is still turning.
    EXPECT_FALSE(GameData::Instance().isSpinAvailable);
    EXPECT_EQ(GameData::Instance().spinAvailableUnixTime, spunAt + kInterval);
    WaitForStop();
    EXPECT_FALSE(Shown("Controls/Spin"));
    EXPECT_TRUE(Shown("Controls/Video"));
    EXPECT_TRUE(Shown("Controls/Countdown"));
    Step(2);
    // The wheel has turned for some seconds since the tap, so the time left is worked out from the
    // clock again and not taken as the full interval.
    const std::int64_t left = kInterval - (helper->TrustedNow() - spunAt);
    EXPECT_EQ(TimerText(), WheelSpin::FormatTimeLeft(left));
    Step(60);
    EXPECT_EQ(TimerText(), WheelSpin::FormatTimeLeft(left - 1));
    // A second spin needs a video now.
    Tap(*wheel->watchVideoButton);
    Step(2);
    EXPECT_FALSE(wheel->isStarted);
}

TEST_F(WheelFixture, TheWaitCarriesOverARestartAndEndsWithASpinReady) {
    OpenWheel();
    Tap(*wheel->spinButton);
    WaitForStop();
    // Saved and read back, as the next start does.
    const std::string file = Utilities::ConvertToJsonString(GameData::Instance().Save(), false).value_or("");
    // The profile in memory is dropped, so the wait checked below can only have come from the
    // saved text.
    GameData::ResetInstance();
    ASSERT_EQ(GameData::Instance().LoadSaveData(true, nlohmann::json::parse(file)).whole, true);
    EXPECT_FALSE(GameData::Instance().isSpinAvailable);

    // An hour later, a new run: the clock syncs again.
    deviceNow += 3600;
    BuildScene();
    UseClocks(InternetState::yesApi);
    OpenWheel();
    EXPECT_TRUE(Shown("Controls/Countdown"));
    const std::int64_t left = GameData::Instance().spinAvailableUnixTime - helper->TrustedNow();
    // At least the hour has passed, plus the seconds the wheel turned. That leaves at most 10800
    // of the 14400 seconds, and the ten-second margin covers the turning.
    EXPECT_LE(left, kInterval - 3600);
    EXPECT_GT(left, kInterval - 3600 - 10);
    EXPECT_EQ(TimerText(), WheelSpin::FormatTimeLeft(left));

    // The rest of the wait passes on the next run.
    deviceNow += kInterval;
    BuildScene();
    UseClocks(InternetState::yesApi);
    OpenWheel();
    Step(2);
    // No tap is needed: opening the screen after the due time is enough to make the spin ready.
    EXPECT_TRUE(GameData::Instance().isSpinAvailable);
    EXPECT_TRUE(Shown("Controls/Spin"));
    EXPECT_FALSE(Shown("Controls/Countdown"));
}

TEST_F(WheelFixture, ADeviceClockSetBackOrForwardDoesNotMoveATrustedWait) {
    OpenWheel();
    Tap(*wheel->spinButton);
    WaitForStop();
    const std::int64_t due = GameData::Instance().spinAvailableUnixTime;
    // The moves add up: the first sets the device a day back, and the second brings it to where it
    // began. The server's due time must hold through both.
    for (std::int64_t moved : {-86400, 86400}) {
        // The player moves the device clock; the next sync gives the server's time again.
        const std::int64_t trusted = helper->TrustedNow();
        deviceNow += moved;
        // The second argument is the difference between server and device time. After the device
        // goes back 86400 seconds the difference grows by the same amount, so their sum, the
        // server's time, does not move. The clock's seconds are added because the device time has
        // kept running since deviceNow was set.
        UseClocks(InternetState::yesApi, trusted - (deviceNow + static_cast<std::int64_t>(clock.Now())));
        // Tells the open screen that a new sync has arrived, as nothing here reopens it.
        helper->takeInternetTime.Emit();
        Step(2);
        EXPECT_FALSE(GameData::Instance().isSpinAvailable) << moved;
        EXPECT_EQ(GameData::Instance().spinAvailableUnixTime, due) << moved;
        EXPECT_EQ(TimerText(), WheelSpin::FormatTimeLeft(due - helper->TrustedNow())) << moved;
    }
}

TEST_F(WheelFixture, WithoutInternetNoSpinStartsAndTheCountdownSaysSo) {
    UseClocks(InternetState::noInternet);
    OpenWheel();
    Tap(*wheel->spinButton);
    EXPECT_FALSE(wheel->isStarted);
    // The internet check has to come before the spin is spent, or the player would lose it without
    // the wheel turning.
    EXPECT_TRUE(GameData::Instance().isSpinAvailable) << "nothing spent";
    EXPECT_EQ(GameData::Instance().totalSpins, 0);
    ASSERT_NE(popupManager->Current(), nullptr);
    EXPECT_EQ(popupManager->Current()->GetNode().Name(), PopUpManager::kNoInternet);

    // With the spin gone, the controls are updated by hand to bring up the countdown. A due time
    // is stored, yet the text must say there is no internet and not show the time left.
    GameData::Instance().isSpinAvailable = false;
    GameData::Instance().spinAvailableLocalTime = deviceNow + 100;
    wheel->UpdateButtonsSpins();
    Step(2);
    EXPECT_EQ(TimerText(), Languagecontroller::Text(Languagecontroller::no_internet_title));
}

TEST_F(WheelFixture, TheTimeServerDownStillSpinsOnTheDeviceClock) {
    UseClocks(InternetState::noApiYeaInternet);
    OpenWheel();
    Tap(*wheel->spinButton);
    EXPECT_TRUE(wheel->isStarted);
    // The 0 says that the server's time was not known, so the wait is later read from the device's
    // due time alone.
    EXPECT_EQ(GameData::Instance().spinAvailableUnixTime, 0);
    EXPECT_EQ(GameData::Instance().spinAvailableLocalTime,
              deviceNow + static_cast<std::int64_t>(clock.Now()) + kInterval);
}

TEST_F(WheelFixture, AVideoMakesOneSpinReadyAndNoVideoNone) {
    struct Case {
        const char* name;
        // How many times the provider reports a paid video; -1: it has none.
        int payouts;
        bool spinReady;
    };
    const Case cases[] = {
        {"the stand-in: no video", -1, false},
        {"a paying provider", 1, true},
        {"a provider that reports twice", 2, true},
    };
    for (const Case& c : cases) {
        BuildScene();
        // The recorded events and the global profile outlive BuildScene, so each case has to clear
        // them itself.
        events.events.clear();
        GameData::Instance().isSpinAvailable = false;
        GameData::Instance().spinAvailableLocalTime = deviceNow + 5000;
        GameData::Instance().spinAvailableUnixTime = 0;
        if (c.payouts >= 0) {
            // Plays the part of an ad provider and calls the reward as often as the case says.
            // With -1 the function is left as BuildScene set it. The count is copied into the
            // lambda, which is kept by the wheel and called only at the tap.
            wheel->showRewardedAd = [payouts = c.payouts](std::function<void()> reward, std::function<void()>) {
                for (int i = 0; i < payouts; ++i) reward();
            };
        }
        OpenWheel();
        Tap(*wheel->watchVideoButton);
        Step(2);
        EXPECT_EQ(GameData::Instance().isSpinAvailable, c.spinReady) << c.name;
        // A second report of the same video must add neither a spin nor a second finish event.
        EXPECT_EQ(CountEvents(EventsManager::EventRewardedFinish), c.spinReady ? 1 : 0) << c.name;
        EXPECT_EQ(Shown("Controls/Spin"), c.spinReady) << c.name;
        if (!c.spinReady) {
            ASSERT_NE(popupManager->Current(), nullptr) << c.name;
            EXPECT_EQ(popupManager->Current()->GetNode().Name(), PopUpManager::kNoAds) << c.name;
            continue;
        }
        // One spin, then the wait again.
        Tap(*wheel->spinButton);
        WaitForStop();
        EXPECT_EQ(GameData::Instance().totalSpins, 1) << c.name;
        EXPECT_FALSE(GameData::Instance().isSpinAvailable) << c.name;
        EXPECT_TRUE(Shown("Controls/Video")) << c.name;
        // The profile carries over to the next case, where the total is again expected to be 1
        // after one spin.
        GameData::Instance().totalSpins = 0;
    }
}

TEST_F(WheelFixture, AHeartPrizeFillsEveryQuestionAndTheChampionsRunWithNoQuestionOpen) {
    LevelsDataBase& dataBase = *MainMenuController::CurrentDataBase();
    for (LevelProgress& level : dataBase.levelProgresses)
        for (QuestionProgress& question : level.levels) {
            // The questions start empty with both refill times set, so the prize has to fill the
            // lives and also clear the times. A time left behind on a full question would describe
            // a refill that is no longer due.
            question.lifeNum = 0;
            question.timeNextLifeURL = 123;
            question.timeNextLifeLocal = 456;
        }
    ChampionObject champions;
    // The champions run keeps its own questions outside the database's levels, so filling only the
    // levels would miss these three.
    champions.levelProgress.levels.resize(3);
    for (QuestionProgress& question : champions.levelProgress.levels) {
        question.lifeNum = 2;
        question.timeNextLifeLocal = 789;
    }
    dataBase.championObject = champions;
    const int coins = GameData::Instance().coins;
    OpenWheel();

    // The heart piece is looked up by its reward, so the test does not depend on where it sits on
    // the wheel.
    int heartPiece = -1;
    for (int i = 0; i < WheelSpin::kPieces; ++i)
        if (wheel->PiecesOfWheel[static_cast<std::size_t>(i)].rewardCategory == Reward::life) heartPiece = i;
    ASSERT_NE(heartPiece, -1) << "the wheel has a heart piece";
    wheel->ClaimReward(heartPiece);

    for (const LevelProgress& level : dataBase.levelProgresses)
        for (const QuestionProgress& question : level.levels) {
            EXPECT_EQ(question.lifeNum, QuestionProgress::kMaxLives);
            EXPECT_EQ(question.timeNextLifeURL, 0);
            EXPECT_EQ(question.timeNextLifeLocal, 0);
        }
    for (const QuestionProgress& question : dataBase.championObject->levelProgress.levels) {
        EXPECT_EQ(question.lifeNum, QuestionProgress::kMaxLives);
        EXPECT_EQ(question.timeNextLifeLocal, 0);
    }
    EXPECT_EQ(GameData::Instance().coins, coins) << "hearts, not coins";
}

TEST_F(WheelFixture, ACoinPrizeIsBankedAtOnceAndFliesToTheCounter) {
    OpenWheel();
    const int coins = GameData::Instance().coins;
    wheel->ClaimReward(6);
    // Checked before any frame is stepped: the coins are in the profile at once, and the flight on
    // the canvas is only for show.
    EXPECT_EQ(GameData::Instance().coins, coins + wheel->PiecesOfWheel[6].originalReward);
    EXPECT_GT(menu->mainCanvas->ChildCount(), 0u) << "coins in flight";
    // Out of range (a caller's fault): logged, nothing paid.
    wheel->ClaimReward(8);
    wheel->ClaimReward(-1);
    EXPECT_EQ(GameData::Instance().coins, coins + wheel->PiecesOfWheel[6].originalReward);
}

TEST_F(WheelFixture, LeavingTheScreenMidSpinStillPaysThePrizeOnce) {
    OpenWheel();
    const int coins = GameData::Instance().coins;
    Tap(*wheel->spinButton);
    // One second into a spin of five, so the screen is left well before the wheel would stop by
    // itself.
    Step(60);
    menu->GoToScreen(Screens::levels);
    Step(3);
    EXPECT_FALSE(wheel->isStarted);
    const int paid = GameData::Instance().coins - coins;
    const auto& prize = wheel->PiecesOfWheel[static_cast<std::size_t>(wheel->rewardIndex)];
    // The piece is drawn at random and may be the heart, in which case no coins are expected.
    EXPECT_EQ(paid, prize.rewardCategory == Reward::Coins ? prize.originalReward : 0);
    OpenWheel();
    // Six seconds are longer than a whole spin. If the interrupted spin were still running after
    // the return, it would stop within this time and pay again.
    Step(60 * 6);
    EXPECT_EQ(GameData::Instance().coins - coins, paid) << "paid once";
    EXPECT_EQ(PieceUnderPointer(), wheel->rewardIndex) << "the wheel stands where it paid";
}

TEST_F(WheelFixture, TheEntryShowsABadgeExactlyWhileASpinIsReady) {
    engine::Node& entry = world.SceneRoot().CreateChild("Entry", false);
    KitButton& button = BuildIconButton(entry, "Button", Icons::wheel);
    engine::Text& name = BuildLabel(entry, "Name", Languagecontroller::luckyspin_spin_title);
    LuckyWheelButton& badge = LuckyWheelButton::Build(entry, button.GetNode(), name);

    struct Case {
        const char* name;
        bool ready;
    };
    // The order matters: the waiting case comes last, because the final check needs its wait still
    // running on the visible entry.
    for (const Case& c : {Case{"ready", true}, Case{"waiting", false}}) {
        // The entry is hidden while the profile changes and then shown again, so each case starts
        // with the entry appearing, as it does when the player comes to the map.
        entry.SetActive(false);
        GameData::Instance().isSpinAvailable = c.ready;
        // Due in three seconds. The four seconds stepped after the loop go past it.
        GameData::Instance().spinAvailableUnixTime = helper->TrustedNow() + 3;
        entry.SetActive(true);
        Step(2);
        EXPECT_EQ(badge.spinObj.ActiveInHierarchy(), c.ready) << c.name;
        EXPECT_EQ(name.GetNode().ActiveInHierarchy(), c.ready) << c.name;
        EXPECT_EQ(badge.luckyWheelTimer.GetNode().ActiveInHierarchy(), !c.ready) << c.name;
    }
    // The wait runs out while the entry is on screen: the badge comes on by itself.
    Step(60 * 4);
    EXPECT_TRUE(GameData::Instance().isSpinAvailable);
    EXPECT_TRUE(badge.spinObj.ActiveInHierarchy());
    EXPECT_TRUE(name.GetNode().ActiveInHierarchy());
}

}  // namespace
}  // namespace game
