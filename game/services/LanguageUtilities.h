#pragma once

#include <string_view>

#include "game/services/IServicesProfile.h"
#include "game/services/Languagecontroller.h"
#include "game/state/ModelEnums.h"

namespace game {

// The language helpers of the game's utilities: which slot the device asks for, the
// code of the current slot, the name of a question category, and the language at start.
class LanguageUtilities {
public:
    // The slot for the device's interface language. Takes what the platform reports:
    // a locale ("pt_BR.UTF-8", "he-IL"), a bare code ("ja") or an English name
    // ("Portuguese"). Anything outside the table, English included, is slot 0.
    static int GetPlayerPhoneSystemLanguage(std::string_view systemLanguage);

    // The code of the current slot; "en" for a slot outside the table.
    static std::string_view GetCurrentLangString();
    // Hebrew and Arabic: rows, bars and arrows run from the right.
    static bool IsRightToLeft();

    // The key of a question category's name; the categories without a name of their
    // own (jersey, retro, stadiums, highlight, and 0 for none) read "PLAYER".
    static const Languagecontroller::Translations& GetLocalizeNameByEnum(CategoryFootball categoryFootball);

    // The key of a player's position as the catalogue writes it ("Goalkeeper" or "GK", any
    // case, for the four positions); null for anything else, which is shown as stored.
    static const Languagecontroller::Translations* GetPositionKey(std::string_view position);

    // Until the player has picked a language by hand, the device decides at every start.
    static void ApplyLanguageAtStart(IServicesProfile& profile, std::string_view systemLanguage);
};

}  // namespace game
