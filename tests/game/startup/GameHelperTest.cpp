/*
 * Runs a GameHelper inside a small world with a hand-moved clock and fake services. Most tests
 * follow the time sync: a request goes to the time server, a bad answer leads to a probe, and
 * takeInternetTime is raised once the outcome is known. Others cover the daily reset, the return
 * from the background, reminders, start-up and flags. Nothing moves on its own: a request waits
 * until the test answers it, and routines go on only when a frame is stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "engine/core/ManualClock.h"
#include "engine/platform/FakeHttp.h"
#include "engine/scene/World.h"
#include "game/startup/GameHelper.h"
#include "tests/game/startup/StartupFixture.h"

namespace game {
namespace {

using namespace std::chrono;
using engine::HttpError;
using engine::HttpResult;

// Gives seconds since 1 January 1970 in UTC. 1 January 2025 becomes 1735689600, the number several
// tests send as text.
std::int64_t UnixOf(sys_days day, seconds time = seconds(0)) {
    return (sys_seconds(day) + time).time_since_epoch().count();
}

// Writes its calls into one list. The fixture's champion check adds to the same list, so the order
// between the two can be tested.
class RecordingNotifications : public IReminderNotifications {
public:
    void CancelNotificationsFromBar() override { calls.push_back("cancel"); }
    void RetentionNotifications() override { calls.push_back("retention"); }
    void ResendedNotifications() override { calls.push_back("resend"); }
    std::vector<std::string> calls;
};

// Knows only the paths that a test puts into available, and records each request whether it is
// found or not.
class FakePictures : public IPackagedPictures {
public:
    std::optional<engine::Sprite> Load(std::string_view path) override {
        requested.emplace_back(path);
        if (!available.contains(std::string(path))) return std::nullopt;
        return engine::Sprite{.texture = 7, .region = {0, 0, 4, 3}};
    }
    // Answers through WaitFrameFunction rather than inside the call, so tests step frames before
    // they look at the picture. The callback uses this object, which must still exist by then.
    void LoadAsync(std::string path, Done done) override {
        engine::WaitFrameFunction([this, path, done] { done(Load(path)); });
    }
    std::set<std::string> available;
    std::vector<std::string> requested;
};

class GameHelperTest : public testing::StartupFixture {
protected:
    // The loop takes the clock and the world takes the loop, so the three members must stay
    // declared in that order.
    GameHelperTest() : loop(clock), world(loop) {
        loop.MakeCurrent();
        // Without these phases a stepped frame would neither update the components nor remove the
        // nodes marked for destruction.
        loop.SetPhases({.update = [this](double dt) { world.Update(dt); },
                        .destroyDeferred = [this] { world.DestroyPending(); }});
        helper = &AddHelper(world.SceneRoot().CreateChild("GameHelper"));
        helper->takeInternetTime.Connect([this] { ++raised; });
    }
    ~GameHelperTest() override { world.ClearScene(); }

    // What the helper needs from outside is passed in here. Two of the functions use fixture
    // state, so a test can switch gameplayShowing in the middle of a run.
    GameHelper& AddHelper(engine::Node& node) {
        return node.AddComponent<GameHelper>(GameHelper::Services{
            .http = http,
            .lifecycle = lifecycle,
            .deviceUdid = "device-1",
            .probeUrl = "http://probe.test/healthz",
            .notifications = &notifications,
            .pictures = &pictures,
            .isGameplayShowing = [this] { return gameplayShowing; },
            .checkDeleteChampion = [this] { notifications.calls.push_back("check_champion"); }});
    }

    // The clock moves before the frame runs, so the frame sees dt as its step. One frame may cover
    // a long time, such as the 899 seconds of the reminder test.
    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(dt);
            loop.RunFrame();
        }
    }

    // Answers the waiting request and lets the routine go on.
    void Answer(HttpResult result) {
        // With no request waiting, this is a fatal failure and the step is skipped.
        ASSERT_TRUE(http.AnswerNext(std::move(result)));
        Step();
    }

    // Meant for syncs that succeed. An answer the helper refuses would leave a probe waiting.
    void SyncAt(std::int64_t serverSeconds) {
        helper->GetInternetTime();
        Answer(HttpResult::Success(200, std::to_string(serverSeconds)));
    }

    // The services first: they outlive the manager, which the world destroys last.
    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
    RecordingNotifications notifications;
    FakePictures pictures;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::World world;
    bool gameplayShowing = false;
    // The world owns the helper through its node, so this pointer is good only as long as the
    // world keeps that node.
    GameHelper* helper = nullptr;
    int raised = 0;
};

TEST_F(GameHelperTest, SuccessfulSyncSetsTheTrustedClock) {
    const std::int64_t newYear = UnixOf(2025y / January / 1);
    helper->GetInternetTime();
    ASSERT_EQ(http.Requests().size(), 1u);
    EXPECT_EQ(http.Requests()[0].url, CloudSettings::Instance().timerURL);
    EXPECT_EQ(http.Requests()[0].timeoutSeconds, 5);
    // The flag is already up inside the call, before any frame has been stepped.
    EXPECT_TRUE(helper->isInInternetProcces);
    EXPECT_EQ(helper->internetState, InternetState::noInternet);

    Answer(HttpResult::Success(200, std::to_string(newYear)));
    EXPECT_EQ(helper->internetState, InternetState::yesApi);
    EXPECT_FALSE(helper->isInInternetProcces);
    EXPECT_EQ(helper->currentDate.time_since_epoch().count(), newYear);
    // The device clock at the moment of the sync is kept beside the server time. TrustedNow gives
    // the server time plus the device time passed since then, so 30 seconds later it is newYear +
    // 30.
    EXPECT_EQ(helper->deltaDistance, static_cast<std::int64_t>(deviceNow));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(http.Requests().size(), 1u);  // no probe

    deviceNow += 30;
    EXPECT_EQ(helper->TrustedNow(), newYear + 30);
    // The phone's clock moved a day ahead: the trusted time follows until the next sync.
    deviceNow += 86400;
    EXPECT_EQ(helper->TrustedNow(), newYear + 30 + 86400);
    // A new sync replaces both values, so the day that the device jumped ahead drops out of the
    // result.
    SyncAt(newYear + 31);
    EXPECT_EQ(helper->TrustedNow(), newYear + 31);
}

// Whatever goes wrong with the time answer, the probe alone decides between noApiYeaInternet and
// noInternet.
TEST_F(GameHelperTest, FailedSyncFallsToTheProbe) {
    struct Case {
        const char* name;
        HttpResult timeAnswer;
        HttpResult probeAnswer;
        InternetState state;
        const char* event;
    };
    const HttpResult probeUp = HttpResult::Success(200, "ok\n");
    const HttpResult probeDown = HttpResult::Failure(HttpError::CannotConnect, "refused");
    // Some of these answers are close to valid. The 500 case carries a proper time in its body,
    // 99999999999 is above the 32-bit limit of 4294967295, and a laxer number parser would accept
    // the fraction or 0x10.
    const Case cases[] = {
        {"timeout, web up", HttpResult::Failure(HttpError::Timeout, "slow"), probeUp, InternetState::noApiYeaInternet,
         "api_clock_fail_internet_success"},
        {"refused, web down", HttpResult::Failure(HttpError::CannotConnect, "refused"), probeDown,
         InternetState::noInternet, "api_clock_fail_internet_fail"},
        {"status 500", HttpResult::Failure(HttpError::HttpStatus, "500", 500, "1735689600"), probeUp,
         InternetState::noApiYeaInternet, "api_clock_fail_internet_success"},
        {"text body", HttpResult::Success(200, "<html>"), probeUp, InternetState::noApiYeaInternet,
         "api_clock_fail_internet_success"},
        {"empty body", HttpResult::Success(200, ""), probeDown, InternetState::noInternet,
         "api_clock_fail_internet_fail"},
        {"fraction", HttpResult::Success(200, "1735689600.5"), probeUp, InternetState::noApiYeaInternet,
         "api_clock_fail_internet_success"},
        {"beyond 32 bits", HttpResult::Success(200, "99999999999"), probeUp, InternetState::noApiYeaInternet,
         "api_clock_fail_internet_success"},
        {"hex", HttpResult::Success(200, "0x10"), probeUp, InternetState::noApiYeaInternet,
         "api_clock_fail_internet_success"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A time from 2025 taken as valid would overwrite day 5 of 2020 and show up in the check
        // below.
        GameData::Instance().dayOfYear = 5;
        GameData::Instance().year = 2020;
        // The time base of an earlier sync has to survive a failure, so it is noted here and
        // compared at the end.
        const auto dateBefore = helper->currentDate;
        const auto deltaBefore = helper->deltaDistance;
        analytics.events.clear();
        raised = 0;
        const std::size_t before = http.Requests().size();

        helper->GetInternetTime();
        Answer(c.timeAnswer);
        // Two more than before: the time request, and the probe sent during the step inside
        // Answer.
        ASSERT_EQ(http.Requests().size(), before + 2);
        EXPECT_EQ(http.Requests().back().url, "http://probe.test/healthz");
        EXPECT_EQ(raised, 0);  // told only once the probe has decided
        Answer(c.probeAnswer);

        EXPECT_EQ(helper->internetState, c.state);
        EXPECT_EQ(EventNames(), std::vector<std::string>{c.event});
        ASSERT_EQ(analytics.events.size(), 1u);
        EXPECT_EQ(analytics.events[0].parameters.at(0).name, "language");
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(helper->currentDate, dateBefore);
        EXPECT_EQ(helper->deltaDistance, deltaBefore);
        EXPECT_EQ(GameData::Instance().dayOfYear, 5);  // no daily reset
        EXPECT_FALSE(helper->isInInternetProcces);
    }
}

TEST_F(GameHelperTest, AListenerAskingForASyncInsideTheEventIsIgnored) {
    // Hearts and the wheel recompute on the event; one that asks for a fresh sync from there
    // must not start a second request in a loop.
    helper->takeInternetTime.Connect([this] { helper->GetInternetTime(); });
    // The event is raised on two paths, straight after a good time answer and after the probe, so
    // both are tried.
    for (const bool timeServerUp : {true, false}) {
        SCOPED_TRACE(timeServerUp ? "after a sync" : "after a probe");
        const std::size_t before = http.Requests().size();
        helper->GetInternetTime();
        if (timeServerUp) {
            Answer(HttpResult::Success(200, "1735689600"));
        } else {
            Answer(HttpResult::Failure(HttpError::CannotConnect, "refused"));
            Answer(HttpResult::Success(200, "ok\n"));
        }
        EXPECT_EQ(http.Requests().size(), before + (timeServerUp ? 1 : 2));
        // A request still waiting here would be one that the listener had started.
        EXPECT_EQ(http.WaitingCount(), 0u);
        EXPECT_FALSE(helper->isInInternetProcces);
    }
}

TEST_F(GameHelperTest, TimeAnswerWithSurroundingWhiteSpaceIsAccepted) {
    helper->GetInternetTime();
    // The space and the line break around the digits are dropped, while other text in the body
    // makes the answer fail.
    Answer(HttpResult::Success(200, " 1735689600\n"));
    EXPECT_EQ(helper->internetState, InternetState::yesApi);
    EXPECT_EQ(helper->currentDate.time_since_epoch().count(), 1735689600);
}

// Calls made while the time request is out are dropped, not queued: the answer raises the event
// once, and the next request comes only from the next call.
TEST_F(GameHelperTest, SecondSyncWhileOneIsInFlightIsIgnored) {
    helper->GetInternetTime();
    helper->GetInternetTime();
    Step(3);
    helper->GetInternetTime();
    EXPECT_EQ(http.Requests().size(), 1u);
    Answer(HttpResult::Success(200, "1735689600"));
    EXPECT_EQ(raised, 1);
    helper->GetInternetTime();
    EXPECT_EQ(http.Requests().size(), 2u);
}

// A new sync may start while a probe is out, so the two answers can arrive in the wrong order. The
// newer sync must win, and the late probe may not change the state, log an event or raise
// takeInternetTime.
TEST_F(GameHelperTest, ProbeOfAnOlderSyncDoesNotOverwriteANewerResult) {
    helper->GetInternetTime();
    Answer(HttpResult::Failure(HttpError::Timeout, "slow"));
    ASSERT_EQ(http.WaitingCount(), 1u);  // the probe
    // The id lets the test answer the probe after the newer request, against the order in which
    // they were sent.
    const auto probeId = http.NextWaiting()->id;

    helper->GetInternetTime();  // a retry while the probe is out
    // The requests are now the first time request, its probe, and the retry at index 2.
    ASSERT_EQ(http.Requests().size(), 3u);
    ASSERT_TRUE(http.Answer(http.Requests()[2].id, HttpResult::Success(200, "1735689600")));
    Step();
    EXPECT_EQ(helper->internetState, InternetState::yesApi);

    ASSERT_TRUE(http.Answer(probeId, HttpResult::Success(200, "ok")));
    Step();
    EXPECT_EQ(helper->internetState, InternetState::yesApi);
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_EQ(raised, 1);
}

// A reset comes when year and day together are later than the stored pair, not when the day number
// alone grows. Day 5 of 2025 is later than day 200 of 2024, while day 365 of 2024 is earlier than
// day 3 of 2025.
TEST_F(GameHelperTest, DayChangeTable) {
    struct Case {
        const char* name;
        int storedDay;
        int storedYear;
        sys_days serverDay;
        bool resets;
    };
    const Case cases[] = {
        {"first sync ever", -1, -1, 2024y / March / 3, true},
        {"day 365 of 2024, then 1 January 2025", 365, 2024, 2025y / January / 1, true},
        {"day 100, then day 99 (clock set back)", 100, 2024, sys_days(2024y / January / 1) + days(98), false},
        {"same day", 100, 2024, sys_days(2024y / January / 1) + days(99), false},
        {"next day", 100, 2024, sys_days(2024y / January / 1) + days(100), true},
        {"later year, earlier day", 200, 2024, 2025y / January / 5, true},
        {"day 366 of a leap year", 365, 2024, 2024y / December / 31, true},
        {"clock set back across New Year", 3, 2025, 2024y / December / 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData& profile = GameData::Instance();
        profile.dayOfYear = c.storedDay;
        profile.year = c.storedYear;
        // The one entry is given the profile's currentDataBase, which makes it the database a
        // reset applies to. Its 9 and its champion object are there to be cleared or kept.
        profile.levelsDataBase.assign(1, LevelsDataBase{});
        profile.levelsDataBase[0].dataBase = profile.currentDataBase;
        profile.levelsDataBase[0].championQuestionSolvedDay = 9;
        profile.levelsDataBase[0].championObject = ChampionObject{.questionSolved = 4};

        // The time is 13:00 rather than midnight, so the hours must not disturb the day number.
        SyncAt(UnixOf(c.serverDay, hours(13)));
        const year_month_day date(c.serverDay);
        // Days since 1 January plus one, so 1 January is day 1. For 3 March 2024 it is 31 + 29 + 3
        // = 63.
        const int day = static_cast<int>((c.serverDay - sys_days(date.year() / January / 1)).count()) + 1;
        const LevelsDataBase& dataBase = profile.levelsDataBase[0];
        if (c.resets) {
            EXPECT_EQ(profile.dayOfYear, day);
            EXPECT_EQ(profile.year, static_cast<int>(date.year()));
            EXPECT_EQ(dataBase.championQuestionSolvedDay, 0);
            EXPECT_FALSE(dataBase.championObject.has_value());
        } else {
            // A clock set back leaves the stored day alone as well. With day 100 kept after a sync
            // on day 99, a later sync on day 100 is not a new day and brings no second reset.
            EXPECT_EQ(profile.dayOfYear, c.storedDay);
            EXPECT_EQ(profile.year, c.storedYear);
            EXPECT_EQ(dataBase.championQuestionSolvedDay, 9);
            EXPECT_TRUE(dataBase.championObject.has_value());
        }
    }
}

TEST_F(GameHelperTest, DayChangeDuringPlayMarksTheChampionRunInsteadOfDroppingIt) {
    GameData& profile = GameData::Instance();
    profile.levelsDataBase.assign(1, LevelsDataBase{});
    profile.levelsDataBase[0].dataBase = profile.currentDataBase;
    profile.levelsDataBase[0].championObject = ChampionObject{};
    // With gameplay showing, the run stays and is only marked through needsToDelete. The table
    // test makes the same change with gameplay hidden, where the run is dropped at once.
    gameplayShowing = true;
    SyncAt(UnixOf(2025y / June / 1));
    ASSERT_TRUE(profile.levelsDataBase[0].championObject.has_value());
    EXPECT_TRUE(profile.levelsDataBase[0].championObject->needsToDelete);
}

// This test sets up no database, so the sync has nothing to reset, but the day must still be
// stored.
TEST_F(GameHelperTest, DayChangeWithoutCurrentDataBaseOnlyRecordsTheDay) {
    SyncAt(UnixOf(2025y / January / 1));
    EXPECT_EQ(GameData::Instance().dayOfYear, 1);
    EXPECT_EQ(GameData::Instance().year, 2025);
}

// There are three outcomes: nothing before the main menu, an event without a request after an ad,
// and otherwise a request with the notifications cancelled.
TEST_F(GameHelperTest, ReturnFromBackground) {
    struct Case {
        const char* name;
        bool mainMenuStarted;
        bool fromAd;
        std::size_t requests;
        // Zero for the last case, because its event waits for the server, which is answered only
        // after the checks.
        int raisedAtEndOfFrame;
        std::vector<std::string> notificationCalls;
    };
    const Case cases[] = {
        {"before the main menu", false, false, 0, 0, {}},
        {"back from an ad", true, true, 0, 1, {}},
        {"back from elsewhere", true, false, 1, 0, {"cancel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        helper->isStartSessionMainMenu = c.mainMenuStarted;
        helper->pauseFromAds = c.fromAd;
        notifications.calls.clear();
        raised = 0;
        const std::size_t before = http.Requests().size();
        lifecycle.EnterBackground();
        lifecycle.EnterForeground();
        EXPECT_EQ(raised, 0);  // deferred to the end of the frame
        Step();
        EXPECT_EQ(http.Requests().size() - before, c.requests);
        EXPECT_EQ(raised, c.raisedAtEndOfFrame);
        EXPECT_EQ(notifications.calls, c.notificationCalls);
        // The flag covers one return. Left set, it would make the next real return skip its sync.
        if (c.mainMenuStarted) {
            EXPECT_FALSE(helper->pauseFromAds);
        }
        // Ends the sync that a case has started, since a request still out would make the helper
        // ignore the next one.
        http.AnswerAll(HttpResult::Success(200, "1735689600"));
        Step();
    }
}

TEST_F(GameHelperTest, TheFocusBackFromALinkEndsTheTripWithoutASync) {
    helper->isStartSessionMainMenu = true;
    const std::size_t before = http.Requests().size();
    // The focus goes and comes back here without the app entering the background.
    lifecycle.LoseFocus();
    lifecycle.RegainFocus();
    Step();
    EXPECT_EQ(raised, 0) << "a focus change of its own is not a return";
    // With the flag set, the same focus change ends the trip: the event is raised once and no
    // request is sent.
    helper->pauseFromAds = true;
    lifecycle.LoseFocus();
    lifecycle.RegainFocus();
    Step();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(helper->pauseFromAds);
    EXPECT_EQ(http.Requests().size(), before);
    // The next real return syncs again.
    lifecycle.EnterBackground();
    lifecycle.EnterForeground();
    Step();
    EXPECT_EQ(http.Requests().size(), before + 1);
}

TEST_F(GameHelperTest, RemindersRefreshEvery900Seconds) {
    auto resends = [this] { return std::count(notifications.calls.begin(), notifications.calls.end(), "resend"); };
    Step(1, 899.0);
    EXPECT_EQ(resends(), 0);
    // 899 + 1.5 passes the 900 seconds by half a second. The cooldown restarts at a full 900, so
    // the excess is not carried over.
    Step(1, 1.5);
    EXPECT_EQ(resends(), 1);
    EXPECT_FLOAT_EQ(helper->notificationCoolDown, 900);
    Step(1, 899.0);
    EXPECT_EQ(resends(), 1);
    // 899 + 1 uses up the cooldown exactly, and reaching zero is enough.
    Step(1, 1.0);
    EXPECT_EQ(resends(), 2);
}

TEST_F(GameHelperTest, InitRunsTheStartUpCallsInOrder) {
    GameData::Instance().isFirstEnter = true;
    helper->InitGameHelper();
    EXPECT_TRUE(helper->isFirstSession);
    // The whole list is compared, so an extra or repeated call fails just as a wrong order does.
    EXPECT_EQ(notifications.calls, (std::vector<std::string>{"cancel", "retention", "resend", "check_champion"}));
    EXPECT_EQ(helper->deviceUdid, "device-1");
}

// The first helper's node ends up under the persistent root although it was created under the
// scene root. A later helper has its own node destroyed and leaves instance as it was.
TEST_F(GameHelperTest, OneManagerPerRun) {
    EXPECT_EQ(GameHelper::instance, helper);
    EXPECT_EQ(helper->GetNode().Parent(), &world.PersistentRoot());
    engine::Node& second = world.SceneRoot().CreateChild("GameHelper 2");
    AddHelper(second);
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(GameHelper::instance, helper);
    // The step lets the world remove the second node before the lifecycle events come.
    Step();
    // The survivor still answers the lifecycle.
    helper->isStartSessionMainMenu = true;
    lifecycle.EnterBackground();
    lifecycle.EnterForeground();
    Step();
    // The request shows that removing the second helper did not cut the first one off from the
    // lifecycle.
    EXPECT_EQ(http.Requests().size(), 1u);
    http.AnswerAll(HttpResult::Success(200, "1"));
    Step();
}

TEST_F(GameHelperTest, CountryFlagIsShownOrReportedOncePerRun) {
    pictures.available = {"flags/PT"};
    engine::Node& row = world.SceneRoot().CreateChild("Row");
    engine::Node& flagNode = row.CreateChild("Flag", false);
    auto& flag = flagNode.AddComponent<engine::Image>(engine::Sprite{});

    row.StartRoutine(helper->GetCountryFlag("PT", flag));
    // The picture is not answered inside the call, so the routine needs frames before it can show
    // the flag.
    Step(2);
    EXPECT_TRUE(flagNode.ActiveSelf());
    EXPECT_EQ(flag.GetSprite().texture, 7u);
    EXPECT_TRUE(analytics.events.empty());

    flagNode.SetActive(false);
    row.StartRoutine(helper->GetCountryFlag("XX", flag));
    // With two misses in one run only the first is reported, so the parameter checked below must
    // be XX.
    row.StartRoutine(helper->GetCountryFlag("YY", flag));
    Step(2);
    EXPECT_FALSE(flagNode.ActiveSelf());
    ASSERT_EQ(EventNames(), std::vector<std::string>{"missing_flag"});
    EXPECT_EQ(analytics.events[0].parameters.at(0).name, "from");
    EXPECT_EQ(analytics.events[0].parameters.at(0).value, "XX");
}

TEST_F(GameHelperTest, CountryFlagOfAGoneRowIsNeverTouched) {
    pictures.available = {"flags/PT"};
    engine::Node& row = world.SceneRoot().CreateChild("Row");
    auto& flag = row.CreateChild("Flag").AddComponent<engine::Image>(engine::Sprite{});
    row.StartRoutine(helper->GetCountryFlag("PT", flag));
    // The routine runs on the row, so destroying the row has to stop it while the picture is still
    // on its way.
    row.Destroy();
    Step(3);  // would use freed memory under the sanitizers if the routine went on
    EXPECT_TRUE(analytics.events.empty());
}

// This lookup returns its picture at once, without a routine, and has no limit per run: two misses
// of the same nation log two events.
TEST_F(GameHelperTest, NationFlagIsReportedEveryTimeItIsMissing) {
    pictures.available = {"FootballFlags/Portugal"};
    EXPECT_TRUE(helper->GetFootbalFlag("Portugal").has_value());
    EXPECT_FALSE(helper->GetFootbalFlag("Atlantis").has_value());
    EXPECT_FALSE(helper->GetFootbalFlag("Atlantis").has_value());
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"missing_flag", "missing_flag"}));
    // The nation's name is appended to the folder as it stands.
    EXPECT_EQ(pictures.requested.back(), "FootballFlags/Atlantis");
}

}  // namespace
}  // namespace game
