/*
 * Checks how a count of watched videos maps to a prize tier and its bonus, when a new date clears
 * that count, and which date counts as today. The first two tests call the static functions with
 * plain values, using a profile built on the spot for the reset. The last one needs a running
 * world: its fixture supplies a fake device clock and a fake server, and a sync with that server
 * moves the date from one to the other. The final steps join the two halves by resetting the
 * shared profile with the synced date.
 */
#include "game/features/WatchVideoProgress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/platform/FakeHttp.h"
#include "engine/scene/World.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"

namespace game {
namespace {

using namespace std::chrono;

// Counts from midnight UTC of the day. An hour taken from a local time must therefore have the
// offset removed first: 23:59 at two hours east is passed as 21:59.
std::int64_t UnixOf(year_month_day day, seconds time = seconds(0)) {
    return (sys_seconds(sys_days(day)) + time).time_since_epoch().count();
}

TEST(WatchVideoTiers, TheCountStandsInTheTierItFills) {
    // The tiers need 3, 5, 7 and 9 videos, 24 for a full round, and then start over. A count of 23
    // leaves 23 - 3 - 5 - 7 = 8 done in tier 4, and 27 is one round plus 3, so tier 2 with none
    // done. The largest 32-bit value leaves 7 after whole rounds, the same place as 7 itself. A
    // negative count is treated as zero.
    const struct {
        std::int32_t watched;
        std::int32_t index, needed, done;
    } cases[] = {
        {0, 1, 3, 0},  {2, 1, 3, 2},  {3, 2, 5, 0},  {7, 2, 5, 4},  {8, 3, 7, 0},   {10, 3, 7, 2},
        {15, 4, 9, 0}, {23, 4, 9, 8}, {24, 1, 3, 0}, {27, 2, 5, 0}, {-4, 1, 3, 0}, {2147483647, 2, 5, 4},
    };
    for (const auto& c : cases) {
        const auto tier = WatchVideoProgress::Locate(c.watched);
        EXPECT_EQ(tier.currentIndex, c.index) << c.watched;
        EXPECT_EQ(tier.currentAmountPrize, c.needed) << c.watched;
        EXPECT_EQ(tier.currentAmount, c.done) << c.watched;
    }
    const struct {
        std::int32_t tier, coins, hints;
    } bonuses[] = {{1, 50, 1}, {2, 100, 2}, {3, 150, 3}, {4, 200, 4}};
    for (const auto& b : bonuses) {
        EXPECT_EQ(WatchVideoProgress::BonusOf(b.tier).coins, b.coins);
        EXPECT_EQ(WatchVideoProgress::BonusOf(b.tier).hints, b.hints);
    }
}

TEST(WatchVideoDailyReset, ALaterDateResetsTheProgressYearIncluded) {
    // A stored year of 0 marks a record without a year, where a different day number is enough to
    // reset: 365 against 1 resets although 1 is smaller. With a year present the date must be
    // later, so a clock set back keeps the progress.
    const struct {
        const char* what;
        std::int32_t storedYear, storedDay;
        WatchVideoProgress::Day today;
        bool resets;
    } cases[] = {
        {"the same day", 2026, 200, {2026, 200}, false},
        {"the next day", 2026, 200, {2026, 201}, true},
        {"New Year", 2026, 365, {2027, 1}, true},
        {"New Year after a leap year", 2028, 366, {2029, 1}, true},
        {"a year later, same day of the year", 2026, 200, {2027, 200}, true},
        {"the clock went back a day", 2026, 201, {2026, 200}, false},
        {"the clock went back a year", 2027, 1, {2026, 365}, false},
        {"a file without the year, another day", 0, 365, {2027, 1}, true},
        {"a file without the year, the same day", 0, 200, {2026, 200}, false},
        {"a fresh profile", 0, 0, {2026, 1}, true},
    };
    for (const auto& c : cases) {
        GameData profile;
        // A starting count other than zero lets the check below tell a reset from a record left
        // alone.
        profile.watchVideoAmount = 9;
        profile.watchVideoLastConnectYear = c.storedYear;
        profile.watchVideoLastConnectDay = c.storedDay;
        EXPECT_EQ(WatchVideoProgress::ResetIfNewDay(profile, c.today), c.resets) << c.what;
        EXPECT_EQ(profile.watchVideoAmount, c.resets ? 0 : 9) << c.what;
        // A reset must also store the new date, or the next call on the same day would clear the
        // count again.
        if (c.resets) {
            EXPECT_EQ(profile.watchVideoLastConnectYear, c.today.year) << c.what;
            EXPECT_EQ(profile.watchVideoLastConnectDay, c.today.dayOfYear) << c.what;
        }
    }
}

// Today by the device clock before the first sync, by the trusted clock after it, in the device's
// time zone both times.
class WatchVideoTodayTest : public ::testing::Test {
protected:
    WatchVideoTodayTest() : loop(clock), world(loop) {
        loop.MakeCurrent();
        loop.SetPhases({.update = [this](double dt) { world.Update(dt); }});
        // The source reads both members at each call, so a test moves the device clock by
        // assigning to them. It captures the fixture, which is why the destructor has to replace
        // it.
        Utilities::SetDateTimeSource([this] { return DeviceDateTime{.unixSeconds = device, .utcOffsetSeconds = offset}; });
        helper = &world.SceneRoot().CreateChild("GameHelper").AddComponent<GameHelper>(
            GameHelper::Services{.http = http, .lifecycle = lifecycle, .deviceUdid = "d", .probeUrl = "http://probe.test/"});
        clock.Advance(1.0 / 60);
        loop.RunFrame();
    }
    ~WatchVideoTodayTest() override {
        world.ClearScene();
        Utilities::SetDateTimeSource({});
        GameData::ResetInstance();
    }

    // The request has to be pending before it can be answered, and a frame runs before the state
    // is checked. The server's answer is the plain Unix time in seconds, as text.
    void Sync(std::int64_t serverSeconds) {
        helper->GetInternetTime();
        ASSERT_TRUE(http.AnswerNext(engine::HttpResult::Success(200, std::to_string(serverSeconds))));
        clock.Advance(1.0 / 60);
        loop.RunFrame();
        ASSERT_EQ(helper->internetState, InternetState::yesApi);
    }
    void Expect(std::int32_t year, std::int32_t day, const char* when) {
        const auto today = WatchVideoProgress::Today();
        EXPECT_EQ(today.year, year) << when;
        EXPECT_EQ(today.dayOfYear, day) << when;
    }

    // The order of these members matters: the loop is built on the clock and the world on the
    // loop, and destruction runs the other way, so the world goes before the services handed to
    // its helper.
    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::World world;
    GameHelper* helper = nullptr;
    double device = 0;
    std::int32_t offset = 0;
};

TEST_F(WatchVideoTodayTest, TheDayTurnsAtLocalMidnightAndAtNewYear) {
    offset = 2 * 3600;
    // 21:59 UTC is 23:59 at two hours east. Two minutes later the local date is already 1 January
    // while UTC is still on 31 December, so a date taken without the offset would fail here.
    device = static_cast<double>(UnixOf(2026y / December / 31, hours(21) + minutes(59)));
    Expect(2026, 365, "device clock, 23:59 local");
    device += 120;
    Expect(2027, 1, "device clock, 00:01 local");

    // The device clock is a year off; the server's time wins once synced.
    device = static_cast<double>(UnixOf(2025y / March / 1));
    Sync(UnixOf(2026y / December / 31, hours(21) + minutes(59) + seconds(30)));
    Expect(2026, 365, "trusted clock, 23:59:30 local");
    // After the sync the device clock still measures the time passed: 60 seconds more on it take
    // the trusted 23:59:30 to 00:00:30, even though its own date is in 2025.
    device += 60;
    Expect(2027, 1, "trusted clock, 00:00:30 local");

    GameData& profile = GameData::Instance();
    // Day 1 follows day 365 here, so the day number alone would look like a step back; the stored
    // year makes it a later date.
    profile.watchVideoLastConnectYear = 2026;
    profile.watchVideoLastConnectDay = 365;
    profile.watchVideoAmount = 20;
    EXPECT_TRUE(WatchVideoProgress::ResetIfNewDay(profile, WatchVideoProgress::Today()));
    EXPECT_EQ(profile.watchVideoAmount, 0);
    EXPECT_EQ(profile.watchVideoLastConnectYear, 2027);
}

}  // namespace
}  // namespace game
