/*
 * Maps what the platform or the catalogue reports to the game's language slots and text keys. A
 * reported locale is cut to its language part in lower case and looked up in a small table of
 * names and codes, and at start the slot found is written to the profile. The helpers that depend
 * on the current language ask ServicesProfile for it at each call, so nothing here keeps state of
 * its own.
 */
#include "game/services/LanguageUtilities.h"

#include <array>
#include <cctype>
#include <string>

#include "game/services/ServicesProfile.h"

namespace game {

namespace {

struct DeviceLanguage {
    std::string_view name;
    std::string_view code;
    // Older platforms still report Hebrew as "iw" and Indonesian as "in".
    std::string_view legacyCode;
    int slot;
};

// English has no row because its slot, 0, is also the fallback. Each slot must match the position
// of the same code in Languagecontroller::language_code, as with "pt" at 4.
constexpr std::array<DeviceLanguage, 11> deviceLanguages{{
    {"french", "fr", "", 1},
    {"german", "de", "", 2},
    {"spanish", "es", "", 3},
    {"portuguese", "pt", "", 4},
    {"russian", "ru", "", 5},
    {"polish", "pl", "", 6},
    {"italian", "it", "", 7},
    {"hebrew", "he", "iw", 8},
    {"arabic", "ar", "", 9},
    {"japanese", "ja", "", 10},
    {"indonesian", "id", "in", 11},
}};

// The language part of a locale, lower case: "pt_BR.UTF-8" and "pt-BR" give "pt".
std::string LanguagePart(std::string_view systemLanguage) {
    std::string part;
    for (const char c : systemLanguage) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // The inner cast is needed because std::tolower is undefined for negative values, which a
        // plain char can hold for non-ASCII bytes.
        part += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return part;
}

}  // namespace

int LanguageUtilities::GetPlayerPhoneSystemLanguage(std::string_view systemLanguage) {
    const std::string language = LanguagePart(systemLanguage);
    // An empty string, or a locale that starts with a separator such as "_BR", has no language
    // part.
    if (language.empty()) return 0;
    for (const auto& known : deviceLanguages) {
        if (language == known.name || language == known.code ||
            (!known.legacyCode.empty() && language == known.legacyCode))
            return known.slot;
    }
    return 0;
}

std::string_view LanguageUtilities::GetCurrentLangString() {
    return Languagecontroller::language_code[static_cast<std::size_t>(
        ServicesProfile::CurrentLanguage())];
}

bool LanguageUtilities::IsRightToLeft() {
    const int slot = ServicesProfile::CurrentLanguage();
    return slot == Languagecontroller::HebrewSlot || slot == Languagecontroller::ArabicSlot;
}

const Languagecontroller::Translations& LanguageUtilities::GetLocalizeNameByEnum(
    CategoryFootball categoryFootball) {
    switch (categoryFootball) {
        case CategoryFootball::legend: return Languagecontroller::brevanta_legend;
        case CategoryFootball::coach: return Languagecontroller::brevanta_coach;
        case CategoryFootball::club: return Languagecontroller::brevanta_club;
        case CategoryFootball::international: return Languagecontroller::brevanta_international;
        case CategoryFootball::league: return Languagecontroller::brevanta_league;
        case CategoryFootball::association: return Languagecontroller::brevanta_association;
        case CategoryFootball::cup: return Languagecontroller::brevanta_cup;
        default: return Languagecontroller::brevanta_player;
    }
}

void LanguageUtilities::ApplyLanguageAtStart(IServicesProfile& profile,
                                             std::string_view systemLanguage) {
    // A slot picked by hand is left alone; otherwise the stored one is overwritten, even with 0
    // when the device's language is not in the table.
    if (profile.IsChangeLanguage()) return;
    profile.SetCurrentLanguage(GetPlayerPhoneSystemLanguage(systemLanguage));
}

const Languagecontroller::Translations* LanguageUtilities::GetPositionKey(std::string_view position) {
    struct Position {
        std::string_view name;
        std::string_view abbreviation;
        const Languagecontroller::Translations* key;
    };
    static constexpr Position kPositions[] = {
        {"goalkeeper", "gk", &Languagecontroller::position_goalkeeper},
        {"defender", "df", &Languagecontroller::position_defender},
        {"midfielder", "mf", &Languagecontroller::position_midfielder},
        {"forward", "fw", &Languagecontroller::position_forward},
    };
    // The whole string has to match a name or abbreviation: "GK" becomes "gk" and finds the
    // goalkeeper key, while "gk " with a trailing space gives null.
    std::string lower;
    for (const char c : position) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Position& known : kPositions)
        if (lower == known.name || lower == known.abbreviation) return known.key;
    return nullptr;
}

}  // namespace game
