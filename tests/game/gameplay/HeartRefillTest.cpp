/*
 * Checks the rules by which hearts come back: scheduling a missing one, granting those that have
 * fallen due, buying a full pool and showing the time left. A QuestionProgress carries the heart
 * count and two due times, one for the trusted clock and one for the device clock, and Clocks says
 * which of them may be used. The table tests pass such a question through HeartRefill, which
 * changes it in place, then compare both the question and the returned value. The pool holds 8
 * hearts, and a due time of 0 means that nothing is scheduled.
 */
#include "game/gameplay/HeartRefill.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Clocks = HeartRefill::Clocks;
// The two clocks must differ: an expected time such as kTrusted + 600 then also proves which clock
// it was counted from.
constexpr std::int64_t kDevice = 1'800'000'000;
constexpr std::int64_t kTrusted = 1'800'000'500;  // the device clock runs 500 s behind

QuestionProgress Hearts(int lives, std::int64_t url, std::int64_t local) {
    QuestionProgress q;
    q.lifeNum = lives;
    q.timeNextLifeURL = url;
    q.timeNextLifeLocal = local;
    return q;
}

TEST(HeartRefill, AMissingHeartIsScheduledByTheClockThatIsAvailable) {
    struct Case {
        const char* name;
        InternetState state;
        int lives;
        std::int64_t url, local;  // before
        // Return value of Schedule. Offline it is false although the device due time is still
        // written, so it does not tell whether the question changed.
        bool timerStarts;
        std::int64_t urlAfter, localAfter;
    };
    const Case cases[] = {
        {"trusted clock", InternetState::yesApi, 4, 0, 0, true, kTrusted + 600, kDevice + 600},
        {"time service down", InternetState::noApiYeaInternet, 4, 0, 0, true, 0, kDevice + 600},
        {"offline", InternetState::noInternet, 4, 0, 0, false, 0, kDevice + 600},
        {"already scheduled", InternetState::yesApi, 4, 7, 9, false, 7, 9},
        {"full pool", InternetState::yesApi, 8, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        QuestionProgress q = Hearts(c.lives, c.url, c.local);
        // The question starts from the row's values and is changed in place. With both clocks
        // usable, 0 becomes kTrusted + 600 and kDevice + 600; due times that are already set, such
        // as 7 and 9, must survive, or asking again would push the heart further away.
        EXPECT_EQ(HeartRefill::Schedule(q, Clocks{c.state, kTrusted, kDevice}, 600), c.timerStarts) << c.name;
        EXPECT_EQ(q.timeNextLifeURL, c.urlAfter) << c.name;
        EXPECT_EQ(q.timeNextLifeLocal, c.localAfter) << c.name;
    }
}

TEST(HeartRefill, DueHeartsAreGrantedOnePerIntervalAndTheNextIsDueAfterTheLast) {
    struct Case {
        const char* name;
        InternetState state;
        QuestionProgress before;
        int lives;
        // -1 marks a row in which both due times must stay as they were; 0 means they are cleared
        // because the pool is full.
        std::int64_t next;  // both refill times after
        HeartRefill::Countdown countdown;
    };
    // Hearts granted are 1 + late / 600, capped at 8. At 1000 s late that is 2, and the next due
    // time is the old one plus 2 * 600, which is 200 s ahead. At 0 s late it is 1 heart and a full
    // 600 s to wait. At 86,400 s late it would be 145, so the pool fills and the timer stops.
    const Case cases[] = {
        // 1000 s past due at 5 hearts with R = 600: two hearts, the next one 200 s from now.
        {"two due, trusted", InternetState::yesApi, Hearts(5, kTrusted - 1000, kDevice + 999), 7, kTrusted + 200,
         {true, kTrusted, kTrusted + 200}},
        {"two due, device", InternetState::noApiYeaInternet, Hearts(5, 0, kDevice - 1000), 7, kDevice + 200,
         {true, kDevice, kDevice + 200}},
        // Without a trusted due time the device clock decides even when the trusted clock is there.
        {"trusted clock, device due", InternetState::yesApi, Hearts(5, 0, kDevice - 1), 6, kDevice + 599,
         {true, kDevice, kDevice + 599}},
        {"exactly due", InternetState::yesApi, Hearts(0, kTrusted, kDevice), 1, kTrusted + 600,
         {true, kTrusted, kTrusted + 600}},
        {"not yet", InternetState::yesApi, Hearts(3, kTrusted + 30, kDevice + 30), 3, -1,
         {true, kTrusted, kTrusted + 30}},
        {"long ago", InternetState::yesApi, Hearts(0, kTrusted - 86'400, 1), 8, 0, {false, kTrusted, kTrusted}},
        {"full already", InternetState::yesApi, Hearts(8, 5, 5), 8, 0, {}},
        {"offline", InternetState::noInternet, Hearts(2, kTrusted - 5000, kDevice - 5000), 2, -1, {}},
    };
    for (const Case& c : cases) {
        QuestionProgress q = c.before;
        const auto countdown = HeartRefill::GrantDue(q, Clocks{c.state, kTrusted, kDevice}, 600);
        EXPECT_EQ(q.lifeNum, c.lives) << c.name;
        // After a grant both due times hold the same value, counted from the clock that decided,
        // even if one of them was 0 or far off before.
        if (c.next >= 0) {
            EXPECT_EQ(q.timeNextLifeURL, c.next) << c.name;
            EXPECT_EQ(q.timeNextLifeLocal, c.next) << c.name;
        } else {
            EXPECT_EQ(q.timeNextLifeURL, c.before.timeNextLifeURL) << c.name;
            EXPECT_EQ(q.timeNextLifeLocal, c.before.timeNextLifeLocal) << c.name;
        }
        EXPECT_EQ(countdown.timerOn, c.countdown.timerOn) << c.name;
        EXPECT_EQ(countdown.currentTime, c.countdown.currentTime) << c.name;
        EXPECT_EQ(countdown.lifeHoursInterval, c.countdown.lifeHoursInterval) << c.name;
    }
}

TEST(HeartRefill, ARefillOfNoLengthFillsThePoolInsteadOfDividingByZero) {
    QuestionProgress q = Hearts(1, 0, kDevice - 10);
    // With an interval of 0 the number of intervals passed cannot be computed by division. One
    // overdue heart is enough to fill the pool and clear the due time.
    HeartRefill::GrantDue(q, Clocks{InternetState::noApiYeaInternet, 0, kDevice}, 0);
    EXPECT_EQ(q.lifeNum, 8);
    EXPECT_EQ(q.timeNextLifeLocal, 0);
}

TEST(HeartRefill, BuyingARefillTakesTheCoinsOnlyWhenThereAreEnough) {
    struct Case {
        int coins;
        bool bought;
        int coinsAfter, spent, lives;
    };
    // With a price of 200, 200 coins are just enough and leave 0, while 199 are refused and must
    // leave coins, spent total and hearts untouched.
    const Case cases[] = {{500, true, 300, 200, 8}, {200, true, 0, 200, 8}, {199, false, 199, 0, 0}};
    for (const Case& c : cases) {
        GameData profile;
        profile.coins = c.coins;
        QuestionProgress q = Hearts(0, kTrusted + 60, kDevice + 60);
        EXPECT_EQ(HeartRefill::RefillWithCoins(profile, q, 200), c.bought) << c.coins;
        EXPECT_EQ(profile.coins, c.coinsAfter) << c.coins;
        EXPECT_EQ(profile.totalCoinsSpend, c.spent) << c.coins;
        EXPECT_EQ(q.lifeNum, c.lives) << c.coins;
        // A purchase clears the schedule because a full pool waits for nothing; a refusal must
        // keep it, or the player would lose the heart already on its way.
        EXPECT_EQ(HeartRefill::RefillScheduled(q), !c.bought) << c.coins;
    }
}

TEST(HeartRefill, ChampionsQuestionsShareOneHeartCount) {
    LevelProgress quiz;
    quiz.levels.resize(3);
    const QuestionProgress from = Hearts(2, 11, 12);
    // The count and both due times are copied to each question of the quiz, so it makes no
    // difference which question is open when hearts are read.
    HeartRefill::CopyHearts(from, quiz);
    for (const QuestionProgress& q : quiz.levels) {
        EXPECT_EQ(q.lifeNum, 2);
        EXPECT_EQ(q.timeNextLifeURL, 11);
        EXPECT_EQ(q.timeNextLifeLocal, 12);
    }
}

TEST(HeartRefill, TimeLeftShowsMinutesAndSeconds) {
    // Whole hours are dropped: 3661 s is 61 minutes and 1 second, shown as 01:01. A time already
    // past, such as -5, shows as zero.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "00:00"}, {59, "00:59"}, {600, "10:00"}, {3599, "59:59"}, {3661, "01:01"}, {-5, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(HeartRefill::FormatTimeLeft(seconds), text) << seconds;
}

TEST(HeartRefill, ThePoolIsFullAgainOneIntervalPerMissingHeart) {
    // Three hearts are missing from 5 to 8, so the pool is full after 3 * 600 = 1800 s. With
    // nothing missing the answer is the given time itself.
    EXPECT_EQ(HeartRefill::FullAt(Hearts(5, 0, 0), kDevice, 600), kDevice + 1800);
    EXPECT_EQ(HeartRefill::FullAt(Hearts(8, 0, 0), kDevice, 600), kDevice);
}

}  // namespace
}  // namespace game
