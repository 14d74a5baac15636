#pragma once

#include <string>

namespace game {

// What the language and analytics services read and write of the player profile.
// The start-up code hands the profile in through ServicesProfile::Use, so these
// services need not know how the profile is stored.
class IServicesProfile {
public:
    virtual ~IServicesProfile() = default;

    // The language slot of the table, 0 to 11.
    virtual int CurrentLanguage() const = 0;
    virtual void SetCurrentLanguage(int slot) = 0;
    // Set once the player has picked a language by hand.
    virtual bool IsChangeLanguage() const = 0;
    // The member name of the content database in use, e.g. "data_worldwide".
    virtual std::string CurrentDataBaseName() const = 0;
    virtual std::string GameFirstVersion() const = 0;
    virtual std::string GameVersion() const = 0;
};

}  // namespace game
