/*
 * Fills the profile from the JSON packaged with the game when the cloud content cannot be used.
 * OfflineMode loads through a routine on the run-wide manager, or in place without one, and both
 * paths end by reporting Finished to the loading screen. The load applies the general settings
 * first, then compares versions to decide whether the current database is filled, merged or left
 * as it is.
 */
#include "game/startup/OfflineData.h"

#include "engine/core/Log.h"
#include "game/startup/GameHelper.h"
#include "game/startup/LoaderController.h"
#include "game/startup/PackagedResources.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/OutsideJson.h"

namespace game {

using nlohmann::json;

void OfflineData::OfflineMode(std::string dataBaseStr) {
    engine::Log::Info("loading the packaged content for " + dataBaseStr);
    if (GameHelper::instance) {
        // The routine belongs to the manager rather than the loading screen, so it does not depend
        // on that screen staying alive.
        GameHelper::instance->StartRoutine(DownloadDataAsyn(std::move(dataBaseStr)));
        return;
    }
    // No run-wide manager (a test of the loading screen alone): load in place.
    LoadPackagedContent();
    LoaderController::FinishLoadingContentIfLive();
}

// The name is taken by value so that the coroutine keeps its own copy across the wait for the next
// frame.
engine::Routine OfflineData::DownloadDataAsyn(std::string dataBaseStr) {
    // The resource is read off the frame the failure arrived in, as an engine loads resources.
    co_await engine::NextFrame();
    // A mismatch is only logged: the load below takes the database from the profile, not from this
    // string.
    if (dataBaseStr != DataBaseName(static_cast<DataBase>(GameData::Instance().currentDataBase)))
        engine::Log::Warning("the offline load was asked for " + dataBaseStr + ", not the current database");
    LoadPackagedContent();
    // Reported even if the load failed. The loading screen starts the offline load only once, so
    // without this report it would wait forever.
    LoaderController::FinishLoadingContentIfLive();
}

// The first entry with a matching code decides. A version of 7 gives 7, while -1, 7.5, "7" or
// 3000000000 gives nothing.
std::optional<std::int32_t> OfflineData::AnnouncedVersion(const json& generalData, std::string_view code) {
    const auto dbInfo = generalData.is_object() ? generalData.find("dbInfo") : generalData.end();
    if (!generalData.is_object() || dbInfo == generalData.end() || !dbInfo->is_array()) return std::nullopt;
    for (const json& entry : *dbInfo) {
        // An entry without a code compares as null, which equals no name, so it is skipped.
        if (!entry.is_object() || entry.value("code", json()) != code) continue;
        const auto version = entry.find("version");
        if (version == entry.end() || !version->is_number_integer()) return std::nullopt;
        const auto number = version->get<std::int64_t>();
        if (number < 0 || number > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    return std::nullopt;
}

bool OfflineData::ApplyPackage(const json& package, std::string_view dataBaseStr, GameData& profile,
                               CloudSettings& settings, const ContentRules& rules) {
    const auto general = package.is_object() ? package.find("General") : package.end();
    if (!package.is_object() || general == package.end() || !general->is_object()) {
        engine::Log::Error("the packaged content has no 'General' map");
        return false;
    }
    const auto generalData = general->find("generalData");
    if (generalData != general->end()) {
        // Applied before the document is looked up, so the settings take effect even when this
        // database has no packaged content.
        settings.ApplyGeneralData(*generalData, profile, rules.runningVersion);
    } else {
        engine::Log::Error("the packaged content has no general settings; the stored ones stay");
    }
    const auto document = general->find(std::string(dataBaseStr));
    if (document == general->end()) {
        engine::Log::Error("the packaged content has no document for " + std::string(dataBaseStr));
        return false;
    }
    const auto packagedVersion =
        generalData != general->end() ? AnnouncedVersion(*generalData, dataBaseStr) : std::nullopt;
    if (!packagedVersion) {
        engine::Log::Warning("the packaged settings announce no version for " + std::string(dataBaseStr) +
                             "; its content is recorded as version 0");
    }
    const std::int32_t version = packagedVersion.value_or(0);

    LevelsDataBase* data = Utilities::GetCurrentDataBase(profile);
    if (!data) {
        profile.levelsDataBase.push_back(LevelsDataBase{.dataBase = profile.currentDataBase});
        // Taken after the push_back, which may move the vector's elements.
        data = &profile.levelsDataBase.back();
    }
    // An empty database (a cloud read that failed after creating it) has no progress to keep:
    // filled from scratch, its first level opens.
    if (data->levelProgresses.empty()) return ContentMerge::FirstFill(*data, *document, version, rules);
    // Saved version 5 against packaged 5 keeps the player's content and counts as success; saved 4
    // goes on to the merge.
    if (data->version >= version) {
        engine::Log::Info("the saved content (version " + std::to_string(data->version) +
                          ") is not older than the packaged one (" + std::to_string(version) + ")");
        return true;
    }
    return ContentMerge::UpdateMerge(*data, *document, version, rules);
}

bool OfflineData::LoadPackagedContent(GameData& profile, CloudSettings& settings, const ContentRules& rules) {
    const auto text = PackagedResources::ReadText("db");
    if (!text) return false;
    const auto package = OutsideJson::Parse(*text, "the packaged content");
    if (!package) return false;
    // The same code is the document's key under "General" and the name looked for in "dbInfo".
    const std::string_view code = DataBaseName(static_cast<DataBase>(profile.currentDataBase));
    if (code.empty()) {
        engine::Log::Error("the profile's current database " + std::to_string(profile.currentDataBase) +
                           " has no name; no content loaded");
        return false;
    }
    return ApplyPackage(*package, code, profile, settings, rules);
}

}  // namespace game
