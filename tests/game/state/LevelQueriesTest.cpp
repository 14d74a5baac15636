/*
 * Checks the functions that search level data held in memory: finding a database by number,
 * counting solved questions, asking about a full logo by picture name, picking the next level to
 * unlock and building a level's title. Duplicates, an empty list and absent translations are mixed
 * in, since they decide which result comes back.
 */
#include "game/state/LevelQueries.h"

#include <gtest/gtest.h>

namespace game {
namespace {

QuestionProgress Question(const char* image, bool done, bool fullLogo) {
    QuestionProgress q;
    q.imageName = image;
    q.isDone = done;
    q.hasFullLogo = fullLogo;
    return q;
}

TEST(LevelQueries, LooksUpDatabasesLevelsAndCovers) {
    LevelsDataBase other;
    other.dataBase = 7;
    LevelsDataBase worldwide;
    worldwide.dataBase = 1;
    worldwide.stars = 1;
    // Same database number but another star count, so the stars tell which of the two entries the
    // search returned.
    LevelsDataBase duplicate = worldwide;
    duplicate.stars = 2;
    std::vector<LevelsDataBase> dataBases = {other, worldwide, duplicate};
    ASSERT_NE(FindDataBase(dataBases, 1), nullptr);
    EXPECT_EQ(FindDataBase(dataBases, 1)->stars, 1) << "the first match wins";
    EXPECT_EQ(FindDataBase(dataBases, 2), nullptr);

    LevelProgress level;
    // Three of the four are done. The two questions named a differ in hasFullLogo, so the count
    // takes in both while the lookup by name stops at the first.
    level.levels = {Question("a", true, false), Question("b", false, false), Question("a", true, true),
                    Question("c", true, true)};
    EXPECT_EQ(CountSolvedQuestions(level), 3);
    EXPECT_FALSE(CheckIfFinishLevelByImageNameHasFullLogo("a", level)) << "only the first question named a counts";
    EXPECT_TRUE(CheckIfFinishLevelByImageNameHasFullLogo("c", level));
    EXPECT_FALSE(CheckIfFinishLevelByImageNameHasFullLogo("zzz", level));

    LevelsDataBase levels;
    EXPECT_EQ(NextLevelToUnlock(levels), nullptr);
    // Index 0 keeps its default state and is passed over. Of the two locked levels the earlier one
    // must come back, as a pointer into this vector and not to a copy.
    levels.levelProgresses.resize(3);
    levels.levelProgresses[1].levelState = static_cast<std::int32_t>(LevelState::locked);
    levels.levelProgresses[2].levelState = static_cast<std::int32_t>(LevelState::locked);
    EXPECT_EQ(NextLevelToUnlock(levels), &levels.levelProgresses[1]);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(LevelQueries, LevelTitle) {
    LevelProgress vip;
    vip.isVip = true;
    vip.levelNum = 4;
    vip.titleLang = std::map<std::string, std::string>{{"en", "Legends"}, {"he", "אגדות"}};
    LevelProgress vipWithoutEnglish = vip;
    vipWithoutEnglish.titleLang = std::map<std::string, std::string>{{"he", "אגדות"}};
    LevelProgress vipWithoutTitles = vip;
    vipWithoutTitles.titleLang.reset();
    // Still carries both titles, so its row shows that they are used for vip levels only.
    LevelProgress plain = vip;
    plain.isVip = false;
    struct Case {
        const char* name;
        // A reference, so the levels above must outlive the table.
        const LevelProgress& level;
        const char* language;
        const char* expected;
    };
    const Case cases[] = {
        {"own language", vip, "he", "אגדות"},
        {"falls back to en", vip, "fr", "Legends"},
        {"no en either", vipWithoutEnglish, "fr", "Level 4"},
        {"vip without titles", vipWithoutTitles, "he", "Level 4"},
        {"not vip", plain, "he", "Level 4"},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelTitle(c.level, c.language, "Level"), c.expected) << c.name;
}

}  // namespace
}  // namespace game
