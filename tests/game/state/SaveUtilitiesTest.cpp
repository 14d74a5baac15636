/*
 * Checks how a save value becomes JSON text and how that text is turned into its encrypted form
 * and back. The table test compares exact bytes, while the later ones cover a null value, the
 * quote escapes and the Base64 form of the UTF-16 text. Failure reaches the tests as an empty
 * optional, so a comparison reads it through value_or and shows a mismatch instead of reading an
 * absent value.
 */
#include "game/state/SaveUtilities.h"

#include <limits>

#include <gtest/gtest.h>

namespace game {
namespace {

struct WriterCase {
    const char* name;
    SaveValue value;
    const char* expected;
};

TEST(ConvertToJsonString, WritesEachKindCompactlyAndInOrder) {
    // The malformed UTF-8 rows expect one U+FFFD (EF BF BD) for each bad byte: C0 AF gives two, ED
    // A0 80 gives three and the cut-off E2 82 gives two.
    const WriterCase cases[] = {
        {"record example",
         SaveDictionary{{"is_first_enter", true}, {"coins", 100}, {"user_name", "default"}},
         R"({"is_first_enter":true,"coins":100,"user_name":"default"})"},
        {"insertion order, not sorted", SaveDictionary{{"zeta", 1}, {"alpha", 2}}, R"({"zeta":1,"alpha":2})"},
        {"empty dictionary", SaveDictionary{}, "{}"},
        {"numbers", SaveList{std::int32_t{-1}, std::numeric_limits<std::int64_t>::max(), 0.5f},
         "[-1,9223372036854775807,0.5]"},
        {"non-finite single", SaveValue(std::numeric_limits<float>::quiet_NaN()), "0"},
        {"string escapes", SaveValue(std::string("a\"b\\c\nd\x01")), R"("a\"b\\c\nd\u0001")"},
        {"utf-8 kept", SaveValue(std::string("שלום Ñ 😀")), "\"שלום Ñ 😀\""},
        {"malformed utf-8 replaced", SaveValue(std::string("a\xFF" "b\xC0\xAF" "c\xED\xA0\x80" "d\xE2\x82")),
         "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "d\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"malformed utf-8 in an embedded text", SaveValue(nlohmann::ordered_json(std::string("x\xFE"))),
         "\"x\xEF\xBF\xBD\""},
        {"empty tile character", SaveValue(u'\0'), R"("\u0000")"},
        {"character", SaveValue(u'\u05D0'), "\"א\""},
        {"embedded json text", SaveValue(nlohmann::ordered_json(R"([{"a":"x\"y"}])")),
         R"("[{\"a\":\"x\\\"y\"}]")"},
        {"escaped string content", SaveValue(EscapedJsonString{R"([{\"a\":1}])"}), R"("[{\"a\":1}]")"},
        {"nested", SaveList{SaveDictionary{{"k", SaveList{false}}}}, R"([{"k":[false]}])"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utilities::ConvertToJsonString(c.value, false).value_or("<failed>"), c.expected) << c.name;
    }
}

TEST(ConvertToJsonString, NullFailsAndNamesTheKey) {
    std::string error;
    const SaveDictionary data{{"coins", 1}, {"user_name", nullptr}};
    EXPECT_FALSE(Utilities::ConvertToJsonString(data, false, &error));
    // The error text must hold the key of the null value, so that a failed save can be traced to
    // its entry.
    EXPECT_NE(error.find("user_name"), std::string::npos) << error;
}

TEST(ConvertToJsonString, QuoteEscapesMakeTheTextEmbeddable) {
    const SaveDictionary data{{"name", "say \"hi\" \\ there"}, {"n", 3}};
    const auto plain = Utilities::ConvertToJsonString(data, false);
    const auto escaped = Utilities::ConvertToJsonString(data, true);
    ASSERT_TRUE(plain && escaped);
    // The nine characters are the brace, a backslash, a quote, the four letters of the key, a
    // backslash and a quote.
    EXPECT_EQ(escaped->substr(0, 9), R"({\"name\")");
    // Placed inside a JSON string, it must read back as the plain text.
    const auto outer = nlohmann::json::parse("\"" + *escaped + "\"", nullptr, false);
    // The parse runs with exceptions off, so bad escaping gives a discarded value, which is not a
    // string and stops the test here.
    ASSERT_TRUE(outer.is_string());
    EXPECT_EQ(outer.get<std::string>(), *plain);
    EXPECT_EQ(nlohmann::json::parse(*plain)["name"], "say \"hi\" \\ there");
}

TEST(EncryptData, IsBase64OfUtf16LittleEndian) {
    // "A" is U+0041, so its bytes are 41 00 and their Base64 is QQA=, with one pad character for
    // the missing third byte.
    EXPECT_EQ(Utilities::EncryptData("A"), "QQA=");
    EXPECT_EQ(Utilities::EncryptData("{}"), "ewB9AA==");
    EXPECT_EQ(Utilities::EncryptData("é"), "6QA=");
    EXPECT_EQ(Utilities::EncryptData(""), "");
}

TEST(EncryptData, RoundTripsEveryScript) {
    // The lengths matter too: "ab" makes four bytes and two pad characters, "abc" six bytes and
    // none. The text with a nul gives its length of 10, or it would end after three characters.
    const std::string texts[] = {R"({"user_name":"default","coins":100})", "אבג״׳ АБВ あア ÁÇ", "😀 outside the BMP",
                                 std::string("nul\0inside", 10), "ab", "abc"};
    for (const auto& text : texts) {
        const std::string encrypted = Utilities::EncryptData(text);
        EXPECT_EQ(encrypted.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(Utilities::DecryptData(encrypted).value_or("<failed>"), text);
    }
}

TEST(DecryptData, RejectsWhatIsNotTheEncryptedForm) {
    // In order: characters outside the alphabet, a length that is no multiple of four, one byte
    // (half a UTF-16 unit), data after a pad, too many pads, foreign characters again, and padding
    // in the middle.
    const char* inputs[] = {R"({"coins":100})", "QQA", "QQ==", "QQ=A", "Q===", "!!!!", "QQA=QQA="};
    for (const char* input : inputs) EXPECT_FALSE(Utilities::DecryptData(input)) << input;
}

}  // namespace
}  // namespace game
