/*
 * Checks how a system locale, a stored slot number, a football category and a stored position name
 * are turned into language slots, codes and table keys. The tests are tables of input and expected
 * result. Inputs outside the known range are part of them, because these lookups answer with a
 * default, English or the player category, or with nullptr for a position, and do not fail.
 */
#include "game/services/LanguageUtilities.h"

#include <gtest/gtest.h>

#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

using test::FakeServicesProfile;

// The region and encoding after the language are ignored, letter case does not matter, and an
// English language name works as well as a code. The older codes "iw" and "in" lead to the same
// slots as "he" and "id". "jp" is a country and not a language code, so it ends at English like
// the unknown ones.
TEST(LanguageUtilities, DeviceLanguageMapsToItsSlotAndEverythingElseToEnglish) {
    struct Case {
        std::string_view system;
        int slot;
    };
    const Case cases[] = {
        {"fr", 1}, {"de_DE.UTF-8", 2}, {"es-MX", 3}, {"pt_BR.UTF-8", 4}, {"ru", 5},
        {"pl_PL", 6}, {"it", 7}, {"he_IL.UTF-8", 8}, {"iw", 8}, {"ar_EG", 9}, {"ja_JP", 10},
        {"id", 11}, {"in_ID", 11}, {"Portuguese", 4}, {"JA", 10}, {"en_US.UTF-8", 0},
        {"nl_NL.UTF-8", 0}, {"C", 0}, {"", 0}, {"jp", 0}, {"zz", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageUtilities::GetPlayerPhoneSystemLanguage(c.system), c.slot) << c.system;
}

// The device's language is applied again at each start, so slot 4 gives way to slot 2 when the
// locale changes. Once changeLanguage is set, the stored slot stays whatever the device says.
TEST(LanguageUtilities, DeviceDecidesAtEachStartUntilThePlayerPicksALanguage) {
    FakeServicesProfile profile;
    LanguageUtilities::ApplyLanguageAtStart(profile, "pt_BR.UTF-8");
    EXPECT_EQ(profile.language, 4);
    LanguageUtilities::ApplyLanguageAtStart(profile, "de_DE.UTF-8");
    EXPECT_EQ(profile.language, 2);

    profile.language = 7;  // picked Italian by hand
    profile.changeLanguage = true;
    LanguageUtilities::ApplyLanguageAtStart(profile, "de_DE.UTF-8");
    EXPECT_EQ(profile.language, 7);
    EXPECT_TRUE(profile.changeLanguage);
}

// Slots run from 0 to 11, so 12 is the first value past the end; it and a negative slot read as
// "en".
TEST(LanguageUtilities, CurrentCodeFollowsTheSlotAndFallsBackToEnglish) {
    FakeServicesProfile profile;
    const std::pair<int, std::string_view> cases[] = {
        {0, "en"}, {8, "he"}, {10, "ja"}, {11, "id"}, {12, "en"}, {-3, "en"}};
    for (const auto& [slot, code] : cases) {
        profile.language = slot;
        EXPECT_EQ(LanguageUtilities::GetCurrentLangString(), code) << slot;
    }
}

TEST(LanguageUtilities, CategoryNamesFallBackToPlayer) {
    const std::pair<int, const Languagecontroller::Translations*> cases[] = {
        {1, &Languagecontroller::brevanta_player},
        {2, &Languagecontroller::brevanta_legend},
        {3, &Languagecontroller::brevanta_coach},
        {4, &Languagecontroller::brevanta_club},
        {5, &Languagecontroller::brevanta_international},
        {6, &Languagecontroller::brevanta_league},
        {7, &Languagecontroller::brevanta_association},
        {8, &Languagecontroller::brevanta_cup},
        {9, &Languagecontroller::brevanta_player},
        {12, &Languagecontroller::brevanta_player},
        {0, &Languagecontroller::brevanta_player},
    };
    // Compares addresses and not texts, so two categories whose translations happen to be equal
    // cannot be confused.
    for (const auto& [category, key] : cases)
        EXPECT_EQ(&LanguageUtilities::GetLocalizeNameByEnum(static_cast<CategoryFootball>(category)), key)
            << category;
}

// The full name and the two-letter form match in any letter case, but only as a whole: "Forwards"
// does not match "Forward". A nullptr tells the caller that there is no key and the stored text is
// to be shown unchanged.
TEST(LanguageUtilities, TheFourPositionsAreTranslatedInEitherSpellingAndOthersAreLeftAlone) {
    const std::pair<std::string_view, const Languagecontroller::Translations*> cases[] = {
        {"Goalkeeper", &Languagecontroller::position_goalkeeper},
        {"GK", &Languagecontroller::position_goalkeeper},
        {"Defender", &Languagecontroller::position_defender},
        {"df", &Languagecontroller::position_defender},
        {"MIDFIELDER", &Languagecontroller::position_midfielder},
        {"MF", &Languagecontroller::position_midfielder},
        {"Forward", &Languagecontroller::position_forward},
        {"FW", &Languagecontroller::position_forward},
        {"Winger", nullptr},
        {"Forwards", nullptr},
        {"", nullptr},
        {"Head coach", nullptr},
    };
    for (const auto& [stored, key] : cases) EXPECT_EQ(LanguageUtilities::GetPositionKey(stored), key) << stored;
    EXPECT_EQ(Languagecontroller::position_goalkeeper[Languagecontroller::HebrewSlot], "שוער");
}

}  // namespace
}  // namespace game
