/*
 * Drives the gameplay screen as a player would: a test prepares profile, level and settings data,
 * opens a question by its level and question index, taps keys or buttons, lets frames or seconds
 * pass, and then reads the outcome. Progress lives in the stored question record, while tiles,
 * keys, popups and buttons only show it, so many checks compare the two. Data that shapes a screen
 * has to be in place before the question opens, and timed stages have to be waited out before the
 * next tap. Several tests leave for the level screen in between, because closing and reopening is
 * what they examine.
 */
#include <gtest/gtest.h>

#include "GameplayFixture.h"
#include "game/kit/FramedPicture.h"
#include "game/kit/KitArt.h"
#include "game/kit/KitButton.h"
#include "game/kit/PopUp.h"
#include "game/kit/TileView.h"
#include "game/gameplay/LifeTimerController.h"
#include "game/gameplay/WordleGame.h"
#include "game/services/Languagecontroller.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/state/LevelQueries.h"
#include "game/ui/PopUpWatchVideo.h"
#include "tests/game/services/FakeServicesProfile.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using C = ColorLetterState;

// Both lookups return a value, so they report a miss with ADD_FAILURE and fall back to a default:
// GoogleTest's fatal assertions compile only in functions that return void.
class GameplayScreen : public testing::GameplayFixture {
protected:
    // Comes from the running game and not from the question record, so it follows the question
    // opened last; read it after Open.
    std::u16string Answer() { return WordleGame::Shared().AnswerArray(); }
    // The letter tile `index` of the board shows, whichever line holds it.
    std::string TileLetter(int index) {
        // Tiles are named by their position in the whole answer, not within a line, so the index
        // alone does not tell which line to look in.
        for (const char* line : {"Main/Gameplay/Board/Line 1", "Main/Gameplay/Board/Line 2"})
            if (engine::Node* tile = Node(line).Find("Tile " + std::to_string(index)))
                return tile->GetComponent<TileView>()->Letter();
        ADD_FAILURE() << "no tile " << index;
        // An unfilled tile also gives an empty letter, so only the failure recorded above tells a
        // missing tile from an empty one.
        return {};
    }
    // The first question of the packaged levels in `category`, as (level, question).
    std::pair<int, int> FirstOf(CategoryFootball category) {
        // Walks the levels in order and the questions within each, so the result is the earliest
        // match, as the zero-based pair that Open takes.
        const auto& levels = DataBase().levelProgresses;
        for (std::size_t l = 0; l < levels.size(); ++l)
            for (std::size_t q = 0; q < levels[l].levels.size(); ++q)
                if (levels[l].levels[q].categoryId == static_cast<int>(category))
                    return {static_cast<int>(l), static_cast<int>(q)};
        ADD_FAILURE() << "no question of category " << static_cast<int>(category);
        // Still a pair that can be opened, so a caller runs on with the wrong category; the
        // recorded failure is what marks the test as failed.
        return {0, 0};
    }
};

TEST_F(GameplayScreen, OpeningAQuestionBuildsOneTilePerLetterAndCountDivTwoColumnsOfKeys) {
    Open(0, 0);
    // These two compare addresses, not contents: the screen has to work on the stored record
    // itself, or progress would be lost when the question closes.
    ASSERT_NE(Screen().questionProgress, &Question(0, 1));
    ASSERT_EQ(Screen().questionProgress, &Question(0, 0));
    const QuestionProgress& q = Question(0, 0);
    // Both are optional and are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(q.word && q.letters);
    EXPECT_EQ(q.word->size(), Answer().size());
    // At least ten keys, and two more than the answer once it is longer than eight letters: 8
    // letters give max(10, 10) = 10 keys, 9 letters give max(10, 11) = 11.
    EXPECT_EQ(q.letters->size(), static_cast<std::size_t>(std::max(10, static_cast<int>(Answer().size()) + 2)));
    EXPECT_EQ(Node("Main/Gameplay/Keyboard").ChildCount(), q.letters->size());
    // A one-word answer sits on the second line, in the middle of the board.
    EXPECT_EQ(Node("Main/Gameplay/Board/Line 1").ChildCount(), 0u);
    EXPECT_EQ(Node("Main/Gameplay/Board/Line 2").ChildCount(), Answer().size());
    // Zero is the middle of the board; with the first line empty, the second has no neighbour to
    // make room for.
    EXPECT_EQ(Node("Main/Gameplay/Board/Line 2").Transform().anchoredPosition.y, 0);
}

TEST_F(GameplayScreen, SolvingFromTheFirstTapCountsTheStarAndOffersTheNextQuestion) {
    Open(0, 0);
    Type(Answer());
    const QuestionProgress& q = Question(0, 0);
    EXPECT_TRUE(q.isDone);
    EXPECT_EQ(*q.wordColorState, std::vector<C>(Answer().size(), C::green));
    EXPECT_EQ(DataBase().stars, 1);
    EXPECT_EQ(DataBase().questionSolved, 1);
    // The menu moves on to question 1 with the solve itself, before Next is tapped; the last check
    // shows that Next opens that same question.
    EXPECT_EQ(menu->currentCelebIndex, 1);
    EXPECT_TRUE(GameData::Instance().isFinishTutorial);
    // Input is blocked while the celebration runs; the skip area ends it.
    EXPECT_TRUE(Node("Main/Gameplay/Block").ActiveSelf());
    // The skip area is expected within half a second of the solve, and the tap on it needs it to
    // be active.
    Seconds(0.5);
    ASSERT_TRUE(Node("Main/Gameplay/Skip").ActiveSelf());
    Click("Main/Gameplay/Skip");
    Step();
    EXPECT_TRUE(Node("Main/Gameplay/Finish/Next").ActiveSelf());
    EXPECT_FALSE(Node("Main/Gameplay/Block").ActiveSelf());
    Click("Main/Gameplay/Finish/Next");
    // The switch of questions is given two frames to finish before the screen's record is read
    // again.
    Step(2);
    EXPECT_EQ(Screen().questionProgress, &Question(0, 1));
}

TEST_F(GameplayScreen, AFailedAttemptCostsAHeartAndTheKeysComeBackAfterOneSecond) {
    Open(0, 0);
    const std::u16string answer = Answer();
    // Taken before the attempt, so the check measures the loss of one heart whatever number the
    // question starts with.
    const int lives = Question(0, 0).lifeNum;
    // The same letters in another order: the keyboard has a key for each of them, and the full
    // board is judged as wrong.
    Type(Rotated(answer));
    const QuestionProgress& q = Question(0, 0);
    EXPECT_EQ(q.lifeNum, lives - 1);
    EXPECT_EQ(GameData::Instance().totalFails, 1);
    EXPECT_TRUE(Node("Main/Gameplay/Block").ActiveSelf());
    // The tiles still show the judged letters during the pause.
    EXPECT_FALSE(Node("Main/Gameplay/Board/Line 2/Tile 0").GetComponent<TileView>()->Letter().empty());
    // Half a second is inside the one-second pause and 0.5 + 0.6 = 1.1 s is just past it, so the
    // two checks bracket the moment when input returns.
    Seconds(0.5);
    EXPECT_TRUE(Node("Main/Gameplay/Block").ActiveSelf());
    Seconds(0.6);
    EXPECT_FALSE(Node("Main/Gameplay/Block").ActiveSelf());
    for (std::size_t t = 0; t < answer.size(); ++t) {
        // With repeated letters a wrong attempt can still have a letter in its place: AAB tried as
        // ABA matches at position 0. Green letters stay on the board; the others are taken off it.
        if ((*q.wordColorState)[t] == C::green) continue;
        // Zero marks an empty place in the record, and the tile has to be blank along with it, so
        // data and display are checked as a pair.
        EXPECT_EQ((*q.word)[t], 0) << t;
        EXPECT_TRUE(Node("Main/Gameplay/Board/Line 2/Tile " + std::to_string(t)).GetComponent<TileView>()->Letter().empty())
            << t;
    }
    // A heart is missing: the refill is scheduled by the device clock (no trusted clock here).
    EXPECT_NE(q.timeNextLifeLocal, 0);
}

TEST_F(GameplayScreen, AFailedAttemptSetsTheHeartsReminderAndTheSolveTakesItAway) {
    Open(0, 0);
    const QuestionProgress& q = Question(0, 0);
    Type(Rotated(Answer()));
    // Runs past the one-second pause, after which the refill has its time and the answer can be
    // typed again.
    Seconds(1.1);
    // A reference, not a copy, so the last check sees the profile's list as it is after the solve.
    const auto& reminders = GameData::Instance().heartNotificationObjects;
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].id, q.id);
    EXPECT_EQ(reminders[0].topicId, q.topicId);
    EXPECT_TRUE(reminders[0].isCurrentNotification);
    // The moment the whole pool is back, by the device clock.
    const auto deviceSeconds = static_cast<std::int64_t>(deviceNow + clock.Now());
    // Each missing heart adds one refill interval, and the interval is counted in seconds: at 600
    // with two hearts missing the reminder is due 1200 s from now. The tolerance leaves room for
    // the time since scheduling and for the cut to whole seconds.
    EXPECT_NEAR(static_cast<double>(reminders[0].timeToSend),
                static_cast<double>(deviceSeconds + CloudSettings::Instance().minToHeartsRefill *
                                                        (QuestionProgress::kMaxLives - q.lifeNum)),
                2.0);
    // The keys are free again after the pause, so the same question can be solved now; a solved
    // question needs no hearts, and its reminder has to go.
    Type(Answer());
    EXPECT_TRUE(q.isDone);
    EXPECT_TRUE(reminders.empty());
}

TEST_F(GameplayScreen, WithoutHeartsTapsOpenTheOutOfHeartsPopupOnceAndHintsWait) {
    // Set before opening, so the screen is built without hearts and the hint button starts out
    // disabled.
    Question(0, 0).lifeNum = 0;
    Open(0, 0);
    const std::u16string before = Board();
    const auto* hint = Node("Main/Gameplay/BottomBar/HintFree").GetComponent<KitButton>();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->Interactable());
    // A letter that belongs to the answer, so its key exists and only the lack of hearts can keep
    // it off the board.
    TapKey(Answer().front());
    Step();
    EXPECT_EQ(Board(), before);
    ASSERT_NE(popupManager->Current(), nullptr);
    EXPECT_EQ(popupManager->Current()->GetNode().Name(), "out_of_hearts");
    EXPECT_TRUE(menu->isOutOfHeartsOpen);
    TapKey(Answer().front());
    Step();
    // Current() would give the same name with a second copy stacked on top, so the popups under
    // the parent are counted to show that the second tap added none.
    EXPECT_EQ(popupManager->popUpParent->ChildCount(), 1u);
    // The tutorial overlay shows once per profile.
    EXPECT_TRUE(GameData::Instance().isLifeTutorial);
    EXPECT_TRUE(Node("Main/Gameplay/LifeTutorial").ActiveSelf());
}

TEST_F(GameplayScreen, TheRefillForCoinsFillsTheHeartsAndWithoutCoinsTheyStayAtZero) {
    struct Case {
        int coins;
        int lives;
        int coinsAfter;
    };
    // The two rows lie on either side of the price: 500 coins fall to 300, so a refill costs 200
    // and brings 8 hearts, while 100 coins cannot pay for it and both numbers stay as they were.
    for (const Case& c : {Case{500, 8, 300}, Case{100, 0, 100}}) {
        Question(0, 0).lifeNum = 0;
        GameData::Instance().coins = c.coins;
        Open(0, 0);
        TapKey(Answer().front());
        Step();
        ASSERT_NE(popupManager->Current(), nullptr) << c.coins;
        Click("Main/PopUps/out_of_hearts/Dialog/Body/Refill");
        // Gives the popup thirty frames to close before the menu's flag is read.
        Step(30);
        EXPECT_EQ(Question(0, 0).lifeNum, c.lives) << c.coins;
        EXPECT_EQ(GameData::Instance().coins, c.coinsAfter) << c.coins;
        // The popup is gone in both rows, so a refill that could not be paid for does not leave
        // the out-of-hearts state set.
        EXPECT_FALSE(menu->isOutOfHeartsOpen) << c.coins;
        menu->GoToScreen(Screens::levels);
        Step(30);
    }
}

TEST_F(GameplayScreen, WithNoVideoTheHeartButtonClosesThePopupAndTheNoAdsPopupFollows) {
    // Popups are built from a name and a builder. A bare PopUp is enough here, because only the
    // name of the node that opens is checked.
    popupManager->RegisterPopup(std::string(PopUpManager::kNoAds),
                                [](engine::Node& node) -> PopUp& { return node.AddComponent<PopUp>(); });
    Question(0, 0).lifeNum = 0;
    Open(0, 0);
    TapKey(Answer().front());
    Step();
    ASSERT_NE(popupManager->Current(), nullptr);
    Click("Main/PopUps/out_of_hearts/Dialog/Body/Video");
    Step(30);
    // The button gives no heart when there is no video to watch.
    EXPECT_EQ(Question(0, 0).lifeNum, 0);
    EXPECT_FALSE(menu->isOutOfHeartsOpen);
    ASSERT_NE(popupManager->Current(), nullptr);
    EXPECT_EQ(popupManager->Current()->GetNode().Name(), PopUpManager::kNoAds);
}

TEST_F(GameplayScreen, HeartsFallDueWhileAwayAndAreGrantedOnReopening) {
    struct Case {
        const char* name;
        InternetState state;
        double trustedAhead;     // the trusted clock's lead over the device clock
        std::int64_t dueBefore;  // the refill time the timer counts by, after the failure
        int livesAfter;
    };
    // Whole seconds on the device clock, from which every expected time in the table is counted.
    const std::int64_t device = 1'800'000'000;
    // All rows lose one heart, 5 to 4, and stay away for 1600 s. With a 600 s interval refills
    // fall due at 600 s and 1200 s, so a usable clock gives 4 + 2 = 6. Only the trusted row adds
    // the clock's 500 s lead to its due time.
    const Case cases[] = {
        {"trusted clock", InternetState::yesApi, 500, device + 500 + 600, 6},
        {"time service down", InternetState::noApiYeaInternet, 0, device + 600, 6},
        // Offline the refill is scheduled by the device clock but not granted until the clock is back.
        {"offline", InternetState::noInternet, 0, device + 600, 4},
    };
    for (const Case& c : cases) {
        // The fixture's clock keeps running from one case to the next. Subtracting it makes
        // deviceNow + clock.Now() equal `device` again, so each case starts at the same moment.
        deviceNow = static_cast<double>(device) - clock.Now();
        UseClocks(c.state, c.trustedAhead);
        CloudSettings::Instance().minToHeartsRefill = 600;
        QuestionProgress& q = Question(0, 0);
        q = DataBase().levelProgresses[0].levels[0];
        q.lifeNum = 5;
        // Clears both schedules, the trusted and the device one, so that a refill time from the
        // previous case cannot grant hearts in this one.
        q.timeNextLifeURL = q.timeNextLifeLocal = 0;
        // Without stored letters the board and the keyboard are made anew on opening, instead of
        // continuing the attempt of the previous case.
        q.word.reset();
        q.letters.reset();
        Open(0, 0);
        Type(Rotated(Answer()));
        Seconds(1.1);
        EXPECT_EQ(q.lifeNum, 4) << c.name;
        // Scheduled when the keys came back, a second after the test's start.
        EXPECT_NEAR(c.state == InternetState::yesApi ? q.timeNextLifeURL : q.timeNextLifeLocal, c.dueBefore + 1, 1)
            << c.name;
        menu->GoToScreen(Screens::levels);
        Step(2);
        // Away for 1600 s: 1000 s past the due time, so two hearts and the next 200 s away.
        deviceNow += 1600;
        // Set again after the jump, so that the trusted clock has moved with the device clock and
        // keeps its lead.
        UseClocks(c.state, c.trustedAhead);
        Open(0, 0);
        EXPECT_EQ(q.lifeNum, c.livesAfter) << c.name;
        if (c.livesAfter == 6) {
            // The 1000 s past the first due time hold one more whole interval of 600 s and 400 s
            // of the next, which leaves 600 - 400 = 200.
            EXPECT_NEAR(Screen().LifeTimer().GetTime(), 200, 1) << c.name;
            EXPECT_TRUE(Screen().LifeTimer().isTimerOn) << c.name;
            // The countdown ticks once a second, and the next heart arrives on time.
            Seconds(200.5);
            EXPECT_EQ(q.lifeNum, 7) << c.name;
        } else {
            // With no clock to grant by, the countdown does not run either, and the four hearts
            // stay as they are.
            EXPECT_FALSE(Screen().LifeTimer().isTimerOn) << c.name;
        }
        menu->GoToScreen(Screens::levels);
        Step(2);
    }
}

TEST_F(GameplayScreen, HintsUseFreeHintsThenCoinsThenOpenTheStore) {
    GameData& profile = GameData::Instance();
    profile.freeHintsAmount = 1;
    // Exactly the price of one hint: the free hint goes first, the second is paid down to zero,
    // and the third has nothing left to pay with.
    profile.coins = CloudSettings::Instance().hintCost;
    Open(0, 1);
    // Reads the record afresh on every call; each hint that is placed turns one more letter green.
    auto greens = [&] {
        const auto& states = *Screen().questionProgress->wordColorState;
        return std::count(states.begin(), states.end(), C::green);
    };
    Click("Main/Gameplay/BottomBar/HintFree");
    EXPECT_EQ(greens(), 1);
    EXPECT_EQ(profile.freeHintsAmount, 0);
    // The two buttons take turns: with the last free hint gone the coin button replaces the free
    // one.
    EXPECT_FALSE(Node("Main/Gameplay/BottomBar/HintFree").ActiveSelf());
    EXPECT_TRUE(Node("Main/Gameplay/BottomBar/HintCoin").ActiveSelf());
    Click("Main/Gameplay/BottomBar/HintCoin");
    EXPECT_EQ(greens(), 2);
    EXPECT_EQ(profile.coins, 0);
    const std::u16string before = Board();
    // With neither free hints nor coins the tap must place no letter, and the total of used hints
    // below stays at two.
    Click("Main/Gameplay/BottomBar/HintCoin");
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(profile.totalHintUsed, 2);
}

TEST_F(GameplayScreen, ASolveThatPaysAPresentOffersTheRateUsStripToAPlayerWhoHasNotRated) {
    // Both rounds follow the same steps, so the flag alone decides whether the strip appears.
    for (const bool rated : {false, true}) {
        // The previous round solved question 0, so the levels are loaded again before it can be
        // solved a second time.
        LoadPackagedLevels();
        CloudSettings::Instance().ratingDialogQuestions = 3;
        // Five solved questions make the next solve the sixth, the one that brings a present.
        DataBase().questionSolved = 5;
        DataBase().stars = 5;
        GameData::Instance().isRateUs = rated;
        Open(0, 0);
        Type(Answer());
        Seconds(0.5);
        Click("Main/Gameplay/Skip");
        Step();
        ASSERT_TRUE(Node("Main/Gameplay/Finish/Claim").ActiveSelf()) << rated;
        // The way to decline appears later than the claim itself, so it is waited for before the
        // tap.
        Seconds(1.6);
        Click("Main/Gameplay/Finish/Claim/NoThanks");
        Seconds(1.1);
        EXPECT_FALSE(Node("Main/Gameplay/RateUs").ActiveSelf()) << rated << ": it waits half a second";
        // 1.1 + 0.6 = 1.7 s after the tap the strip's own half second is over, while Next is there
        // for rated and unrated players alike.
        Seconds(0.6);
        EXPECT_TRUE(Node("Main/Gameplay/Finish/Next").ActiveSelf()) << rated;
        EXPECT_EQ(Node("Main/Gameplay/RateUs").ActiveSelf(), !rated) << rated;
    }
}

TEST_F(GameplayScreen, TheSixthSolveBringsAPresentAndTheClaimPaysItsCoins) {
    // One round declines the video with the button and the other leaves with Back; both have to
    // pay the same offered amount.
    for (const bool byBack : {false, true}) {
        LoadPackagedLevels();
        DataBase().questionSolved = 5;
        DataBase().stars = 5;
        GameData::Instance().coins = 0;
        Open(0, 0);
        Type(Answer());
        Seconds(0.5);
        Click("Main/Gameplay/Skip");
        Step();
        EXPECT_TRUE(Node("Main/Gameplay/Finish/Claim").ActiveSelf()) << byBack;
        // Kept from the moment of the offer, so that either way out is compared with what the
        // player was shown.
        const int present = Screen().coinsAnountPresent;
        const auto& amount = CloudSettings::Instance().prizeAmount;
        // The amount can differ from run to run, so only its limits, both inclusive, are checked.
        EXPECT_GE(present, amount.at("min")) << byBack;
        EXPECT_LE(present, amount.at("max")) << byBack;
        // No video is available: the choice stays open.
        Click("Main/Gameplay/Finish/Claim/Buttons/ClaimButton");
        Step(2);
        // Nothing may be paid yet: coins given here would be paid again when the player declines
        // or goes back.
        EXPECT_EQ(GameData::Instance().coins, 0) << byBack;
        if (byBack) {
            // Back takes the coins as they are, and leaves for the question grid.
            menu->BackClick();
            Step(2);
            EXPECT_EQ(GameData::Instance().coins, present);
            EXPECT_EQ(menu->currentScreen, Screens::celebs);
            // Back has already left the screen, so the steps for declining and leaving do not
            // apply to this round.
            continue;
        }
        Seconds(1.6);
        ASSERT_TRUE(Node("Main/Gameplay/Finish/Claim/NoThanks").ActiveSelf());
        Click("Main/Gameplay/Finish/Claim/NoThanks");
        // The coins are there right after the tap; the wait that follows is only for the Next
        // button.
        EXPECT_EQ(GameData::Instance().coins, present);
        Seconds(1.1);
        EXPECT_TRUE(Node("Main/Gameplay/Finish/Next").ActiveSelf());
        menu->GoToScreen(Screens::levels);
        Step(2);
    }
}

TEST_F(GameplayScreen, AHalfPlayedBoardIsTheSameWhenTheQuestionOpensAgain) {
    Open(0, 2);
    const std::u16string answer = Answer();
    Type(Rotated(answer));
    Seconds(1.1);
    // One letter on top of a judged attempt gives a board that mixes colours and a fresh letter, a
    // harder case to restore than an empty one.
    Type(answer.substr(0, 1));
    // A copy of the whole record, not a reference, since the screen goes on working on the
    // original.
    const QuestionProgress saved = Question(0, 2);
    menu->GoToScreen(Screens::levels);
    Step(2);
    Open(0, 2);
    EXPECT_EQ(Question(0, 2), saved);
    engine::Node& keyboard = Node("Main/Gameplay/Keyboard");
    // Key i takes its colour from entry i of the stored key states, so the order of the keys has
    // to survive the reopening as well.
    for (std::size_t i = 0; i < keyboard.ChildCount(); ++i) {
        const auto* key = keyboard.Child(i).GetComponent<Letter>();
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetColorState(), (*saved.lettersColorState)[i]) << i;
    }
}

TEST_F(GameplayScreen, ABoardThatDoesNotMatchItsQuestionIsRebuiltForThatQuestionOnly) {
    engine::testing::LogCapture log;
    // Just as short as the broken record, but never opened: its single letter has to be left
    // alone, which shows that the repair is not applied to the whole level.
    QuestionProgress& other = Question(0, 4);
    other.word = std::vector<char16_t>{u'X'};
    other.wordColorState = std::vector<C>{C::white};
    QuestionProgress& broken = Question(0, 3);
    // Two places cannot fit this question's answer, so the stored board cannot be shown and is
    // replaced on opening.
    broken.word = std::vector<char16_t>{u'X', u'Y'};
    broken.wordColorState = std::vector<C>{C::white, C::white};
    Open(0, 3);
    EXPECT_EQ(broken.word->size(), Answer().size());
    // An underscore stands for an empty place, so the rebuilt board holds none of the old letters.
    EXPECT_EQ(Board(), std::u16string(Answer().size(), u'_'));
    EXPECT_EQ(other.word->size(), 1u);
    EXPECT_TRUE(log.Contains("does not match"));
}

TEST_F(GameplayScreen, AnEmptyAnswerOrUnknownKeyboardShowsWhatItCanAndLogs) {
    engine::testing::LogCapture log;
    // Both faults are set before either question opens, and the log is already being captured by
    // then.
    Question(0, 0).answer = "";
    Question(0, 1).keyboardLang = "xx";
    Open(0, 0);
    EXPECT_TRUE(log.Contains("empty answer"));
    EXPECT_EQ(Question(0, 0).word->size(), 0u);
    // The lower limit on keys still holds without an answer: max(10, 0 + 2) = 10.
    EXPECT_EQ(Node("Main/Gameplay/Keyboard").ChildCount(), 10u);
    menu->GoToScreen(Screens::levels);
    Step(2);
    Open(0, 1);
    // An unknown keyboard language must still give a keyboard that holds the letters of the
    // answer, or the question could not be solved.
    Type(Answer());
    EXPECT_TRUE(Question(0, 1).isDone);
}

TEST_F(GameplayScreen, TheFirstQuestionPointsAFingerAtItsFirstLetterUntilTheFirstTap) {
    Open(0, 0);
    engine::Node* finger = nullptr;
    engine::Node& keyboard = Node("Main/Gameplay/Keyboard");
    // The finger is a child of the key it points at, so the search goes key by key and the parent
    // tells which letter is shown.
    for (std::size_t i = 0; i < keyboard.ChildCount(); ++i)
        if (engine::Node* found = keyboard.Child(i).Find("Finger")) {
            finger = found;
            const auto* key = keyboard.Child(i).GetComponent<Letter>();
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->GetLetter(), Answer().front());
        }
    ASSERT_NE(finger, nullptr);
    // The flag is set as soon as the finger is shown, before any tap, so leaving early does not
    // bring it back.
    EXPECT_TRUE(GameData::Instance().isFingerTutorial);
    TapKey(Answer().front());
    Step();
    // The whole keyboard is searched, so a finger that merely moved to another key would be caught
    // too.
    for (std::size_t i = 0; i < keyboard.ChildCount(); ++i) EXPECT_EQ(keyboard.Child(i).Find("Finger"), nullptr);
    // Once per profile.
    menu->GoToScreen(Screens::levels);
    Step(2);
    Open(0, 1);
    for (std::size_t i = 0; i < Node("Main/Gameplay/Keyboard").ChildCount(); ++i)
        EXPECT_EQ(Node("Main/Gameplay/Keyboard").Child(i).Find("Finger"), nullptr);
}

TEST_F(GameplayScreen, TappingThePictureEnlargesItAndTappingAgainPutsItBack) {
    Open(0, 0);
    // The picture has arrived: the cache shows its widget.
    Screen().currentImage->GetNode().SetActive(true);
    // The node itself moves from one parent to the other, so this reference stays good while its
    // path changes; that is why the second tap uses a path under BigImage.
    engine::Node& picture = Node("Main/Gameplay/PictureArea/Picture");
    Click("Main/Gameplay/PictureArea/Picture/Portrait/Picture");
    EXPECT_TRUE(Screen().isBigImageMode);
    EXPECT_TRUE(Node("Main/Gameplay/BigImage").ActiveSelf());
    EXPECT_EQ(picture.Parent()->Name(), "BigImage");
    EXPECT_EQ(picture.Transform().scale.x, 1.5f);
    Click("Main/Gameplay/BigImage/Picture/Portrait/Picture");
    EXPECT_FALSE(Screen().isBigImageMode);
    EXPECT_EQ(picture.Parent()->Name(), "PictureArea");
    EXPECT_EQ(picture.Transform().scale.x, 1.0f);
    EXPECT_FALSE(Node("Main/Gameplay/BigImage").ActiveSelf());
}

TEST_F(GameplayScreen, SolvingTheLastQuestionFinishesTheLevelAndNextLeadsToTheLevelMap) {
    LevelProgress& level = DataBase().levelProgresses[0];
    // Leaves question 0 as the only open one, so its solve is the one that completes the level.
    for (std::size_t i = 1; i < level.levels.size(); ++i) level.levels[i].isDone = true;
    // The count is stored apart from the single flags, and the two have to agree before the
    // question opens.
    level.doneCount = static_cast<int>(level.levels.size()) - 1;
    Open(0, 0);
    Type(Answer());
    EXPECT_EQ(GameData::Instance().levelCompleted, level.levelNum);
    EXPECT_EQ(level.levelState, static_cast<int>(LevelState::done));
    Seconds(0.5);
    Click("Main/Gameplay/Skip");
    Step();
    Click("Main/Gameplay/Finish/Next");
    Step(2);
    // With no question left in the level, Next goes to the map and not to another question.
    EXPECT_EQ(menu->currentScreen, Screens::levels);
}

TEST_F(GameplayScreen, ChampionsQuestionsShareTheHeartsLostOnAnyOfThem) {
    ChampionObject quiz;
    // These are copies of questions from three levels, so hearts lost in the quiz do not touch the
    // originals.
    quiz.levelProgress.levels = {Question(3, 0), Question(4, 0), Question(5, 0)};
    for (QuestionProgress& q : quiz.levelProgress.levels) q.lifeNum = 5;
    DataBase().championObject = quiz;
    // Has to be set before opening, since it makes the indices refer to the quiz and not to the
    // first level.
    menu->isChampionEnter = true;
    Open(0, 0);
    ASSERT_TRUE(Screen().isChampionNow);
    Type(Rotated(Answer()));
    Seconds(1.1);
    // One failed attempt on the open question takes the heart from all three: 5 to 4.
    for (const QuestionProgress& q : DataBase().championObject->levelProgress.levels) EXPECT_EQ(q.lifeNum, 4);
    // The levels' own copies are not the quiz's.
    EXPECT_EQ(Question(3, 0).lifeNum, 5);

    // Away in the background the quiz holds one heart, and gives it back on the return.
    Screen().OnLifecycle(engine::LifecycleEvent::Background);
    for (const QuestionProgress& q : DataBase().championObject->levelProgress.levels) EXPECT_EQ(q.lifeNum, 3);
    // A second notice without a return in between must not take another heart: the count goes 4,
    // 3, 3 and then back to 4.
    Screen().OnLifecycle(engine::LifecycleEvent::Background);
    EXPECT_EQ(Screen().questionProgress->lifeNum, 3);
    Screen().OnLifecycle(engine::LifecycleEvent::Foreground);
    for (const QuestionProgress& q : DataBase().championObject->levelProgress.levels) EXPECT_EQ(q.lifeNum, 4);
    // Outside the quiz going away costs nothing.
    menu->isChampionEnter = false;
    menu->GoToScreen(Screens::levels);
    Step(2);
    Open(0, 0);
    const int lives = Screen().questionProgress->lifeNum;
    Screen().OnLifecycle(engine::LifecycleEvent::Background);
    EXPECT_EQ(Screen().questionProgress->lifeNum, lives);
}

// Each category's picture goes into its own frame's widget, with the solve's shine right under the
// frame's art; the others are hidden, and the picture waits, switched off, for the cache.
TEST_F(GameplayScreen, EachCategoryShowsItsPictureInItsOwnFrameWithTheShineUnderTheArt) {
    // `frame` is the container that should be showing, and `art` the node in it that the shine has
    // to lie under.
    struct Case {
        CategoryFootball category;
        const char* frame;
        const char* art;
    };
    const Case cases[] = {
        {CategoryFootball::player, "Portrait", "Shield"},  {CategoryFootball::club, "Portrait", "Shield"},
        {CategoryFootball::jersey, "Jersey", "Art"},       {CategoryFootball::retro, "Retro", "Art"},
        {CategoryFootball::stadiums, "Stadium", "Art"},    {CategoryFootball::highlight, "Stadium", "Art"},
    };
    const std::string picture = "Main/Gameplay/PictureArea/Picture/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame + std::string(" for category ") + std::to_string(static_cast<int>(c.category)));
        const auto [level, question] = FirstOf(c.category);
        Open(level, question);
        // All four frames are checked each time, so one left showing by the previous category is
        // noticed.
        for (const char* frame : {"Portrait", "Jersey", "Retro", "Stadium"})
            EXPECT_EQ(Node(picture + frame).ActiveSelf(), std::string(frame) == c.frame) << frame;
        ASSERT_NE(Screen().currentImage, nullptr);
        // An address check: the screen must hold the widget inside this very frame, not one with
        // equal contents in another.
        EXPECT_EQ(&Screen().currentImage->GetNode(), &Node(picture + c.frame + "/Picture"));
        EXPECT_FALSE(Screen().currentImage->GetNode().ActiveSelf()) << "no picture is served here";
        EXPECT_TRUE(Node(picture + "Loader").ActiveSelf());
        engine::Node& art = Node(picture + c.frame + "/" + c.art);
        engine::Node& shine = Node(picture + c.frame + "/Shine");
        // One shine node serves all the frames and is moved into the open one. The order has to be
        // picture, shine, art, with the shine directly before the art, as at positions 0, 1 and 2.
        EXPECT_EQ(shine.SiblingIndex() + 1, art.SiblingIndex());
        EXPECT_LT(Node(picture + c.frame + "/Picture").SiblingIndex(), shine.SiblingIndex());
        menu->GoToScreen(Screens::levels);
        Step(2);
        // Closing puts the shine back beside the shield and forgets the picture widget.
        EXPECT_EQ(Node(picture + "Portrait/Shine").SiblingIndex() + 1, Node(picture + "Portrait/Shield").SiblingIndex());
        // The pointer is cleared on closing, so nothing can reach a picture widget through it
        // until the next question opens.
        EXPECT_EQ(Screen().currentImage, nullptr);
    }
}

// Without its art a frame still shows its picture, bare, and the log says once which art is missing.
TEST_F(GameplayScreen, AFrameWithoutItsArtShowsThePictureBareAndLogsOnce) {
    KitArt::Unload();  // forgets what the screens built so far reported
    for (const auto kind : {FramedPicture::Kind::jersey, FramedPicture::Kind::retro, FramedPicture::Kind::stadium}) {
        // The capture is new in each round, so the second build sees only its own lines. Each kind
        // reports once for itself, which is why the first build is expected to log for all three.
        for (const bool first : {true, false}) {
            engine::testing::LogCapture log;
            engine::Node& square = world.SceneRoot().CreateChild("Square");
            const FramedPicture framed = FramedPicture::Build(square, "Frame", kind);
            EXPECT_FALSE(framed.art->GetNode().ActiveSelf());
            EXPECT_TRUE(framed.picture->GetNode().ActiveSelf());
            EXPECT_EQ(log.Contains("_frame: its pictures show without a frame"), first) << log.lines.size();
            // Removed before the next round builds another node of the same name.
            square.Destroy();
        }
    }
    // The same case through the real screen, where the frame has to show even though its art is
    // switched off.
    const auto [level, question] = FirstOf(CategoryFootball::jersey);
    Open(level, question);
    EXPECT_FALSE(Node("Main/Gameplay/PictureArea/Picture/Jersey/Art").ActiveSelf());
    EXPECT_TRUE(Node("Main/Gameplay/PictureArea/Picture/Jersey").ActiveSelf());
}

// The wheel is a screen of its own; the board waits in the question record and comes back as it
// was, in a level and in the champions quiz alike.
TEST_F(GameplayScreen, TheWheelButtonOpensTheWheelAndBackReturnsToTheSameBoard) {
    // The quiz keeps its questions in a list of its own, so returning from the wheel has to find
    // the right record in both sources.
    for (const bool champions : {false, true}) {
        SCOPED_TRACE(champions ? "champions quiz" : "level");
        if (champions) {
            ChampionObject quiz;
            quiz.levelProgress.levels = {Question(3, 0), Question(4, 0)};
            DataBase().championObject = quiz;
        }
        menu->isChampionEnter = champions;
        Open(0, 1);
        // Kept as a pointer, to show after the return that the screen is back on the same record
        // and not on a copy.
        QuestionProgress* question = Screen().questionProgress;
        ASSERT_NE(question, nullptr);
        const std::u16string answer = Answer();
        Type(answer.substr(0, 2));
        // Copies, since the record may change while the wheel is open and comparing it with itself
        // would prove nothing.
        const auto word = *question->word;
        const auto states = *question->wordColorState;
        const auto letters = *question->letters;
        const int lives = question->lifeNum;
        ASSERT_TRUE(Node("Main/Gameplay/Wheel").ActiveInHierarchy());
        Click("Main/Gameplay/Wheel/Button");
        Step(2);
        EXPECT_EQ(menu->currentScreen, Screens::luckyWheel);
        // The wheel replaces the gameplay screen and does not lie over it, so the board has to be
        // rebuilt from the record on the way back.
        EXPECT_FALSE(Gameplay::IsShowing());
        menu->BackClick();
        Step(2);
        ASSERT_EQ(menu->currentScreen, Screens::gamePlay);
        ASSERT_TRUE(Gameplay::IsShowing());
        EXPECT_EQ(Screen().questionProgress, question);
        EXPECT_EQ(*question->word, word);
        EXPECT_EQ(*question->wordColorState, states);
        EXPECT_EQ(*question->letters, letters);
        EXPECT_EQ(question->lifeNum, lives);
        // The record alone would not show a blank board, so the tiles are read too; they hold
        // UTF-8 while the answer is UTF-16.
        EXPECT_EQ(TileLetter(0), ToUtf8(answer.substr(0, 1)));
        EXPECT_EQ(TileLetter(1), ToUtf8(answer.substr(1, 1)));
        EXPECT_EQ(TileLetter(2), "");
        // The rest of the answer still solves it.
        Type(answer.substr(2));
        EXPECT_TRUE(question->isDone);
        menu->isChampionEnter = false;
        menu->GoToScreen(Screens::levels);
        Step(2);
    }
}

// The video button opens the watch-video popup through the manager; both side buttons leave with
// the solve and stay away from a solved question.
TEST_F(GameplayScreen, TheVideoButtonOpensWatchVideoAndTheSideButtonsLeaveWithTheSolve) {
    popupManager->RegisterPopup(std::string(PopUpManager::kWatchVideo), PopUpWatchVideo::Build);
    Open(0, 1);
    Click("Main/Gameplay/WatchVideo/Button");
    Step(2);
    ASSERT_NE(popupManager->Current(), nullptr);
    EXPECT_EQ(popupManager->Current()->GetNode().Name(), PopUpManager::kWatchVideo);
    // Closed and given half a second to go, so that the typing below reaches the keyboard.
    popupManager->Current()->ClosePopUp();
    Seconds(0.5);

    Type(Answer());
    for (const char* side : {"Main/Gameplay/Wheel", "Main/Gameplay/WatchVideo"}) EXPECT_FALSE(Node(side).ActiveSelf()) << side;
    menu->GoToScreen(Screens::levels);
    Step(2);
    // Opened again when already solved: the buttons have to stay hidden from the start, without a
    // new solve to hide them.
    Open(0, 1);
    for (const char* side : {"Main/Gameplay/Wheel", "Main/Gameplay/WatchVideo"}) EXPECT_FALSE(Node(side).ActiveSelf()) << side;
    menu->GoToScreen(Screens::levels);
    Step(2);
    // An unsolved question brings them back, so hiding them does not outlast the question it was
    // meant for.
    Open(0, 2);
    for (const char* side : {"Main/Gameplay/Wheel", "Main/Gameplay/WatchVideo"}) EXPECT_TRUE(Node(side).ActiveSelf()) << side;
}

// Next shows the following question at once, while the tiles of the solved one are still on their
// way out: the new board is laid out as if they were gone.
TEST_F(GameplayScreen, TheNextQuestionsTilesAreLaidOutWithoutTheSolvedOnesOnTheirWayOut) {
    // Collects the width of each tile in both lines. A destroyed node can still be listed among
    // its parent's children, so those are left out.
    auto tileSizes = [this] {
        std::vector<float> sizes;
        for (const char* line : {"Main/Gameplay/Board/Line 1", "Main/Gameplay/Board/Line 2"})
            for (std::size_t c = 0; c < Node(line).ChildCount(); ++c)
                if (!Node(line).Child(c).IsDestroyed()) sizes.push_back(Node(line).Child(c).Transform().sizeDelta.x);
        return sizes;
    };
    // Two answers whose second lines would not fit together: "REAL MADRID", then "PEP GUARDIOLA".
    Open(0, 3);
    // Measured on a plain opening, with no solved tiles around; the same question reached through
    // Next has to give these values.
    const std::vector<float> fresh = tileSizes();
    const float centre = Node("Main/Gameplay/Board/Line 2").Transform().anchoredPosition.y;
    menu->GoToScreen(Screens::levels);
    Step(2);
    Open(0, 2);
    Type(Answer());
    Seconds(0.5);
    Click("Main/Gameplay/Skip");
    Step();
    // The tap and the switch happen between frames, as the control interface taps.
    Click("Main/Gameplay/Finish/Next");
    Step(2);
    ASSERT_EQ(Screen().questionProgress, &Question(0, 3));
    // Exact equality is meant: the same answer laid out in the same space gives the same widths,
    // and any tile counted from the solved question would shrink them.
    EXPECT_EQ(tileSizes(), fresh);
    EXPECT_EQ(Node("Main/Gameplay/Board/Line 2").Transform().anchoredPosition.y, centre);
}

TEST_F(GameplayScreen, TheBottomBarAndTheShareButtonFollowTheReadingOrder) {
    struct Case {
        int slot;
        bool rightToLeft;
    };
    // Back to English last: the pieces return to their places.
    const Case cases[] = {{0, false}, {Languagecontroller::HebrewSlot, true}, {Languagecontroller::ArabicSlot, true}, {0, false}};
    test::FakeServicesProfile language;
    // World positions, since the pieces compared may sit under different parents.
    auto centre = [this](const std::string& path) { return Node(path).WorldBounds().Center().x; };
    // `first` comes before `then` as the language reads.
    auto readsBefore = [&centre](const std::string& first, const std::string& then, bool rightToLeft) {
        // Right to left turns the comparison round: the piece read first has the larger x.
        return rightToLeft ? centre(first) > centre(then) : centre(first) < centre(then);
    };
    const std::string bar = "Main/Gameplay/BottomBar/";
    // Each round solves its question, so the next one takes a new index: the four cases use
    // questions 0 to 3.
    int question = 0;
    for (const Case& c : cases) {
        // Changed before the question opens, because the order of the pieces is checked on a
        // screen shown in the new language.
        language.language = c.slot;
        // Shown afresh in the case's language.
        menu->GoToScreen(Screens::levels);
        Step(2);
        Open(0, question++);
        // Only one of the two hint buttons is showing, depending on the free hints left, and the
        // hidden one says nothing about the order.
        const std::string hint = bar + (Node(bar + "HintFree").ActiveSelf() ? "HintFree" : "HintCoin");
        EXPECT_TRUE(readsBefore(bar + "StepBack", bar + "RemoveAll", c.rightToLeft)) << c.slot;
        EXPECT_TRUE(readsBefore(bar + "RemoveAll", hint, c.rightToLeft)) << c.slot;
        // The inside of the button follows the reading order too, not just the buttons among
        // themselves.
        EXPECT_TRUE(readsBefore(hint + "/Face/Icon", hint + "/Face/Label", c.rightToLeft)) << c.slot;

        Type(Answer());
        Seconds(0.5);
        Click("Main/Gameplay/Skip");
        Step();
        ASSERT_TRUE(Node("Main/Gameplay/Finish/Share").ActiveInHierarchy());
        EXPECT_TRUE(readsBefore("Main/Gameplay/Finish/Next", "Main/Gameplay/Finish/Share", c.rightToLeft)) << c.slot;
    }
}

}  // namespace
}  // namespace game
