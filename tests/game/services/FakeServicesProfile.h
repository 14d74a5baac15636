/*
 * Stands in for the player's profile in service tests, which change its fields directly and see
 * the effect at the next read.
 */
#pragma once

#include <string>

#include "game/services/IServicesProfile.h"
#include "game/services/ServicesProfile.h"

namespace game::test {

// A profile held in plain fields, attached for the lifetime of the object.
struct FakeServicesProfile : IServicesProfile {
    FakeServicesProfile() { ServicesProfile::Use(this); }
    // Detaches whatever profile is attached, so two of these must not overlap: the first to go
    // would cut off the other.
    ~FakeServicesProfile() override { ServicesProfile::Use(nullptr); }
    // A copy would detach the original when destroyed.
    FakeServicesProfile(const FakeServicesProfile&) = delete;
    FakeServicesProfile& operator=(const FakeServicesProfile&) = delete;

    int CurrentLanguage() const override { return language; }
    void SetCurrentLanguage(int slot) override { language = slot; }
    bool IsChangeLanguage() const override { return changeLanguage; }
    std::string CurrentDataBaseName() const override { return dataBase; }
    std::string GameFirstVersion() const override { return firstVersion; }
    std::string GameVersion() const override { return version; }

    int language = 0;
    bool changeLanguage = false;
    std::string dataBase = "data_worldwide";
    std::string firstVersion = "none";
    std::string version = "1.0.0";
};

}  // namespace game::test
