/*
 * Chooses between the cloud and the packaged content. InitializeServices defers the dependency
 * check, so the data folder in RunServices must be set by the time it runs. OnChecked then either
 * installs crash reports, starts the cloud loader and sets isServicesInit, in that order, or
 * starts the offline load and leaves the flag as it was.
 */
#include "game/startup/ServicesBootstrap.h"

#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "game/startup/CloudContentLoader.h"
#include "game/startup/CrashReports.h"
#include "game/startup/OfflineData.h"
#include "game/startup/RunServices.h"
#include "game/state/GameData.h"

namespace game {

std::string_view ServicesBootstrap::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "available";
        case DependencyStatus::DataFolderNotWritable: return "data folder not writable";
        case DependencyStatus::AnalyticsUnavailable: return "analytics unavailable";
    }
    return "unknown";
}

ServicesBootstrap::DependencyStatus ServicesBootstrap::CheckDependencies(const std::filesystem::path& dataFolder) {
    std::error_code error;
    // The error is not examined: a folder that could not be created shows up as a failed write
    // below.
    std::filesystem::create_directories(dataFolder, error);
    // The process id keeps two running games from sharing, and removing, one probe file.
    const auto probe = dataFolder / (".write-check-" + std::to_string(::getpid()));
    {
        std::ofstream file(probe, std::ios::binary | std::ios::trunc);
        file << "ok";
        // The flush pushes the buffered bytes out, so a write failure shows here and not unnoticed
        // in the destructor.
        if (!file.flush()) return DependencyStatus::DataFolderNotWritable;
    }
    std::filesystem::remove(probe, error);
    // Append mode creates a missing file and keeps the records of earlier runs.
    std::ofstream analytics(dataFolder / "analytics.jsonl", std::ios::binary | std::ios::app);
    return analytics.is_open() ? DependencyStatus::Available : DependencyStatus::AnalyticsUnavailable;
}

void ServicesBootstrap::InitializeServices() {
    engine::WaitFrameFunction([] { OnChecked(CheckDependencies(RunServices::Current().dataFolder)); });
}

void ServicesBootstrap::OnChecked(DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        engine::Log::Error("the services did not start: " + std::string(StatusName(status)) +
                           "; using the packaged content");
        OfflineData::OfflineMode(
            std::string(DataBaseName(static_cast<DataBase>(GameData::Instance().currentDataBase))));
        return;
    }
    CrashReports::Install(RunServices::Current().dataFolder);
    CloudContentLoader::Initialize();
    isServicesInit = true;
}

}  // namespace game
