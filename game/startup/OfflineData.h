#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Routine.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/ContentMerge.h"
#include "game/state/GameData.h"

namespace game {

// The offline content: the copy of the cloud collection packaged with the game (the "db"
// resource, {"General": {"generalData": ..., "<database code>": ...}}), applied with the cloud
// loader's rules when the services or a cloud read fail.
class OfflineData {
public:
    // Starts the offline load on the run-wide manager; it ends with the loading screen's
    // FinishLoadingContent, whatever the package holds.
    static void OfflineMode(std::string dataBaseStr);
    static engine::Routine DownloadDataAsyn(std::string dataBaseStr);

    // Applies a package to the profile and the settings: the settings gate, then the first fill
    // of a database the profile does not hold (or holds empty), else the update merge when the
    // package's content is newer than the saved one. The version recorded is the one the package
    // itself announces for the database, so newer cloud content is still fetched later. False
    // (logged) when the package lacks what is needed; the profile keeps what it had.
    static bool ApplyPackage(const nlohmann::json& package, std::string_view dataBaseStr, GameData& profile,
                             CloudSettings& settings, const ContentRules& rules);
    // Reads the packaged "db" resource and applies it to the live records for their current
    // database: the offline loader's core, for tests and tools too.
    static bool LoadPackagedContent(GameData& profile = GameData::Instance(),
                                    CloudSettings& settings = CloudSettings::Instance(),
                                    const ContentRules& rules = ContentRules::ForBuild());

    // The `version` of the `dbInfo` entry for `code` in a general-settings document.
    static std::optional<std::int32_t> AnnouncedVersion(const nlohmann::json& generalData, std::string_view code);
};

}  // namespace game
