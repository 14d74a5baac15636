/*
 * Pins down the names, parameters and parameter order of the analytics events. Calls go through
 * the static EventsManager, which reads the language and database from the attached profile and
 * hands the event to the current sink, here one that records it. Events get through once the
 * services flag is set and a sink is attached; without either they are dropped. The fixture sets
 * up this shared static state and clears it after each test.
 */
#include "game/services/EventsManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/services/RecordingAnalyticsSink.h"
#include "game/services/SaveStoreAnalytics.h"
#include "game/startup/ServicesBootstrap.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

using Event = RecordingAnalyticsSink::Event;
using Parameters = std::vector<AnalyticsParameter>;

// The sink and the services flag are static and would outlive the test. TearDown resets both,
// because the sink is a member that is destroyed with the fixture. The profile attaches and
// detaches itself.
class EventsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EventsManager::UseSink(&sink);
        ServicesBootstrap::isServicesInit = true;
        profile.language = 8;  // Hebrew
    }
    void TearDown() override {
        ServicesBootstrap::isServicesInit = false;
        EventsManager::UseSink(nullptr);
    }

    // The common pair every event but the save-file ones ends with.
    Parameters WithCommon(Parameters own) const {
        // The order matters, since events are compared as whole parameter lists: an event's own
        // parameters come first, then language, then database.
        own.push_back({"language", "he"});
        own.push_back({"database", "data_worldwide"});
        return own;
    }

    test::FakeServicesProfile profile;
    RecordingAnalyticsSink sink;
};

TEST_F(EventsManagerTest, TypedLoggersSendTheirParametersInOrderThenLanguageAndDatabase) {
    // LogEventUserStatus takes no arguments and reads both versions from the profile, so they are
    // given values of their own here.
    profile.firstVersion = "1.0.2";
    profile.version = "1.0.6";
    struct Case {
        std::function<void()> log;
        Event expected;
    };
    // Some parameters are easy to mix up. LogEventAdSource takes the adapter first but sends
    // "from" before "source", and LogEventBug sends its first argument as "answer".
    // LogEventWithLanguageParameter adds the database as well as the language, while
    // LogEventWithOutParameters adds nothing.
    const Case cases[] = {
        {[] { EventsManager::LogEventQuestionFinish(10, "MESSI"); },
         {"finish_question", WithCommon({{"count", "10"}, {"answer", "MESSI"}})}},
        {[] { EventsManager::LogEventQuestionFinishChampion(2, "PELE"); },
         {"finish_question_champion", WithCommon({{"count", "2"}, {"answer", "PELE"}})}},
        {[] { EventsManager::LogEventFailedIn5Tries("ZIDANE"); },
         {"failed_in_5_tries", WithCommon({{"answer", "ZIDANE"}})}},
        {[] { EventsManager::LogEventBug("HintFewLetterLogic", "1.0.6"); },
         {"event_bug", WithCommon({{"answer", "HintFewLetterLogic"}, {"version", "1.0.6"}})}},
        {[] { EventsManager::LogEventRewardedFinish("wheel"); },
         {"vidora_rewarded_finish", WithCommon({{"from", "wheel"}})}},
        {[] { EventsManager::LogEventRewardedFail("general"); },
         {"vidora_rewarded_failed", WithCommon({{"from", "general"}})}},
        {[] { EventsManager::LogEventAdSource("SomeAdapter", "rewarded"); },
         {"ad_source", WithCommon({{"from", "rewarded"}, {"source", "SomeAdapter"}})}},
        {[] { EventsManager::LogEventSpinWheel(1); },
         {"spin_wheel", WithCommon({{"count", "1"}})}},
        {[] { EventsManager::LogEventRateUs(5); }, {"rate_us", WithCommon({{"count", "5"}})}},
        {[] { EventsManager::LogEventMissingFlag("IL"); },
         {"missing_flag", WithCommon({{"from", "IL"}})}},
        {[] { EventsManager::LogEventUserStatus(); },
         {"user_status", WithCommon({{"first_version", "1.0.2"}, {"version", "1.0.6"}})}},
        {[] { EventsManager::LogEventErrorWhileSaving("disk full"); },
         {"error_while_saving", WithCommon({{"from", "disk full"}})}},
        {[] { EventsManager::LogEventOurGamesClickOnDownLoad("Word Hunt"); },
         {"ourapp_click_on_download", WithCommon({{"app_name", "Word Hunt"}})}},
        {[] { EventsManager::LogEventOurGamesClickOnCollect("Word Hunt"); },
         {"ourapp_click_on_collect", WithCommon({{"app_name", "Word Hunt"}})}},
        {[] { EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstSpin); },
         {"first_spin", WithCommon({})}},
        {[] { EventsManager::LogEventWithOutParameters(EventsManager::EventErrorFilesNotFound); },
         {"error_files_not_found", {}}},
    };
    for (const auto& c : cases) {
        sink.events.clear();
        c.log();
        // Stops the test if nothing was sent, because the next line reads the first element.
        ASSERT_EQ(sink.events.size(), 1u) << c.expected.name;
        EXPECT_EQ(sink.events[0], c.expected) << c.expected.name;
    }
}

TEST_F(EventsManagerTest, CommonParametersAreReadAtTheMomentOfLogging) {
    EventsManager::LogEventSpinWheel(1);
    // Slot 0 is sent as "en". The event already recorded must keep "he", while the next one picks
    // up both new values.
    profile.language = 0;
    profile.dataBase = "data_other";
    EventsManager::LogEventSpinWheel(2);
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].parameters, WithCommon({{"count", "1"}}));
    EXPECT_EQ(sink.events[1].parameters,
              (Parameters{{"count", "2"}, {"language", "en"}, {"database", "data_other"}}));
}

TEST_F(EventsManagerTest, EventsBeforeTheServicesStartAreDroppedNotQueued) {
    ServicesBootstrap::isServicesInit = false;
    EventsManager::LogEventWithOutParameters(EventsManager::EventErrorLoadFromNewFile);
    EventsManager::LogEventQuestionFinish(1, "MESSI");
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventConsentError);
    EXPECT_TRUE(sink.events.empty());

    // Opening the gate and logging once gives exactly one event, so none of the three earlier
    // calls was kept for later.
    ServicesBootstrap::isServicesInit = true;
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstRewarded);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].name, "first_rewarded");
}

TEST_F(EventsManagerTest, NoSinkDropsEventsQuietly) {
    // The services flag is still on from SetUp, so the missing sink alone is what drops the event.
    EventsManager::UseSink(nullptr);
    EventsManager::LogEventSpinWheel(1);
    EXPECT_TRUE(sink.events.empty());
}

// The lookup matches the exact star count and does not ask whether a milestone has been passed: 11
// gives no event even though 10 has one. It depends on neither profile nor sink, so it runs
// without the fixture.
TEST(EventsManagerStars, OnlyTheExactMilestonesHaveAStarEvent) {
    const std::pair<int, std::optional<std::string_view>> cases[] = {
        {5, "gain_5_stars"},       {10, "gain_10_stars"},   {20, "gain_20_stars"},
        {50, "gain_50_stars"},     {100, "gain_100_stars"}, {250, "gain_250_stars"},
        {500, "gain_500_stars"},   {1000, "gain_1000_stars"}, {11, std::nullopt},
        {0, std::nullopt},         {9, std::nullopt},       {1001, std::nullopt},
    };
    for (const auto& [stars, event] : cases) EXPECT_EQ(EventsManager::StarMilestoneEvent(stars), event) << stars;
}

TEST_F(EventsManagerTest, SaveStoreEventsReachAnalytics) {
    SaveStoreAnalytics events;
    // Called through the interface, the way a save store that knows only ISaveStoreEvents would do
    // it.
    ISaveStoreEvents& store = events;
    store.ErrorLoadFromNewFile();
    store.ErrorLoadFromExtraFile();
    store.ErrorFilesNotFound();
    store.ErrorWhileSaving("cannot write game_data_new.json");
    // The three load errors carry no parameters at all, while a failed save carries its message
    // under "from" and the common pair.
    const std::vector<Event> expected{
        {"error_load_from_new_file", {}},
        {"error_load_from_extra_file", {}},
        {"error_files_not_found", {}},
        {"error_while_saving", WithCommon({{"from", "cannot write game_data_new.json"}})},
    };
    EXPECT_EQ(sink.events, expected);
}

}  // namespace
}  // namespace game
