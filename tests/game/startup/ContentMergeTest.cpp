/*
 * Checks how a JSON content document is turned into a LevelsDataBase or merged into a saved one.
 * Small builders write levels and questions as JSON, the tests hand them to ContentMerge with
 * fixed rules, and lookups by id read the result back. FirstFill builds the database, UpdateMerge
 * applies a newer document to one that holds a player's progress, and SetStarThresholds is also
 * tried on bare levels. Positions in the document matter, because tests edit entries and expect
 * log lines by index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/startup/ContentMerge.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using nlohmann::json;

// The version is what a level's minVersion is measured against, and the function turns an answer
// into the letters of its board: "NEW-NAME X" becomes the eight letters NEWNAMEX.
const ContentRules kRules{"1.0.0", [](std::string_view answer) {
                              // The word engine drops blanks and hyphens; enough to see it was used.
                              std::vector<char16_t> word;
                              for (char c : answer)
                                  if (c != ' ' && c != '-') word.push_back(static_cast<char16_t>(c));
                              return word;
                          }};

// One number serves as both id and levelNum, which keeps the expectations short. With a null
// minVersion the key is left out, so the level carries no version limit.
json Level(int id, int order, bool vip = false, const char* minVersion = nullptr) {
    json level = {{"id", id},         {"levelNum", id},  {"topicId", 1},   {"order", order},
                  {"categoryId", 1},  {"image", "level_" + std::to_string(id) + ".png"},
                  {"isVIP", vip},     {"isSpecialLevel", false}};
    if (minVersion) level["minVersion"] = minVersion;
    return level;
}

// An empty answer is replaced by a text made from the id, such as "ANSWER 101", so different ids
// get different answers unless a test sets one.
json Question(int levelNum, int id, std::string answer = "") {
    if (answer.empty()) answer = "ANSWER " + std::to_string(id);
    return {{"levelNum", levelNum}, {"topicId", 1},     {"id", id},
            {"answerTxt", answer},  {"image", "q_" + std::to_string(id) + ".png"}};
}

// Levels with `questionsEach` questions each, ids 100 × level + n.
json Document(const std::vector<json>& levels, int questionsEach) {
    json document = {{"levels", levels}, {"questions_list", json::array()}};
    // Questions are appended level by level, and tests rely on it: with three each, indexes 0 to 2
    // belong to the first level and 3 to 5 to the second.
    for (const json& level : levels)
        for (int n = 1; n <= questionsEach; ++n)
            document["questions_list"].push_back(Question(level["levelNum"], level["id"].get<int>() * 100 + n));
    return document;
}

// Keeps the stored order, so comparing the result checks the sorting as well as which levels
// exist.
std::vector<int> Ids(const LevelsDataBase& data) {
    std::vector<int> ids;
    for (const auto& level : data.levelProgresses) ids.push_back(level.id);
    return ids;
}

// The inner vector named levels holds the questions of one level. The result points into data and
// is null when the id is nowhere; if two levels hold the id, the first one wins.
const QuestionProgress* FindQuestion(const LevelsDataBase& data, int id) {
    for (const auto& level : data.levelProgresses)
        for (const auto& question : level.levels)
            if (question.id == id) return &question;
    return nullptr;
}

// Reports a missing question as a non-fatal failure and returns a default one, so the checks go on
// without following a null pointer. The default is static because the reference outlives the call.
const QuestionProgress& QuestionById(const LevelsDataBase& data, int id) {
    static const QuestionProgress missing;
    if (const QuestionProgress* question = FindQuestion(data, id)) return *question;
    ADD_FAILURE() << "no question " << id;
    return missing;
}

// A threshold is the number of questions in the earlier levels times a factor, cut to a whole
// number. The table fits a factor of 0.6 at the second level that grows by 0.02 per level up to
// 0.8: the fourth level gives 0.64 × 30 = 19.2, stored as 19.
TEST(ContentMerge, StarThresholdsGrowWithTheFactorInSinglePrecisionAndSkipVipLevels) {
    std::vector<LevelProgress> levels(15);
    for (auto& level : levels) level.levels.resize(10);
    ContentMerge::SetStarThresholds(levels);
    // Exact arithmetic would give 6, 34, 42, 78 and 88 where the table has 5, 33, 41, 77 and 87.
    // The product ends just below the whole number there and the cut takes a star away, so
    // rounding or building the factor differently could shift these.
    const int expected[] = {0, 5, 12, 19, 26, 33, 41, 50, 59, 68, 77, 87, 96, 104, 112};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].starAmount, expected[i]) << "level " << i;
        EXPECT_EQ(levels[i].coinAmount, static_cast<int>(i + 1) * 50) << "level " << i;
    }

    std::vector<LevelProgress> withVip(3);
    for (auto& level : withVip) level.levels.resize(10);
    withVip[1].isVip = true;
    // These odd values would be overwritten if the VIP level were given amounts of its own.
    withVip[1].starAmount = 77;
    withVip[1].coinAmount = 88;
    ContentMerge::SetStarThresholds(withVip);
    EXPECT_EQ(withVip[1].starAmount, 77);
    EXPECT_EQ(withVip[1].coinAmount, 88);
    // Ten earlier questions at 0.6 give 5; with the VIP level counted it would be 0.62 × 20, so
    // 12. The coins skip it too: the third level is paid as the second, 2 × 50.
    EXPECT_EQ(withVip[2].starAmount, 5);  // the VIP level's questions do not count
    EXPECT_EQ(withVip[2].coinAmount, 100);
}

TEST(ContentMerge, FirstFillFollowsTheDocumentOrderForThresholdsThenSortsAndOpensTheFirst) {
    LevelsDataBase data;
    // C, A, B with orders 3, 1, 2.
    ASSERT_TRUE(ContentMerge::FirstFill(data, Document({Level(3, 3), Level(1, 1), Level(2, 2)}, 10), 7, kRules));
    EXPECT_EQ(Ids(data), (std::vector<int>{1, 2, 3}));
    // In document order the levels are 3, 1, 2, and they get 0, 5 and 12 stars. Sorting afterwards
    // moves each level with its amounts, so the last one ends up with 0 stars and the 50 coins of
    // a first level.
    EXPECT_EQ(data.levelProgresses[0].starAmount, 5);  // A was second in the document
    EXPECT_EQ(data.levelProgresses[1].starAmount, 12);
    EXPECT_EQ(data.levelProgresses[2].starAmount, 0);
    EXPECT_EQ(data.levelProgresses[2].coinAmount, 50);
    // The level opened is the first after sorting, not level 3, which comes first in the document.
    EXPECT_EQ(data.levelProgresses[0].levelState, static_cast<int>(LevelState::progress));
    EXPECT_EQ(data.levelProgresses[1].levelState, static_cast<int>(LevelState::locked));
    EXPECT_EQ(data.version, 7);
    EXPECT_EQ(QuestionById(data, 101).keyboardLang, "en");
    EXPECT_EQ(QuestionById(data, 101).lifeNum, QuestionProgress{}.lifeNum);
}

TEST(ContentMerge, FirstFillSkipsWhatTheAppCannotShowAndWhatIsBroken) {
    // Level 2 asks for more than the 1.0.0 of the rules and level 3 has a version that cannot be
    // read, so both are left out. Four levels with two questions each fill indexes 0 to 7; the
    // questions pushed below take 8 to 11.
    json document = Document({Level(1, 1), Level(2, 2, false, "9.0.0"), Level(3, 3, false, "not a version"),
                              Level(4, 4)},
                             2);
    document["questions_list"].push_back(Question(42, 4201));                  // no such level
    document["questions_list"].push_back({{"levelNum", 1}, {"topicId", 1}});    // no id, answer, image
    document["questions_list"].push_back(json::array());                        // not a map
    // Only rows is wrong in this question, yet the whole question is dropped rather than stored
    // without that field.
    json badType = Question(1, 199);
    badType["rows"] = "two";
    document["questions_list"].push_back(badType);
    json noOrder = Level(5, 5);
    noOrder.erase("order");
    document["levels"].push_back(noOrder);

    // The capture has to exist before FirstFill runs, since the expected lines are logged during
    // that call.
    engine::testing::LogCapture log;
    LevelsDataBase data;
    // Broken entries are skipped one by one and do not make the whole fill fail.
    ASSERT_TRUE(ContentMerge::FirstFill(data, document, 1, kRules));
    EXPECT_EQ(Ids(data), (std::vector<int>{1, 4}));
    EXPECT_EQ(FindQuestion(data, 199), nullptr);
    EXPECT_TRUE(log.Contains("levels[4]: the required field 'order' is missing"));
    EXPECT_TRUE(log.Contains("questions_list[11]: 'rows' is not a 32-bit integer"));
    EXPECT_TRUE(log.Contains("questions_list[10]: a question is not a map"));
}

TEST(ContentMerge, ADocumentWithoutItsArraysChangesNothing) {
    LevelsDataBase saved;
    ASSERT_TRUE(ContentMerge::FirstFill(saved, Document({Level(1, 1)}, 3), 1, kRules));
    const LevelsDataBase before = saved;
    // None of these has both levels and questions_list as arrays: a null, a bare array, a document
    // with one key missing, and one with a number for levels.
    for (const json& bad : {json(), json::array(), json{{"levels", json::array()}},
                            json{{"levels", 3}, {"questions_list", json::array()}}}) {
        EXPECT_FALSE(ContentMerge::UpdateMerge(saved, bad, 2, kRules)) << bad.dump();
        EXPECT_FALSE(ContentMerge::FirstFill(saved, bad, 2, kRules)) << bad.dump();
        EXPECT_EQ(saved, before) << bad.dump();
    }
}

// A saved database of two levels with three questions each; question 101 solved with its board,
// 102 half played, level 2 done.
LevelsDataBase SavedProgress() {
    LevelsDataBase data;
    // EXPECT_TRUE is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(ContentMerge::FirstFill(data, Document({Level(1, 1), Level(2, 2)}, 3), 1, kRules));
    QuestionProgress& solved = data.levelProgresses[0].levels[0];
    solved.isDone = true;
    solved.word = std::vector<char16_t>{u'A'};
    // The hearts differ, 3 here and 2 for the started question, so a merge that resets or swaps
    // them is noticed.
    solved.lifeNum = 3;
    QuestionProgress& started = data.levelProgresses[0].levels[1];
    started.word = std::vector<char16_t>{u'X', 0};
    started.wordColorState = std::vector<ColorLetterState>{ColorLetterState::yellow, ColorLetterState::white};
    started.letters = std::vector<char16_t>{u'X', u'Y'};
    started.lettersColorState = std::vector<ColorLetterState>{ColorLetterState::white, ColorLetterState::white};
    started.lifeNum = 2;
    for (auto& question : data.levelProgresses[1].levels) question.isDone = true;
    data.levelProgresses[1].levelState = static_cast<int>(LevelState::done);
    data.stars = 4;
    return data;
}

// Each case takes fresh saved data and the document it was filled from, changes that document,
// merges it as version 2 and checks what became of the progress. No case builds on another.
TEST(ContentMerge, UpdateMergeKeepsProgressAndAppliesEachKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        std::function<void(const LevelsDataBase&)> check;
    };
    const auto green = [](std::size_t n) { return std::vector<ColorLetterState>(n, ColorLetterState::green); };
    const std::vector<Case> cases = {
        {"a new question in a completed level reopens it with a full heart pool",
         [](json& d) { d["questions_list"].push_back(Question(2, 204)); },
         [](const LevelsDataBase& data) {
             EXPECT_EQ(QuestionById(data, 204).lifeNum, QuestionProgress::kMaxLives);
             // SavedProgress left this level done; one unsolved question is enough to take it back
             // to progress.
             EXPECT_EQ(data.levelProgresses[1].levelState, static_cast<int>(LevelState::progress));
             EXPECT_EQ(data.levelProgresses[1].levels.size(), 4u);
         }},
        {"a removed question stays with its progress",
         [](json& d) { d["questions_list"].erase(0); },
         [](const LevelsDataBase& data) {
             // Entry 0 was question 101. The merge does not delete what the document no longer
             // names.
             EXPECT_TRUE(QuestionById(data, 101).isDone);
             EXPECT_EQ(QuestionById(data, 101).lifeNum, 3);
         }},
        {"a changed answer on a solved question shows the new answer all green",
         [](json& d) { d["questions_list"][0]["answerTxt"] = "NEW-NAME X"; },
         [&](const LevelsDataBase& data) {
             const QuestionProgress& q = QuestionById(data, 101);
             EXPECT_TRUE(q.isDone);
             EXPECT_EQ(q.answer, "NEW-NAME X");
             // The board is rebuilt rather than emptied: word and letters both hold the eight
             // letters that the rules' function makes of the new answer.
             EXPECT_EQ(q.word, (std::vector<char16_t>{u'N', u'E', u'W', u'N', u'A', u'M', u'E', u'X'}));
             EXPECT_EQ(q.letters, q.word);
             EXPECT_EQ(q.wordColorState, green(8));
             EXPECT_EQ(q.lettersColorState, green(8));
             EXPECT_EQ(q.lifeNum, 3);
         }},
        {"a changed answer on an open question clears its board and takes the new keyboard",
         [](json& d) {
             d["questions_list"][1]["answerTxt"] = "OTHER";
             d["questions_list"][1]["keyboard"] = "pt";
         },
         [](const LevelsDataBase& data) {
             const QuestionProgress& q = QuestionById(data, 102);
             // The four parts of the board must go together, since one left over would belong to
             // the old answer.
             EXPECT_FALSE(q.word || q.wordColorState || q.letters || q.lettersColorState);
             EXPECT_EQ(q.keyboardLang, "pt");
             EXPECT_EQ(q.lifeNum, 2);
         }},
        {"an unchanged answer keeps the board; content fields are refreshed, absent ones reset",
         [](json& d) {
             d["questions_list"][1]["nation"] = "Brazil";
             d["questions_list"][1]["image"] = "q_new.png";
         },
         [](const LevelsDataBase& data) {
             const QuestionProgress& q = QuestionById(data, 102);
             // The answer of question 102 is the same as before, so its half-filled board stays
             // although other fields changed.
             EXPECT_TRUE(q.word.has_value());
             EXPECT_EQ(q.nation, "Brazil");
             EXPECT_EQ(q.imageName, "q_new.png");
         }},
        {"a changed order sorts the levels and recomputes the thresholds",
         [](json& d) {
             d["levels"][0]["order"] = 5;
             d["levels"].push_back(Level(3, 3));
             for (int n = 1; n <= 3; ++n) d["questions_list"].push_back(Question(3, 300 + n));
         },
         [](const LevelsDataBase& data) {
             // The orders of levels 1, 2 and 3 are now 5, 2 and 3. Unlike FirstFill, the merge
             // works out thresholds in sorted order: level 3 has three questions before it and
             // level 1 has six. In document order level 1 would get 0.
             EXPECT_EQ(Ids(data), (std::vector<int>{2, 3, 1}));
             EXPECT_EQ(data.levelProgresses[1].starAmount, 1);  // 0.6 × 3
             EXPECT_EQ(data.levelProgresses[2].starAmount, 3);  // 0.62 × 6
             EXPECT_EQ(data.levelProgresses[1].levelState, static_cast<int>(LevelState::locked));
             EXPECT_EQ(data.levelProgresses[2].levelState, static_cast<int>(LevelState::progress));
         }},
        {"a new level above the app's version is not added, nor its questions",
         [](json& d) {
             // 1.0.1 is one step above the 1.0.0 of the rules. The question has no level to go to
             // and is dropped as well.
             d["levels"].push_back(Level(3, 3, false, "1.0.1"));
             d["questions_list"].push_back(Question(3, 301));
         },
         [](const LevelsDataBase& data) {
             EXPECT_EQ(Ids(data), (std::vector<int>{1, 2}));
             EXPECT_EQ(FindQuestion(data, 301), nullptr);
         }},
        {"a question moved to another level is added there and stays where it was",
         [](json& d) { d["questions_list"][0]["levelNum"] = 2; },
         [](const LevelsDataBase& data) {
             // A question is looked up within its level, so 101 under level 2 counts as new there,
             // while the old copy is kept like a removed question.
             EXPECT_EQ(data.levelProgresses[0].levels.size(), 3u);
             EXPECT_EQ(data.levelProgresses[1].levels.size(), 4u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelsDataBase data = SavedProgress();
        json document = Document({Level(1, 1), Level(2, 2)}, 3);
        c.change(document);
        ASSERT_TRUE(ContentMerge::UpdateMerge(data, document, 2, kRules));
        EXPECT_EQ(data.version, 2);
        EXPECT_EQ(data.stars, 4);
        c.check(data);
    }
}

}  // namespace
}  // namespace game
