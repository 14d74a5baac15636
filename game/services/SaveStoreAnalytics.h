#pragma once

#include "game/state/SaveStoreEvents.h"

namespace game {

// Forwards the save store's events to analytics. The three load events carry no
// parameters: they happen while the profile loads, before the language is known.
class SaveStoreAnalytics final : public ISaveStoreEvents {
public:
    void ErrorWhileSaving(std::string_view from) override;
    void ErrorLoadFromNewFile() override;
    void ErrorLoadFromExtraFile() override;
    void ErrorFilesNotFound() override;
};

}  // namespace game
