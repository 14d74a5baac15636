#pragma once

#include <string>
#include <vector>

#include "game/state/SaveStoreEvents.h"

namespace game {

// Test double: keeps every event as its analytics name, "error_while_saving"
// followed by ":" and its `from` text.
class RecordingSaveStoreEvents final : public ISaveStoreEvents {
public:
    void ErrorWhileSaving(std::string_view from) override { events.push_back("error_while_saving:" + std::string(from)); }
    void ErrorLoadFromNewFile() override { events.emplace_back("error_load_from_new_file"); }
    void ErrorLoadFromExtraFile() override { events.emplace_back("error_load_from_extra_file"); }
    void ErrorFilesNotFound() override { events.emplace_back("error_files_not_found"); }

    std::vector<std::string> events;
};

}  // namespace game
