/*
 * Plays solved questions through QuestionCompletion::FinishLevel and checks everything a solve
 * changes or announces. Solving holds the profile, settings and database that one test shares
 * across its solves, so stars and present positions build up from call to call. FinishLevel writes
 * progress into those objects and returns a Solve that says what to show next: the next question,
 * the level to unlock, a present or the end of the quiz. The expected numbers depend on the
 * packaged levels and on the default step of 10 stars between them.
 */
#include "game/gameplay/QuestionCompletion.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PackagedLevels.h"
#include "game/startup/CloudSettings.h"

namespace game {
namespace {

// Picks the lower bound, so a present's coins are predictable.
int Lowest(int minInclusive, int) { return minInclusive; }

// The packaged levels in a fresh profile, solved question by question as a player would.
struct Solving {
    Solving() : dataBase(testing::PackagedDataBase()) {}

    // Passes references into the database itself, so the effects show up there after the call. For
    // a champion solve levelIndex is ignored and championObject must already be set.
    QuestionCompletion::Solve SolveAt(int levelIndex, int questionIndex, bool champion = false) {
        LevelProgress& level = champion ? dataBase.championObject->levelProgress
                                        : dataBase.levelProgresses[static_cast<std::size_t>(levelIndex)];
        return QuestionCompletion::FinishLevel(profile, dataBase, level,
                                               level.levels[static_cast<std::size_t>(questionIndex)], questionIndex,
                                               champion, settings, random);
    }

    GameData profile;
    CloudSettings settings;
    LevelsDataBase dataBase;
    // Replaceable per test; the present test swaps in a draw that walks through the whole range.
    QuestionCompletion::RandomRange random = Lowest;
};

TEST(QuestionCompletion, ASolveCountsOneStarEverywhere) {
    Solving s;
    ASSERT_GE(s.dataBase.levelProgresses.size(), 3u);
    // Values other than 0 show that a solve adds to the week and month counts instead of setting
    // them.
    s.dataBase.weekStars = 4;
    s.dataBase.monthStars = 9;
    const auto solve = s.SolveAt(0, 0);
    const LevelProgress& level = s.dataBase.levelProgresses[0];
    EXPECT_TRUE(level.levels[0].isDone);
    EXPECT_EQ(level.doneCount, 1);
    EXPECT_EQ(s.dataBase.questionSolved, 1);
    EXPECT_EQ(s.dataBase.stars, 1);
    EXPECT_EQ(s.dataBase.allTimeStars, 1);
    EXPECT_EQ(s.dataBase.weekStars, 5);
    EXPECT_EQ(s.dataBase.monthStars, 10);
    EXPECT_TRUE(s.profile.isFinishTutorial);
    EXPECT_EQ(solve.nextCelebIndex, 1);
    EXPECT_FALSE(solve.isLastLevel);
    // Stays at -1 because the level still has unsolved questions.
    EXPECT_EQ(s.profile.levelCompleted, -1);

    // Solving it again (a repeated judge) changes nothing.
    s.SolveAt(0, 0);
    EXPECT_EQ(s.dataBase.stars, 1);
    EXPECT_EQ(level.doneCount, 1);
}

// The search starts after the solved question, continues from the start of the level and passes
// over solved ones. Solving 10 with 11, 0 and 1 already done therefore leads to 2.
TEST(QuestionCompletion, TheNextQuestionWrapsAroundTheLevel) {
    struct Case {
        const char* name;
        std::vector<int> solvedBefore;
        int solving;
        int next;
    };
    const Case cases[] = {
        {"the one after", {}, 3, 4},
        {"skips solved ones", {4, 5}, 3, 6},
        {"wraps to the start", {8, 9, 10, 11}, 7, 0},
        {"wraps past solved ones", {0, 1, 11}, 10, 2},
    };
    for (const Case& c : cases) {
        Solving s;
        LevelProgress& level = s.dataBase.levelProgresses[2];
        // The table relies on 12 questions, with index 11 as the last before the wrap.
        ASSERT_EQ(level.levels.size(), 12u);
        for (int index : c.solvedBefore) level.levels[static_cast<std::size_t>(index)].isDone = true;
        EXPECT_EQ(s.SolveAt(2, c.solving).nextCelebIndex, c.next) << c.name;
    }
}

TEST(QuestionCompletion, TheLastUnsolvedQuestionFinishesTheLevel) {
    Solving s;
    LevelProgress& level = s.dataBase.levelProgresses[2];
    // Marks all but the last question directly, without FinishLevel, so doneCount does not follow.
    // The level must therefore be recognised as finished from the isDone flags.
    for (std::size_t i = 0; i + 1 < level.levels.size(); ++i) level.levels[i].isDone = true;
    const auto solve = s.SolveAt(2, 11);
    EXPECT_TRUE(solve.isLastLevel);
    EXPECT_EQ(s.profile.levelCompleted, level.levelNum);
    EXPECT_EQ(level.levelState, static_cast<std::int32_t>(LevelState::done));
}

TEST(QuestionCompletion, StarsOpenTheNextLevelAndTheLineCountsDown) {
    Solving s;  // the second level asks 10 stars
    const LevelProgress& second = s.dataBase.levelProgresses[1];
    std::vector<int> shown;
    std::vector<int> fetchedAt;
    QuestionCompletion::Solve solve;
    for (int i = 0; i < 10; ++i) {
        solve = s.SolveAt(0, i);
        if (solve.levelToUnlock) {
            // The pointer leads into dataBase.levelProgresses and is not a copy, so it holds only
            // as long as that vector is not reallocated.
            EXPECT_EQ(solve.levelToUnlock, &second);
            shown.push_back(solve.starsToUnlock);
        }
        if (solve.fetchLevelToUnlock) fetchedAt.push_back(solve.starsToUnlock);
        // Only the tenth star meets the cost of 10. Before that the line counts 10 minus the stars
        // owned, from 9 down to 1.
        EXPECT_EQ(solve.newLevelOpened, i == 9) << i;
    }
    EXPECT_EQ(shown, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // The request to fetch the coming level is raised at 6 and at 2 stars left, not on each solve.
    EXPECT_EQ(fetchedAt, (std::vector<int>{6, 2}));
    EXPECT_EQ(solve.levelToUnlock, nullptr);
    EXPECT_EQ(second.levelState, static_cast<std::int32_t>(LevelState::progress));
    // The next solve points at the level after it.
    solve = s.SolveAt(0, 10);
    ASSERT_NE(solve.levelToUnlock, nullptr);
    EXPECT_EQ(solve.levelToUnlock, &s.dataBase.levelProgresses[2]);
    // Eleven stars are owned now and the third level asks 20, which leaves 9.
    EXPECT_EQ(solve.starsToUnlock, 9);
}

TEST(QuestionCompletion, ALockedLevelAlreadyPaidForInStarsOpensWithoutANegativeLine) {
    Solving s;
    // The solve makes it 26, so a plain subtraction would announce 10 - 26 = -16 stars to go.
    // Opening the level must suppress the line instead.
    s.dataBase.stars = 25;  // more than the second level's 10, yet it is still locked
    const auto solve = s.SolveAt(0, 0);
    EXPECT_TRUE(solve.newLevelOpened);
    EXPECT_EQ(solve.levelToUnlock, nullptr);
}

TEST(QuestionCompletion, APresentComesEveryIntervalWithCoinsInTheRange) {
    struct Case {
        int interval;
        std::vector<int> due;  // solve numbers among the first 13 that bring one
        std::vector<int> positions;
    };
    // An interval of 6 brings a present on solves 6 and 12, and the position runs from 1 to 6 and
    // starts over. Both 1 and -1 bring one on each solve, and 0 turns presents off and keeps the
    // position at 0.
    const Case cases[] = {
        {6, {6, 12}, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1}},
        {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, std::vector<int>(13, 1)},
        {-1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, std::vector<int>(13, 1)},
        {0, {}, std::vector<int>(13, 0)},
    };
    for (const Case& c : cases) {
        Solving s;
        s.settings.prizeInterval = c.interval;
        std::vector<int> due, positions;
        for (int n = 1; n <= 13; ++n) {
            // Twelve solves use up the first level, so the thirteenth falls on the first question
            // of the second. The count towards a present must carry on across levels.
            const auto solve = s.SolveAt((n - 1) / 12, (n - 1) % 12);
            if (solve.presentDue) {
                due.push_back(n);
                EXPECT_EQ(solve.presentCoins, 8) << c.interval;
            } else {
                EXPECT_EQ(solve.presentCoins, 0) << c.interval;
            }
            positions.push_back(solve.presentPosition);
        }
        EXPECT_EQ(due, c.due) << c.interval;
        EXPECT_EQ(positions, c.positions) << c.interval;
    }

    // Every amount from min to max, both included, and nothing outside.
    Solving s;
    s.settings.prizeInterval = 1;
    std::set<int> amounts;
    int draw = 0;
    // Steps through the range in place of a random draw. The upper bound is exclusive, so amounts
    // of 8 to 11 come from bounds 8 and 12, and eight solves go round twice.
    s.random = [&](int lo, int hi) { return lo + (draw++ % (hi - lo)); };
    for (int n = 0; n < 8; ++n) amounts.insert(s.SolveAt(0, n).presentCoins);
    EXPECT_EQ(amounts, (std::set<int>{8, 9, 10, 11}));
}

TEST(QuestionCompletion, ChampionsSolvesCountForTheQuizAndPayWhenAllAreDone) {
    Solving s;
    ChampionObject quiz;
    // The quiz takes copies of questions from two levels, so solving them must not mark the
    // originals as done.
    quiz.levelProgress.levels = {s.dataBase.levelProgresses[3].levels[0], s.dataBase.levelProgresses[4].levels[0]};
    s.dataBase.championObject = quiz;
    auto solve = s.SolveAt(0, 0, true);
    EXPECT_FALSE(solve.championsFinished);
    EXPECT_EQ(s.dataBase.championObject->questionSolved, 1);
    EXPECT_EQ(s.dataBase.championQuestionSolvedDay, 1);
    // A quiz solve earns stars like others but announces no level to unlock.
    EXPECT_EQ(solve.levelToUnlock, nullptr);
    solve = s.SolveAt(0, 1, true);
    EXPECT_TRUE(solve.championsFinished);
    EXPECT_TRUE(s.dataBase.championObject->needsToTakePrize);
    EXPECT_EQ(s.dataBase.stars, 2);
    // The levels' own questions are untouched.
    EXPECT_FALSE(s.dataBase.levelProgresses[3].levels[0].isDone);
    // Finishing the quiz is not finishing a level, so the last completed level stays unset.
    EXPECT_EQ(s.profile.levelCompleted, -1);
}

}  // namespace
}  // namespace game
