/*
 * Checks a JSON reader that refuses text nested deeper than 32 levels. NestsDeeperThan counts
 * brackets in the raw text, and Parse returns a document or an empty result, logging the reason
 * under the name it was given.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/state/OutsideJson.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

// Nested(2) gives [[]], so the text is valid JSON with exactly the asked number of levels.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(OutsideJson, DepthCountsOnlyBracketsOutsideStrings) {
    struct Case {
        std::string text;
        int depth;
        bool deeper;
    };
    // The text with keys a, b and c opens object, object, list, object, list: five levels, so
    // deeper than 4 but not than 5. An escaped quote does not end its string, so brackets after it
    // are not counted.
    const Case cases[] = {
        {Nested(32), 32, false},
        {Nested(33), 32, true},
        {R"({"a":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", 2, false},
        {R"({"a":"\"[[[[[[[["})", 1, false},
        {R"({"a":{"b":[1,{"c":[]}]}})", 4, true},
        {R"({"a":{"b":[1,{"c":[]}]}})", 5, false},
        {"[[[[", 3, true},  // truncated deep text is still deep
    };
    for (const auto& c : cases) EXPECT_EQ(OutsideJson::NestsDeeperThan(c.text, c.depth), c.deeper) << c.text;
}

TEST(OutsideJson, ReadsDocumentsAndRefusesWhatIsBrokenOrTooDeep) {
    engine::testing::LogCapture log;
    const auto document = OutsideJson::Parse(R"({"levels":[{"id":1,"title_lang":{"he":"שלום"}}],"n":-3,"x":1.5})", "doc");
    ASSERT_TRUE(document);
    EXPECT_EQ((*document)["levels"][0]["title_lang"]["he"], "שלום");
    EXPECT_EQ((*document)["n"], -3);
    EXPECT_EQ((*document)["x"], 1.5);
    EXPECT_FALSE(OutsideJson::Parse(Nested(100000), "deep"));
    EXPECT_TRUE(log.Contains("deep nests deeper than 32 levels"));
    // The object adds one level to the 40 lists.
    EXPECT_FALSE(OutsideJson::Parse("{\"a\":" + Nested(40) + "}", "inner"));
    // The closing brace is absent, which leaves the 7 bytes quoted in the message.
    EXPECT_FALSE(OutsideJson::Parse(R"({"a": 1)", "cut"));
    EXPECT_TRUE(log.Contains("cut is not valid JSON (7 bytes)"));
    EXPECT_FALSE(OutsideJson::Parse("", "empty"));
    EXPECT_TRUE(OutsideJson::Parse(Nested(32), "at the limit"));
}

}  // namespace
}  // namespace game
