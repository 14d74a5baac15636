/*
 * Pins down how lists of records turn into JSON text and back: field order, nulls, escaping,
 * accepted number forms and refused input. ToJsonText writes and FromJsonText reads; on failure
 * the reader returns false, fills the error text and leaves the caller's list unchanged. Where
 * FullDataBase supplies the data, its fields differ from the defaults, so a lost field shows up
 * when the lists are compared.
 */
#include "game/state/ModelJson.h"

#include <limits>

#include <gtest/gtest.h>

#include "game/state/SaveUtilities.h"

#include "tests/game/state/ModelSamples.h"

namespace game {
namespace {

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failed read
// the caller still gets a list, possibly empty, so tests that index into it check the size first.
std::vector<LevelsDataBase> ReadBack(const std::string& text) {
    std::vector<LevelsDataBase> list;
    std::string error;
    EXPECT_TRUE(FromJsonText(text, list, error)) << error;
    return list;
}

TEST(ModelJson, RoundTripKeepsEveryFieldKindAndOrder) {
    // The second element is all defaults, so filled and null optionals, and filled and empty
    // lists, go through the same trip.
    const std::vector<LevelsDataBase> original = {testing::FullDataBase(), LevelsDataBase{}};
    const std::string text = ToJsonText(original);
    EXPECT_EQ(ReadBack(text), original);
    // A second pass writes the same text: nothing drifts between saves.
    EXPECT_EQ(ToJsonText(ReadBack(text)), text);
}

TEST(ModelJson, EmbeddedTextIsThePlainTextEscapedForAString) {
    // Values that need escaping once or twice, clean UTF-8, a broken byte and a lone surrogate.
    QuestionProgress awkward;
    // These characters are escaped once in the plain text, and the backslashes this adds are
    // escaped again when that text is embedded in a string.
    awkward.imageName = "quote \" slash \\ line \n bell \x07";
    awkward.nation = "España";
    // The byte FF cannot occur in UTF-8, so it is not kept as it is: it reads back as EF BF BD,
    // the UTF-8 form of the replacement character U+FFFD.
    awkward.position = "broken \xFF byte";
    // D800 is half of a surrogate pair and has no UTF-8 form of its own, so it also becomes
    // U+FFFD, while the other three units survive.
    awkward.word = std::vector<char16_t>{u'\n', u'\x7F', static_cast<char16_t>(0xD800), u'\u00F1'};
    LevelsDataBase dataBase = testing::FullDataBase();
    dataBase.levelProgresses[0].levels.push_back(awkward);
    const std::vector<LevelsDataBase> list = {dataBase};
    std::string escaped;
    // Builds the expected text in two steps, by escaping the finished plain text;
    // ToEmbeddedJsonText must give the same bytes.
    Utilities::AppendJsonEscaped(escaped, ToJsonText(list));
    EXPECT_EQ(ToEmbeddedJsonText(list), escaped);

    const auto back = ReadBack(ToJsonText(list));
    ASSERT_EQ(back.size(), 1u);
    const QuestionProgress& read = back[0].levelProgresses[0].levels.back();
    EXPECT_EQ(read.imageName, awkward.imageName);
    EXPECT_EQ(read.nation, awkward.nation);
    EXPECT_EQ(read.position, "broken \xEF\xBF\xBD byte");
    EXPECT_EQ(read.word, (std::vector<char16_t>{u'\n', u'\x7F', u'\uFFFD', u'\u00F1'}));
}

TEST(ModelJson, WritesFieldsInDeclarationOrderWithNullsAndEmptyTiles) {
    QuestionProgress question;
    question.answer = "AB";
    question.word = std::vector<char16_t>{u'A', 0};
    // Colours are written as their enum numbers: green gives 2 and white gives 0, hence [2,0] in
    // the text.
    question.wordColorState = std::vector<ColorLetterState>{ColorLetterState::green, ColorLetterState::white};
    LevelProgress level;
    level.levels = {question};
    LevelsDataBase dataBase;
    dataBase.levelProgresses = {level};
    // The adjacent raw literals join into one string without line breaks, so the whole text is
    // compared, key order included. lifeNum appears as 5 although nothing here sets it, because
    // that is its default.
    EXPECT_EQ(ToJsonText({dataBase}),
              R"([{"levelProgresses":[{"imageName":"","titleLang":null,"categoryId":0,"isSpecialLevel":false,)"
              R"("isVip":false,"levelNum":0,"order":0,"topicId":0,"doneCount":0,"starAmount":0,"coinAmount":0,)"
              R"("levelState":0,"levels":[{"imageName":"","nation":"","position":"","categoryId":0,"isDone":false,)"
              R"("timeNextLifeURL":0,"timeNextLifeLocal":0,"answer":"AB","keyboardLang":"","lifeNum":5,"id":0,)"
              R"("topicId":0,"word":["A","\u0000"],"wordColorState":[2,0],"letters":null,"lettersColorState":null,)"
              R"("hasFullLogo":false,"rows":0,"extraFrames":0,"frameShow":0}],"id":0,"minVersion":""}],)"
              R"("dataBase":0,"version":0,"stars":0,"questionSolved":0,"allTimeStars":0,"weekStars":0,)"
              R"("monthStars":0,"championObject":null,"championQuestionSolvedDay":0,)"
              R"("championObjectQuestionList":null}])");
    const auto back = ReadBack(ToJsonText({dataBase}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].levelProgresses[0].levels[0].word, (std::vector<char16_t>{u'A', 0}));
    EXPECT_FALSE(back[0].championObject.has_value());
    EXPECT_FALSE(back[0].levelProgresses[0].levels[0].letters.has_value());
}

TEST(ModelJson, MissingOrNullKeysKeepConstructorDefaults) {
    // Null and absent count alike: isDone is null and lifeNum is absent, and they keep their
    // defaults, false and 5. The unknown key is skipped together with its object.
    const auto list = ReadBack(
        R"([{"stars":4,"levelProgresses":[{"levelNum":2,"titleLang":null,"levels":[{"answer":"X","isDone":null}]}],)"
        R"("some_future_key":{"a":1}}])");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].stars, 4);
    const auto& question = list[0].levelProgresses[0].levels[0];
    EXPECT_EQ(question.answer, "X");
    EXPECT_EQ(question.lifeNum, 5);
    EXPECT_FALSE(question.isDone);
    EXPECT_FALSE(question.word.has_value());
    EXPECT_EQ(list[0].levelProgresses[0].levelNum, 2);
    EXPECT_FALSE(list[0].levelProgresses[0].titleLang.has_value());
}

TEST(ModelJson, KeysInAnyOrderOrEscapedFindTheirFields) {
    const auto list = ReadBack(R"([{"version":2,"st\u0061rs":4,"dataBase":1,"levelProgresses":[{"levelNum":3}]}])");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].version, 2);
    EXPECT_EQ(list[0].stars, 4);
    EXPECT_EQ(list[0].dataBase, 1);
    ASSERT_EQ(list[0].levelProgresses.size(), 1u);
    EXPECT_EQ(list[0].levelProgresses[0].levelNum, 3);
}

// Older or hand-edited files hold integers as decimals or strings.
TEST(ModelJson, IntegersInOtherFormsAreRead) {
    // Other spellings of whole numbers are accepted: 4.0 gives 4, 1e1 gives 10 and the string "12"
    // gives 12. The last number, 2147483647, is the largest signed 32-bit integer and must still
    // fit.
    const auto list = ReadBack(R"([{"dataBase":4.0,"version":1e1,"stars":"12","weekStars":-3,"monthStars":2147483647}])");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].dataBase, 4);
    EXPECT_EQ(list[0].version, 10);
    EXPECT_EQ(list[0].stars, 12);
    EXPECT_EQ(list[0].weekStars, -3);
    EXPECT_EQ(list[0].monthStars, 2147483647);
}

TEST(ModelJson, ValueThatCannotBeConvertedFailsTheListAndLeavesItAlone) {
    // The first group is valid JSON with values that do not fit their fields. 3000000000 is above
    // the signed 32-bit range, and 18446744073709551615 would turn into -1 if it were simply cut
    // to 32 bits. A fraction is refused, not rounded, and a tile may hold only one character, so
    // "AB" fails.
    const char* inputs[] = {
        R"([{"levelProgresses":[{"levels":[{"lifeNum":"many"}]}]}])",
        R"([{"stars":3000000000}])",
        R"([{"stars":18446744073709551615}])",
        R"([{"stars":1.5}])",
        R"([{"levelProgresses":[{"levels":[{"word":["AB"]}]}]}])",
        R"([{"levelProgresses":[{"isVip":7}]}])",
        R"([{"levelProgresses":{"not":"a list"}}])",
        R"({"not":"a list"})",
        R"([{"levelProgresses":[{"titleLang":{"en":5}}]}])",
        // Broken text: the reader fills records as it goes, so none of it may reach the list.
        R"([{"stars":4},{"stars":)",
        R"([{"stars":4}] [])",
        R"([{"stars":4,}])",
        R"([{"levelProgresses":[{"levels":[{"word":["A",]}]}]}])",
        "",
    };
    for (const char* input : inputs) {
        // Starts filled, so a reader that cleared or partly overwrote the list before failing
        // would be caught by the last comparison.
        std::vector<LevelsDataBase> list = {testing::FullDataBase()};
        std::string error;
        EXPECT_FALSE(FromJsonText(input, list, error)) << input;
        EXPECT_FALSE(error.empty()) << input;
        EXPECT_EQ(list, std::vector<LevelsDataBase>{testing::FullDataBase()}) << input;
    }
}

// The reader fills records while it walks the text, so every damaged form of a
// good text must end in a clean failure (or a valid reading), never a crash,
// and a failure must leave the list as it was.
TEST(ModelJson, DamagedTextNeverCrashesAndFailsCleanly) {
    const std::string good = ToJsonText({testing::FullDataBase()});
    const std::vector<LevelsDataBase> before = {LevelsDataBase{}};
    // Returns whether the text was read, so the caller decides if success is allowed: a cut-off
    // text must fail, while a letter replaced inside a name can still leave valid JSON.
    const auto check = [&](const std::string& damaged) {
        std::vector<LevelsDataBase> list = before;
        std::string error;
        const bool read = FromJsonText(damaged, list, error);
        if (!read) {
            EXPECT_FALSE(error.empty()) << damaged;
            EXPECT_EQ(list, before) << damaged;
        }
        return read;
    };
    // A cut-off text is never a shorter profile.
    for (std::size_t size = 0; size < good.size(); ++size) EXPECT_FALSE(check(good.substr(0, size))) << size;
    // Characters that matter to JSON structure, escapes or numbers, so a misplaced one disturbs
    // the reader more than a plain letter would.
    const std::string replacements = "\"{}[],:\\x0-";
    // The position picks the replacement: offset 3 gets [ and offset 12 gets {, since 12 % 11 is
    // 1. As 3 and 11 share no factor, the steps go through the whole set before repeating.
    for (std::size_t at = 0; at < good.size(); at += 3) {
        std::string damaged = good;
        damaged[at] = replacements[at % replacements.size()];
        check(damaged);
    }
}

TEST(ModelJson, NotificationListsRoundTrip) {
    RetentionNotificationObject retention;
    retention.notificationName = "Day7";
    retention.isRepeat = true;
    const std::vector<RetentionNotificationObject> retentions = {retention};
    std::vector<RetentionNotificationObject> retentionsBack;
    std::string error;
    ASSERT_TRUE(FromJsonText(ToJsonText(retentions), retentionsBack, error)) << error;
    EXPECT_EQ(retentionsBack, retentions);
    // Never set above, so this is the default. It must come back exactly; going through a double
    // would round it up by one.
    EXPECT_EQ(retentionsBack[0].timeToTake, std::numeric_limits<std::int64_t>::max());

    // The empty braces add a record of defaults beside the filled one.
    const std::vector<HeartNotificationObject> hearts = {{7, 3, 1700000000, true}, {}};
    std::vector<HeartNotificationObject> heartsBack;
    ASSERT_TRUE(FromJsonText(ToJsonText(hearts), heartsBack, error)) << error;
    EXPECT_EQ(heartsBack, hearts);

    const std::vector<OurGamesObject> games = {{"com.example.game", true}};
    std::vector<OurGamesObject> gamesBack;
    ASSERT_TRUE(FromJsonText(ToJsonText(games), gamesBack, error)) << error;
    EXPECT_EQ(gamesBack, games);
}

}  // namespace
}  // namespace game
