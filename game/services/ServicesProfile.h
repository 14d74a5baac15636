#pragma once

#include <string>

#include "game/services/IServicesProfile.h"

namespace game {

// The one profile the language and analytics services use. Until the start-up code
// attaches one, they read the values of a fresh profile: English, "data_worldwide",
// first version "none", the build's version.
class ServicesProfile {
public:
    // Not owned; the profile must outlive its use. nullptr detaches it.
    static void Use(IServicesProfile* profile);
    static IServicesProfile* Current();

    // The stored slot, or 0 (English) when the stored value is outside the table,
    // which only a damaged save file can produce.
    static int CurrentLanguage();
    static std::string CurrentDataBaseName();
    static std::string GameFirstVersion();
    static std::string GameVersion();
};

}  // namespace game
