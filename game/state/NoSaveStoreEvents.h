#pragma once

#include "game/state/SaveStoreEvents.h"

namespace game {

// The store's events go nowhere until the app installs the analytics forwarder.
class NoSaveStoreEvents final : public ISaveStoreEvents {
public:
    void ErrorWhileSaving(std::string_view) override {}
    void ErrorLoadFromNewFile() override {}
    void ErrorLoadFromExtraFile() override {}
    void ErrorFilesNotFound() override {}
};

}  // namespace game
