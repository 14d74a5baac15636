/*
 * Runs analytics events and the start-up language choice against a GameData seen through its
 * GameDataServicesProfile view. The fixture installs the view as the current ServicesProfile and a
 * recording sink for the events, so a test sets fields on the profile, logs an event or applies a
 * system locale, and then reads the captured parameters or the profile itself.
 */
#include "game/services/GameDataServicesProfile.h"

#include <gtest/gtest.h>

#include "game/services/EventsManager.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/RecordingAnalyticsSink.h"
#include "game/services/ServicesProfile.h"
#include "game/startup/ServicesBootstrap.h"

namespace game {
namespace {

class GameDataServicesProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServicesProfile::Use(&view);
        EventsManager::UseSink(&sink);
        ServicesBootstrap::isServicesInit = true;
    }
    void TearDown() override {
        // Both Use calls were given addresses of fixture members, so they are cleared here, while
        // those members are still alive.
        ServicesBootstrap::isServicesInit = false;
        EventsManager::UseSink(nullptr);
        ServicesProfile::Use(nullptr);
    }

    GameData profile;
    // Built from profile, so it has to be declared after it; fields the tests change later still
    // show through.
    GameDataServicesProfile view{profile};
    RecordingAnalyticsSink sink;
};

TEST_F(GameDataServicesProfileTest, EventsCarryTheProfilesLanguageAndDatabase) {
    profile.currentLanguage = 8;
    EventsManager::LogEventSpinWheel(2);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].parameters,
              (std::vector<AnalyticsParameter>{{"count", "2"}, {"language", "he"}, {"database", "data_worldwide"}}));
}

TEST_F(GameDataServicesProfileTest, UserStatusReadsTheProfilesVersions) {
    profile.gameFirstVersion = "1.0.2";
    profile.gameVersion = "1.0.6";
    EventsManager::LogEventUserStatus();
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].parameters[0], (AnalyticsParameter{"first_version", "1.0.2"}));
    EXPECT_EQ(sink.events[0].parameters[1], (AnalyticsParameter{"version", "1.0.6"}));
}

TEST_F(GameDataServicesProfileTest, LanguageAtStartWritesTheProfileUntilThePlayerPicks) {
    LanguageUtilities::ApplyLanguageAtStart(view, "pt_BR.UTF-8");
    EXPECT_EQ(profile.currentLanguage, 4);
    profile.isChangeLanguage = true;
    // German would be slot 2; the flag set above keeps slot 4.
    LanguageUtilities::ApplyLanguageAtStart(view, "de_DE.UTF-8");
    EXPECT_EQ(profile.currentLanguage, 4);
}

}  // namespace
}  // namespace game
