/*
 * Checks the translation table and the functions that turn its entries into text for display. The
 * table tests walk all keys and slots and compare each translation with the English one, so a new
 * key is covered without a new test. The function tests set the language on a fake profile, call a
 * function and compare text, direction and spacing. Hebrew has its digit and Latin runs reversed
 * and is marked right-to-left; Arabic is passed through shaping and is not marked; the other
 * languages come out as plain joined text.
 */
#include "game/services/Languagecontroller.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/ArabicShaping.h"
#include "engine/text/Utf8.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "tests/game/services/FakeServicesProfile.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using test::FakeServicesProfile;

constexpr int English = 0;
constexpr int Hebrew = Languagecontroller::HebrewSlot;
constexpr int Arabic = Languagecontroller::ArabicSlot;
constexpr int Japanese = 10;

std::size_t Count(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    // The search moves on by one byte and not by the length of part, so overlapping matches count
    // too. The parts used below cannot overlap themselves.
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Lower-case letters of the scripts the table uses that have case: Latin with the
// accents of French, German, Spanish, Portuguese, Polish, Italian, and Cyrillic.
bool IsLowerCase(char32_t c) {
    if (c >= U'a' && c <= U'z') return true;
    // From ß to ÿ; 0xF7 in the middle is the division sign, not a letter.
    if (c >= 0xDF && c <= 0xFF) return c != 0xF7;
    // In this block capitals and small letters alternate, and which of them is even changes from
    // range to range. Here the small letter is odd: ą is 0x105.
    if (c >= 0x100 && c <= 0x137) return c % 2 == 1;
    // Here the small letter is even: Ł is 0x141 and ł is 0x142.
    if (c >= 0x139 && c <= 0x148) return c % 2 == 0;
    if (c >= 0x14A && c <= 0x177) return c % 2 == 1;
    // Even again, as ź is 0x17A and ż is 0x17C.
    if (c >= 0x179 && c <= 0x17E) return c % 2 == 0;
    // The basic small Cyrillic letters and those after them, among them ё at 0x451. The capitals,
    // with Ё at 0x401, lie below this range.
    return c >= 0x430 && c <= 0x45F;
}

bool HasLowerCase(std::string_view text) {
    for (const char32_t c : engine::utf8::Decode(text))
        if (IsLowerCase(c)) return true;
    return false;
}

// Hebrew, Arabic and Japanese have no capitals, so the upper-case rule would say nothing about
// them.
bool HasCase(int slot) { return slot != Hebrew && slot != Arabic && slot != Japanese; }

TEST(LanguageTable, EveryKeyKeepsTheRulesOfItsEnglishTextInEverySlot) {
    // The keys whose text takes a number or a name. They must hold {0} exactly once in every slot
    // and all other keys not at all, so a new key with a placeholder has to be added here.
    const std::set<std::string_view> placeholderKeys{
        "share_text", "store_get_coins", "champions_quiz_unlock_description",
        "champions_quiz_complete_info"};
    for (const auto& key : Languagecontroller::AllKeys()) {
        const std::string_view english = (*key.strings)[English];
        // The English text decides: without a single small letter in it, the translations must be
        // in capitals too. A text that names Brevanta has small letters and so is free of this
        // rule.
        const bool upperCase = !HasLowerCase(english);
        for (int slot = 0; slot < Languagecontroller::LanguageCount; ++slot) {
            const std::string_view text = (*key.strings)[static_cast<std::size_t>(slot)];
            const std::string where = std::string(key.name) + " in \"" +
                                      std::string(Languagecontroller::language_code[slot]) + "\"";
            // Has to stop the test, because front() and back() below are undefined on an empty
            // view.
            ASSERT_FALSE(text.empty()) << where;
            EXPECT_EQ(Count(text, "{0}"), placeholderKeys.contains(key.name) ? 1u : 0u) << where;
            EXPECT_EQ(Count(text, "\n"), Count(english, "\n")) << where;
            // Texts get joined with others, so a blank at either end is part of the entry: one
            // lost in translation would run two words together.
            EXPECT_EQ(text.front() == ' ', english.front() == ' ') << where << ": leading blank";
            EXPECT_EQ(text.back() == ' ', english.back() == ' ') << where << ": trailing blank";
            EXPECT_EQ(Count(text, "Brevanta"), Count(english, "Brevanta")) << where;
            bool malformed = false;
            engine::utf8::Decode(text, &malformed);
            EXPECT_FALSE(malformed) << where;
            if (upperCase && HasCase(slot)) {
                EXPECT_FALSE(HasLowerCase(text)) << where << ": " << text;
            }
        }
    }
}

// Conventions of single languages, each a slip a reader found: a French mark
// that can wrap away from its word, Russian without Ё, an ASCII arrow in
// right-to-left text (laid out backwards or mirrored, depending on who shows it).
TEST(LanguageTable, EveryLanguageKeepsItsWritingConventions) {
    constexpr int French = 1, Russian = 5;
    // broken returns true for a text that violates the rule; slots names the languages the rule is
    // for.
    struct Rule {
        const char* what;
        std::vector<int> slots;
        std::function<bool(std::string_view)> broken;
    };
    const Rule rules[] = {
        {"a ! ? : or ; without the no-break space before it", {French},
         [](std::string_view text) {
             // Walks bytes, which is enough because an ASCII mark never occurs inside a longer
             // UTF-8 character.
             for (std::size_t i = 0; i < text.size(); ++i) {
                 const char c = text[i];
                 if (c != '!' && c != '?' && c != ':' && c != ';') continue;
                 if (c == ':' && i + 1 < text.size() && text[i + 1] == ')') continue;  // a smiley
                 // The no-break space takes two bytes in UTF-8, hence the step back by two. A mark
                 // with fewer than two bytes before it cannot have one and counts as broken; so
                 // does a mark after an ordinary blank.
                 if (i < 2 || text.substr(i - 2, 2) != "\u00A0") return true;
             }
             return false;
         }},
        {"ЕЩЕ written without Ё", {Russian}, [](std::string_view text) { return text.find("ЕЩЕ") != text.npos; }},
        {"an ASCII arrow", {Hebrew, Arabic},
         [](std::string_view text) { return text.find("->") != text.npos || text.find("<-") != text.npos; }},
    };
    for (const auto& rule : rules)
        for (const auto& key : Languagecontroller::AllKeys())
            for (const int slot : rule.slots) {
                const std::string_view text = (*key.strings)[static_cast<std::size_t>(slot)];
                EXPECT_FALSE(rule.broken(text)) << key.name << " in \"" << Languagecontroller::language_code[slot]
                                                << "\" has " << rule.what << ": " << text;
            }
}

TEST(LanguageTable, HoldsEveryKeyOnceUnderItsOwnName) {
    const auto keys = Languagecontroller::AllKeys();
    // Changes with each key added or removed. Together with the first and last key below, it shows
    // a list that was cut short or reordered at its ends.
    EXPECT_EQ(keys.size(), 134u);
    std::set<std::string_view> names;
    // insert reports false in second when the name is already there, which is how a key listed
    // twice shows up.
    for (const auto& key : keys) EXPECT_TRUE(names.insert(key.name).second) << key.name;
    EXPECT_EQ(keys.front().strings, &Languagecontroller::loading_splash_screen);
    EXPECT_EQ(keys.back().strings, &Languagecontroller::ads_consent_decline);
}

// The profile stores a language as an index into this list, so the order is fixed: swapping two
// codes would switch players of either language to the other one.
TEST(LanguageTable, SlotsHaveTheirCodesInOrder) {
    const std::vector<std::string_view> codes{"en", "fr", "de", "es", "pt", "ru",
                                              "pl", "it", "he", "ar", "ja", "id"};
    EXPECT_EQ(std::vector<std::string_view>(Languagecontroller::language_code.begin(),
                                            Languagecontroller::language_code.end()),
              codes);
}

class LanguagecontrollerTest : public ::testing::Test {
protected:
    FakeServicesProfile profile;
};

// In Hebrew each run of Latin letters, digits and marks is reversed by itself, while the runs keep
// their places: "12 / 30" becomes "21 / 03", not "03 / 21". A hyphen separates runs, so "abc-12"
// becomes "cba-21", but brackets and a question mark belong to the run beside them. Hebrew letters
// stay as they are, and so does the whole text in any other slot tried here.
TEST_F(LanguagecontrollerTest, FixRTLNumbersReversesRunsOnlyInHebrew) {
    struct Case {
        int slot;
        std::string_view input;
        std::string_view expected;
    };
    const Case cases[] = {
        {Hebrew, "שלב 12", "שלב 21"},
        {Hebrew, "(5)", ")5("},
        {Hebrew, "שלב 7", "שלב 7"},
        {Hebrew, "12 / 30", "21 / 03"},
        {Hebrew, "Brevanta?", "?atnaverB"},
        {Hebrew, "abc-12", "cba-21"},
        {Hebrew, "", ""},
        {English, "LEVEL 12", "LEVEL 12"},
        {Arabic, "المستوى 12", "المستوى 12"},
        {Japanese, "(5) 12", "(5) 12"},
    };
    for (const auto& c : cases) {
        profile.language = c.slot;
        EXPECT_EQ(Languagecontroller::FixRTLNumbers(c.input), c.expected)
            << c.input << " in slot " << c.slot;
    }
}

// The second argument goes after the translated text and the third before it. Localize does not
// reverse digits in Hebrew; the caller does that with FixRTLNumbers afterwards. Hebrew carries a
// spacing of 0, while English and Arabic carry none, which leaves the widget's own spacing alone.
TEST_F(LanguagecontrollerTest, LocalizeJoinsStartKeyAndAddOnWithTheSlotsDirection) {
    profile.language = English;
    EXPECT_EQ(Languagecontroller::Localize(Languagecontroller::level_title, " 12"),
              (LocalizedText{"LEVEL 12", false, std::nullopt}));
    EXPECT_EQ(Languagecontroller::Localize(Languagecontroller::level_title, "", "★ ").text, "★ LEVEL");

    profile.language = Hebrew;
    const LocalizedText hebrew = Languagecontroller::Localize(Languagecontroller::level_title, " 12");
    EXPECT_EQ(hebrew, (LocalizedText{"שלב 12", true, 0.0f}));
    EXPECT_EQ(Languagecontroller::FixRTLNumbers(hebrew.text), "שלב 21");

    profile.language = Arabic;
    const LocalizedText arabic = Languagecontroller::Localize(Languagecontroller::level_title, " 12");
    EXPECT_FALSE(arabic.rightToLeft);
    EXPECT_FALSE(arabic.characterSpacing.has_value());
    EXPECT_EQ(arabic.text, engine::ShapeArabic("المستوى 12"));
    // Shaping replaces the letters of the basic Arabic block by joined forms from other blocks, so
    // a character still in that block was missed.
    for (const char32_t c : engine::utf8::Decode(arabic.text))
        EXPECT_FALSE(c >= 0x0600 && c <= 0x06FF) << "unshaped letter U+" << std::hex
                                                 << static_cast<unsigned>(c);
}

// The amount replaces {0} wherever the translation has it, so it opens the Japanese coins text and
// sits inside the English one, and the add-on follows the whole text. Unlike Localize, this
// function already reverses the amount in Hebrew: 25 comes out as 52, and a caller must not
// reverse it again.
TEST_F(LanguagecontrollerTest, LocalizeWithNumberMiddlePutsTheAmountWhereTheLanguageWantsIt) {
    struct Case {
        int slot;
        const Languagecontroller::Translations* key;
        std::int32_t amount;
        std::string_view addOn;
        LocalizedText expected;
    };
    const Case cases[] = {
        {English, &Languagecontroller::champions_quiz_complete_info, 3, "",
         {"PLAY 3 MORE QUESTIONS TODAY!", false, std::nullopt}},
        {English, &Languagecontroller::store_get_coins, 50, " +", {"GET 50 COINS +", false, std::nullopt}},
        {Japanese, &Languagecontroller::store_get_coins, 50, "", {"50 コイン", false, std::nullopt}},
        {Japanese, &Languagecontroller::champions_quiz_complete_info, 3, "",
         {"今日はあと3問プレイしよう！", false, std::nullopt}},
        {Hebrew, &Languagecontroller::store_get_coins, 25, "", {"קבל 52 מטבעות", true, 0.0f}},
    };
    for (const auto& c : cases) {
        profile.language = c.slot;
        EXPECT_EQ(Languagecontroller::LocalizeWithNumberMiddle(*c.key, c.addOn, c.amount), c.expected)
            << c.expected.text;
    }
}

// For text that is not in the table, such as a player's name. Hebrew digits are already reversed
// in the result, 10 to 01; a second FixRTLNumbers would turn them back.
TEST_F(LanguagecontrollerTest, LocalizeSingleStringFixesLatinRunsInHebrewAndShapesArabic) {
    profile.language = English;
    EXPECT_EQ(Languagecontroller::LocalizeSingleString("Messi 10"),
              (LocalizedText{"Messi 10", false, std::nullopt}));
    profile.language = Hebrew;
    EXPECT_EQ(Languagecontroller::LocalizeSingleString("מסי 10"), (LocalizedText{"מסי 01", true, 0.0f}));
    profile.language = Arabic;
    EXPECT_EQ(Languagecontroller::LocalizeSingleString("ميسي").text, engine::ShapeArabic("ميسي"));
}

// Both ends are tried: 12 is one past the last slot and -1 lies before the first. Four lookups
// with two bad values may log only two lines, so a screen full of texts does not flood the log.
TEST_F(LanguagecontrollerTest, AStoredSlotOutsideTheTableReadsAsEnglishAndIsReported) {
    engine::testing::LogCapture log;
    for (const int slot : {12, -1}) {
        profile.language = slot;
        EXPECT_EQ(Languagecontroller::Text(Languagecontroller::level_title), "LEVEL") << slot;
        EXPECT_EQ(Languagecontroller::Text(Languagecontroller::next_button), "NEXT") << slot;
    }
    EXPECT_EQ(log.lines.size(), 2u) << "one warning per bad value, not one per lookup";
}

TEST_F(LanguagecontrollerTest, AWidgetTakesTheTextDirectionAndOnlyHebrewSpacing) {
    engine::ManualClock clock;
    engine::FrameLoop loop(clock);
    engine::World world(loop);
    auto& widget = world.SceneRoot().CreateChild("label").AddComponent<engine::Text>("old");
    // A value that differs from Hebrew's 0, so the checks can tell whether the spacing was
    // replaced or left alone.
    widget.SetCharacterSpacing(5);

    profile.language = Hebrew;
    Languagecontroller::Localize(widget, Languagecontroller::level_title, " 12");
    EXPECT_EQ(widget.GetText(), "שלב 12");
    EXPECT_TRUE(widget.RightToLeft());
    EXPECT_EQ(widget.Style().characterSpacing, 0);

    // A screen filled again in another language leaves right-to-left mode.
    profile.language = English;
    // Hebrew has set the spacing to 0, so 5 is put back first; English then has to leave it
    // untouched.
    widget.SetCharacterSpacing(5);
    Languagecontroller::LocalizeWithNumberMiddle(widget, Languagecontroller::store_get_coins, "", 50);
    EXPECT_EQ(widget.GetText(), "GET 50 COINS");
    EXPECT_FALSE(widget.RightToLeft());
    EXPECT_EQ(widget.Style().characterSpacing, 5);

    profile.language = Arabic;
    Languagecontroller::LocalizeSingleString(widget, "ميسي");
    EXPECT_EQ(widget.GetText(), engine::ShapeArabic("ميسي"));
    EXPECT_FALSE(widget.RightToLeft());
}

// Reversal goes by character and not by byte: € and ⚽ take three bytes each, and turning those
// around would leave malformed UTF-8.
TEST(LanguageStrings, ReverseStringKeepsEachCharacterWhole) {
    EXPECT_EQ(Languagecontroller::ReverseString("abc"), "cba");
    EXPECT_EQ(Languagecontroller::ReverseString("שלב"), "בלש");
    EXPECT_EQ(Languagecontroller::ReverseString("a€b⚽"), "⚽b€a");
    EXPECT_EQ(Languagecontroller::ReverseString(""), "");
}

TEST(LanguageStrings, FormatReplacesEveryPlaceholder) {
    EXPECT_EQ(Languagecontroller::Format("{0} x {0}", "7"), "7 x 7");
    EXPECT_EQ(Languagecontroller::Format("NO PLACEHOLDER", "7"), "NO PLACEHOLDER");
    // Only the first 33 bytes are compared, the length of the expected beginning, so the rest of
    // the shared text may change freely.
    EXPECT_EQ(Languagecontroller::Format(Languagecontroller::share_text[English], "MESSI").substr(0, 33),
              "Check out my latest guess - MESSI");
}

}  // namespace
}  // namespace game
