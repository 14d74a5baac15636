#pragma once

#include "game/services/IServicesProfile.h"
#include "game/state/GameData.h"

namespace game {

// The player profile as the language and analytics services see it. Reads the
// fields at each call, so a change of language or database shows at once.
class GameDataServicesProfile final : public IServicesProfile {
public:
    // Not owned; the profile must outlive this view.
    explicit GameDataServicesProfile(GameData& profile) : data(profile) {}

    int CurrentLanguage() const override { return data.currentLanguage; }
    void SetCurrentLanguage(int slot) override { data.currentLanguage = slot; }
    bool IsChangeLanguage() const override { return data.isChangeLanguage; }
    std::string CurrentDataBaseName() const override;
    std::string GameFirstVersion() const override { return data.gameFirstVersion; }
    std::string GameVersion() const override { return data.gameVersion; }

private:
    GameData& data;
};

}  // namespace game
