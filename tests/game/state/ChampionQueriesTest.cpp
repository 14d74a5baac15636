/*
 * Checks when the champion quiz opens, how a run is started, finished and deleted, and how its
 * questions are drawn. The state is worked out from the database's stars and its optional run.
 * Draws take questions out of a pool kept in the same database, so consecutive draws affect one
 * another until the pool is refilled. The tests build small databases whose question names show
 * the level they came from.
 */
#include "game/state/ChampionQueries.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Random.h"

namespace game {
namespace {

// A database of `levels` levels of `questions` questions each; question names are "L<level>Q<n>".
LevelsDataBase DataBase(int levels, int questions) {
    LevelsDataBase dataBase;
    for (int l = 0; l < levels; ++l) {
        LevelProgress level;
        level.levelNum = l + 1;
        for (int q = 0; q < questions; ++q) {
            QuestionProgress question;
            question.imageName = "L" + std::to_string(l) + "Q" + std::to_string(q);
            question.answer = "ANSWER " + question.imageName;
            level.levels.push_back(question);
        }
        dataBase.levelProgresses.push_back(level);
    }
    return dataBase;
}

class ChampionDraw : public ::testing::Test {
protected:
    std::vector<QuestionProgress> Draw(LevelsDataBase& dataBase, int amount) {
        // The draw takes its random numbers from the callable, so the fixture's seeded generator
        // makes the runs repeatable.
        return GetListOfLevels(dataBase, amount, [this](int lo, int hi) { return random.Range(lo, hi); });
    }
    // A pool that was never created and one that is used up both read as 0.
    static std::size_t PoolSize(const LevelsDataBase& dataBase) {
        return dataBase.championObjectQuestionList ? dataBase.championObjectQuestionList->size() : 0;
    }
    engine::Random random{11};
};

TEST(ChampionUnlock, TheQuizOpensWithAsManyStarsAsTheDatabaseHasQuestions) {
    struct Case {
        const char* name;
        int stars;
        ChampionState state;
    };
    // 10 levels of 30 questions need 300 stars, so 299, 300 and 301 test both sides of the limit.
    for (const Case& c : {Case{"one star short", 299, ChampionState::locked}, Case{"exactly enough", 300, ChampionState::open},
                          Case{"more than enough", 301, ChampionState::open}, Case{"none", 0, ChampionState::locked}}) {
        LevelsDataBase dataBase = DataBase(10, 30);
        dataBase.levelProgresses[3].isVip = true;  // VIP levels count towards the total too
        dataBase.stars = c.stars;
        EXPECT_EQ(GetStarsAmountToFinish(dataBase), 300) << c.name;
        EXPECT_EQ(GetChampionState(dataBase), c.state) << c.name;
    }
    // A database without levels needs 0 stars.
    EXPECT_EQ(GetStarsAmountToFinish(LevelsDataBase{}), 0);
}

TEST(ChampionUnlock, ARunIsPlayingUntilEveryQuestionIsSolvedAndAMarkedRunIsDeletedOnlyWhenMarked) {
    LevelsDataBase dataBase = DataBase(2, 5);
    // 2 levels of 5 questions need 10 stars, so the quiz is just open and the run decides the
    // state.
    dataBase.stars = 10;
    StartChampionRun(dataBase, std::vector<QuestionProgress>(3), false);
    EXPECT_EQ(GetChampionState(dataBase), ChampionState::playing);
    // The run holds 3 questions, so 3 solved finishes it.
    dataBase.championObject->questionSolved = 3;
    EXPECT_EQ(GetChampionState(dataBase), ChampionState::finished);
    // One star short of 10 gives locked even though a finished run is still stored.
    dataBase.stars = 9;
    EXPECT_EQ(GetChampionState(dataBase), ChampionState::locked) << "the stars decide first";

    // Being finished is not enough for deletion: the run stays until needsToDelete is set.
    EXPECT_FALSE(CheckDeleteChampion(dataBase));
    EXPECT_TRUE(dataBase.championObject.has_value());
    dataBase.championObject->needsToDelete = true;
    EXPECT_TRUE(CheckDeleteChampion(dataBase));
    EXPECT_FALSE(dataBase.championObject.has_value());
    EXPECT_FALSE(CheckDeleteChampion(dataBase)) << "no run: nothing to delete";

    ChampionObject& video = StartChampionRun(dataBase, std::vector<QuestionProgress>(1), true);
    EXPECT_TRUE(video.isFromVideo);
    // This replaces the stored run, so the video reference must not be relied on after this call.
    ChampionObject& bought = StartChampionRun(dataBase, std::vector<QuestionProgress>(10), false);
    EXPECT_FALSE(bought.isFromVideo) << "a new run replaces the earlier one";
    EXPECT_EQ(bought.questionSolved, 0);
    EXPECT_EQ(dataBase.championObject->levelProgress.levels.size(), 10u);
}

TEST_F(ChampionDraw, DrawnQuestionsAreFreshCopiesOfTheContentWithEightHearts) {
    LevelsDataBase dataBase = DataBase(1, 4);
    // Sets both content and progress away from their defaults. Otherwise a draw that copied
    // progress, or dropped content, could pass unnoticed.
    for (QuestionProgress& q : dataBase.levelProgresses[0].levels) {
        q.keyboardLang = "en";
        q.categoryId = 2;
        q.hasFullLogo = true;
        q.nation = "Brazil";
        q.position = "GK";
        q.isDone = true;
        q.lifeNum = 1;
        q.timeNextLifeURL = 123;
        q.word = std::vector<char16_t>{u'A'};
        q.rows = 2;
        q.extraFrames = 3;
        q.frameShow = 4;
        q.id = 9;
    }
    // Copied before the draw, because the draw works on the database itself and changes its pool.
    const LevelsDataBase before = dataBase;
    const auto drawn = Draw(dataBase, 4);
    ASSERT_EQ(drawn.size(), 4u);
    for (const QuestionProgress& q : drawn) {
        EXPECT_EQ(q.answer, "ANSWER " + q.imageName);
        EXPECT_EQ(q.keyboardLang, "en");
        EXPECT_EQ(q.categoryId, 2);
        EXPECT_TRUE(q.hasFullLogo);
        EXPECT_EQ(q.nation, "Brazil");
        EXPECT_EQ(q.position, "GK");
        EXPECT_FALSE(q.isDone);
        // Lives return to the full number rather than the 1 set above.
        EXPECT_EQ(q.lifeNum, QuestionProgress::kMaxLives);
        EXPECT_EQ(q.timeNextLifeURL, 0);
        EXPECT_FALSE(q.word.has_value());
        // The four counters were set to 2, 3, 4 and 9, so one carried over from the source would
        // show in the sum.
        EXPECT_EQ(q.rows + q.extraFrames + q.frameShow + q.id, 0);
    }
    EXPECT_EQ(dataBase.levelProgresses, before.levelProgresses) << "the levels' own questions are untouched";
}

TEST_F(ChampionDraw, RunsDrawUnseenQuestionsUntilThePoolRunsLowAndNeverFromVipLevels) {
    LevelsDataBase dataBase = DataBase(11, 10);
    // 11 levels of 10 questions make 110, and the VIP level takes 10 of them out of the draw.
    dataBase.levelProgresses[4].isVip = true;  // 100 eligible questions
    std::set<std::string> seen;
    // Nine runs of 10 use 90 of the 100 eligible questions, so the pool stays bigger than the
    // request before every one of these draws.
    for (int run = 0; run < 9; ++run) {
        for (const QuestionProgress& q : Draw(dataBase, 10)) {
            // rfind with position 0 looks just at the start of the name, and a result of 0 means
            // it begins with L4Q.
            EXPECT_NE(q.imageName.rfind("L4Q", 0), 0u) << "a VIP question was drawn: " << q.imageName;
            EXPECT_TRUE(seen.insert(q.imageName).second) << "drawn twice before the pool ran low: " << q.imageName;
        }
        if (run == 1) {
            EXPECT_EQ(PoolSize(dataBase), 80u) << "two runs of 10 leave 80";
        }
    }
    EXPECT_EQ(seen.size(), 90u);
    ASSERT_EQ(PoolSize(dataBase), 10u);
    const auto last = Draw(dataBase, 10);
    EXPECT_EQ(last.size(), 10u);
    // The 10 left equal the request, so the pool goes back to 100 and the draw leaves 90.
    EXPECT_EQ(PoolSize(dataBase), 90u) << "a pool no bigger than the run is refilled before the draw";
    for (const QuestionProgress& q : last) EXPECT_NE(q.imageName.rfind("L4Q", 0), 0u) << q.imageName;
}

TEST_F(ChampionDraw, APoolNoBiggerThanTheRequestIsRefilledFirstAndASmallDatabaseGivesAShortRun) {
    struct Case {
        const char* name;
        int levels;
        int perLevel;
        int poolLeft;  // questions left in the pool before the draw; -1: no pool yet
        int amount;
        std::size_t drawn;
        std::size_t poolAfter;
    };
    // With 30 questions, a pool of 10 is not bigger than a request for 10, so it is refilled and
    // 30 - 10 = 20 remain. A pool of 11 is used as it is and leaves 1. With 5 questions and 50
    // requested, all 5 are drawn and the pool ends empty.
    const Case cases[] = {
        {"no pool yet", 3, 10, -1, 10, 10, 20},
        {"pool equal to the request", 3, 10, 10, 10, 10, 20},
        {"pool one bigger than the request is used as it is", 3, 10, 11, 10, 10, 1},
        {"pool smaller than the request", 3, 10, 4, 10, 10, 20},
        {"database smaller than a run", 1, 5, -1, 50, 5, 0},
        {"no questions at all", 0, 0, -1, 10, 0, 0},
        {"a run of one from the video", 2, 3, 2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        LevelsDataBase dataBase = DataBase(c.levels, c.perLevel);
        if (c.poolLeft >= 0) {
            // Starts the pool from level 0's questions, then cuts or extends it to the wanted
            // size. For 11 the level's 10 questions gain one default question.
            auto& pool = dataBase.championObjectQuestionList.emplace(dataBase.levelProgresses[0].levels);
            pool.resize(static_cast<std::size_t>(c.poolLeft), QuestionProgress{});
        }
        const auto drawn = Draw(dataBase, c.amount);
        EXPECT_EQ(drawn.size(), c.drawn) << c.name;
        EXPECT_EQ(PoolSize(dataBase), c.poolAfter) << c.name;
        std::set<std::string> names;
        for (const QuestionProgress& q : drawn) names.insert(q.imageName);
        // A set keeps one of each name, so a smaller count than the draw means a repeat.
        EXPECT_EQ(names.size(), drawn.size()) << c.name << ": a question twice in one run";
    }
}

}  // namespace
}  // namespace game
