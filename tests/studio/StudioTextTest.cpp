/*
 * Checks how the studio reads and cleans text: UTF-8 conversion, keyboard symbols, terminal
 * output, reports made from server JSON, and a secret kept in a file. Most cases pass a literal to
 * a static function and compare the whole result, so a changed space or word in a report fails
 * here. Refused input shows as a result that tests false. Only the secret cases touch the disk,
 * through the temporary folder and WriteText shared with the catalogue tests.
 */
#include <gtest/gtest.h>

#include "studio/KeyboardPools.h"
#include "studio/SecretFile.h"
#include "studio/ServerReports.h"
#include "studio/TerminalText.h"
#include "studio/Utf8.h"
#include "tests/studio/TestCatalogue.h"

namespace studio {
namespace {

TEST(Utf8, RefusesMalformedSequences) {
    // In order: a lead byte alone, a three-byte sequence cut short, an overlong slash, the
    // surrogate U+D800, a five-byte form, and a continuation byte with no lead.
    for (const std::string bad : {"\xC3", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80", "A\x80"}) {
        EXPECT_FALSE(Utf8::Decode(bad)) << testing::PrintToString(bad);
    }
    // Covers sequences of one, two and three bytes; the emoji on the next line needs four.
    EXPECT_EQ(Utf8::Decode("PELÉ ЗЕНИТ ナカタ"), std::u32string(U"PELÉ ЗЕНИТ ナカタ"));
    EXPECT_EQ(Utf8::Encode(U"מכבי 😀"), "מכבי 😀");
}

TEST(KeyboardPools, CleansTheSymbolsTheGameRemoves) {
    EXPECT_EQ(KeyboardPools::Clean(U"A'BCDE FGHÉJ"), U"ABCDEFGHÉJ");
    EXPECT_EQ(KeyboardPools::Clean(U"N'GOLO-KANTÉ|J.LEAGUE\"`"), U"NGOLOKANTÉJLEAGUE");
    // Hebrew geresh, gershayim and the double-yod ligature go, as does the space, while the
    // letters stay.
    EXPECT_EQ(KeyboardPools::Clean(U"בית״ר ירושלים׳ײ"), U"ביתרירושלים");
}

TEST(TerminalText, NeutralisesEscapesFromPlayers) {
    // Each control character becomes one question mark, so CR LF gives two. Without its escape
    // byte, "[2J" is ordinary text and stays.
    EXPECT_EQ(TerminalText::Clean("hi\x1b[2J\r\nthere\x7f"), "hi?[2J??there?");
    EXPECT_EQ(TerminalText::Clean("abc\u202Eevil"), "abc?evil");
    EXPECT_EQ(TerminalText::Clean("שלום"), "שלום");
    // A byte that cannot occur in UTF-8 replaces the whole text, not just that byte.
    EXPECT_EQ(TerminalText::Clean("\xff"), "(not UTF-8)");
}

TEST(TerminalText, NoNameCanFakeALineReorderTextOrHideCharacters) {
    // Replacement is one for one: the four invisible characters after "ssi" give four question
    // marks, so a reader can see that something was there.
    const std::pair<const char*, const char*> cases[] = {
        {"Ann\u2028info: published", "Ann?info: published"},  // line separator
        {"Ann\u2029Bob", "Ann?Bob"},                          // paragraph separator
        {"\u200Fxyz\u200E\u061C", "?xyz??"},                  // bidi marks
        {"a\u2066b\u2069c", "a?b?c"},                        // isolates
        {"Me\u200Bssi\u200C\u200D\u2060\uFEFF", "Me?ssi????"}, // zero-width and invisible
        {"محمد صلاح", "محمد صلاح"},                            // right-to-left text itself stays
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(TerminalText::Clean(text), shown) << text;
}

TEST(ServerReports, ListsMessagesOldestFirstWithTheirText) {
    // The input is newest first and the report reverses it. The printed time comes from
    // "received", not from "id": 1766400100 gives 10:41:40, where the id would give 10:40:00.
    const auto text = ServerReports::Messages(R"([
      {"id": "1766400000", "received": 1766400100, "document": {"Language": "fr", "Database": "data_worldwide", "Text": "second"}},
      {"id": "1766300000", "received": 1766300000, "document": {"Language": "he", "Database": "data_worldwide", "Text": "first\u001b]0;x"}}
    ])");
    ASSERT_TRUE(text);
    EXPECT_EQ(
        *text,
        "2 messages\n\n2025-12-21 06:53:20 UTC  id 1766300000  language he  database data_worldwide\n"
        "  first?]0;x\n\n2025-12-22 10:41:40 UTC  id 1766400000  language fr  database data_worldwide\n  second\n");
    EXPECT_FALSE(ServerReports::Messages("{\"id\": 1}"));
    EXPECT_FALSE(ServerReports::Messages("<html>"));
}

TEST(ServerReports, ShowsLeaderboardRowsByTheirPlayersNames) {
    // Metadata is JSON held inside a string, so it needs a second parse; when that fails the row
    // still appears, without a name. Ranks count from 0 in the input and from 1 in the report.
    const auto text = ServerReports::Leaderboard(R"({"leaderboardId": "2026-W52", "rows": [
      {"rank": 0, "userId": "u1", "amount": 40, "country": "FR", "metadata": "{\"user_name\": \"blue_fox073\", \"is_vip\": \"True\"}"},
      {"rank": 1, "userId": "u2", "amount": 12, "country": "IL", "metadata": "not json"}]})");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text,
              "period 2026-W52, 2 rows\n1. blue_fox073  stars 40  country FR  player u1\n"
              "2. (no name)  stars 12  country IL  player u2\n");
    EXPECT_FALSE(ServerReports::Leaderboard(R"({"leaderboardId": "x"})"));
}

TEST(ServerReports, AcceptsTheProtocolsLeaderboardTypes) {
    EXPECT_EQ(ServerReports::LeaderboardType("week"), "17");
    EXPECT_EQ(ServerReports::LeaderboardType("16"), "16");
    // The whole value has to match, so a known number with more text after it is refused.
    EXPECT_FALSE(ServerReports::LeaderboardType("17&limit=1"));
    EXPECT_EQ(ServerReports::Periods(R"({"16": "all", "17": "2026-W52"})"),
              "16 (all time): all\n17 (week): 2026-W52\n");
}

TEST(SecretFile, ReadsOneTokenLine) {
    test::TempFolder folder;
    struct Case {
        const char* content;
        std::optional<std::string> token;
    };
    // Only the first line counts, and spaces and a carriage return around it are trimmed. An empty
    // line, an inner space or a control character means no token.
    const std::vector<Case> cases = {
        {"s3cr3t-Token_1\n", "s3cr3t-Token_1"},
        {"  padded \r\nsecond line\n", "padded"},
        {"\n", std::nullopt},
        {"has space inside", std::nullopt},
        {"line\x01", std::nullopt},
    };
    for (const auto& c : cases) {
        test::WriteText(folder.Path() / "token", c.content);
        std::string error;
        EXPECT_EQ(SecretFile::Read(folder.Path() / "token", error), c.token) << testing::PrintToString(c.content);
        if (!c.token) {
            // For the "\n" case this also requires a message without a line break.
            EXPECT_EQ(error.find(c.content), std::string::npos) << "the error must not echo the secret";
        }
    }
    std::string error;
    EXPECT_FALSE(SecretFile::Read(folder.Path() / "missing", error));
}

}  // namespace
}  // namespace studio
