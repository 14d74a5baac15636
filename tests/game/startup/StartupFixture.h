/*
 * Gives startup tests a known starting state and a scratch folder. The fixture's constructor
 * replaces process-wide state: the server address, the two singleton records, the time source, the
 * services flag and the analytics sink. Its destructor unhooks what refers to the fixture and
 * resets the records, so tests can run in one process in any order.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "game/services/EventsManager.h"
#include "game/services/RecordingAnalyticsSink.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/ServerAddress.h"
#include "game/startup/ServicesBootstrap.h"
#include "game/state/GameData.h"

namespace game::testing {

// Fresh records, a fixed server address, a device clock the test moves, analytics recorded.
class StartupFixture : public ::testing::Test {
protected:
    StartupFixture() {
        ServerAddress::Use(ServerAddress("http://127.0.0.1:8640/", false));
        GameData::ResetInstance();
        CloudSettings::ResetInstance();
        // Captures this and reads deviceNow at each call, so a test moves the clock by assigning
        // the field.
        Utilities::SetDateTimeSource([this] { return DeviceDateTime{.unixSeconds = deviceNow}; });
        ServicesBootstrap::isServicesInit = true;
        EventsManager::UseSink(&analytics);
    }
    ~StartupFixture() override {
        // Unhooked in the destructor's body, while the analytics member still exists. The sink and
        // time source both point into this object.
        EventsManager::UseSink(nullptr);
        ServicesBootstrap::isServicesInit = false;
        Utilities::SetDateTimeSource({});
        GameData::ResetInstance();
        CloudSettings::ResetInstance();
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& event : analytics.events) names.push_back(event.name);
        return names;
    }

    double deviceNow = 1'700'000'000;
    RecordingAnalyticsSink analytics;
};

// A folder under the temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // The process id and a random number keep parallel test runs in separate folders.
        std::random_device device;
        path = std::filesystem::temp_directory_path() /
               ("brevanta-startup-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

}  // namespace game::testing
