/*
 * Checks when local reminders fire, what they say and which profile records they mark, by running
 * the controller against a schedule on disk and a device clock the test sets. A test moves that
 * clock with At, sets flags on the helper, the profile or the cloud settings, calls the
 * controller, then compares the pending entries with the records in GameData. The schedule holds
 * local date-times while the records hold UTC seconds, so the two are compared through the zone
 * offset. GameData, CloudSettings and the date-time source are shared across the process, so the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/platform/FakeHttp.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/RecordingNotificationPoster.h"
#include "engine/scene/World.h"
#include "game/features/NotificationController.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace engine {
// Failures name the date-times, not their bytes.
void PrintTo(const LocalDateTime& t, std::ostream* out) { *out << t.ToText(); }
}  // namespace engine

namespace game {
namespace {

using namespace std::chrono;
using engine::LocalDateTime;

constexpr std::int64_t kDay = 24 * 3600;

// Reads the wall-clock time as if it were UTC, so a caller with a local time has to subtract the
// zone offset itself, as At does.
std::int64_t UnixOf(year_month_day day, int hour, int minute, int second = 0) {
    return (sys_days(day) + hours(hour) + minutes(minute) + seconds(second)).time_since_epoch().count();
}

// The device clock at a moment of 2026-12-23 in a zone `offsetHours` east of UTC, the profile
// and the remote settings fresh, the schedule in a folder of its own and shown on a recording
// tray, and the run-wide manager whose flags the reminders read and set.
class NotificationControllerTest : public ::testing::Test {
protected:
    NotificationControllerTest() : loop(clock), world(loop) {
        GameData::ResetInstance();
        CloudSettings::ResetInstance();
        std::random_device random;
        // The random number keeps test processes that run side by side out of each other's
        // schedule file.
        folder = std::filesystem::temp_directory_path() / ("brevanta-reminders-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        auto poster = std::make_unique<engine::RecordingNotificationPoster>();
        // The raw pointer has to be taken before the poster moves into the schedule, because the
        // unique_ptr is null afterwards.
        tray = poster.get();
        notifications = std::make_unique<engine::Notifications>(folder / "notifications.json", std::move(poster));
        controller = std::make_unique<NotificationController>(*notifications);
        // The lambda reads now and offsetHours on each call, so changing either moves the device
        // clock at once. It captures the fixture, so the destructor has to take it out again.
        Utilities::SetDateTimeSource([this] {
            return DeviceDateTime{.unixSeconds = static_cast<double>(now), .utcOffsetSeconds = offsetHours * 3600};
        });
        loop.MakeCurrent();
        loop.SetPhases({.update = [this](double dt) { world.Update(dt); },
                        .destroyDeferred = [this] { world.DestroyPending(); }});
        helper = &world.SceneRoot().CreateChild("GameHelper").AddComponent<GameHelper>(
            GameHelper::Services{.http = http, .lifecycle = lifecycle, .probeUrl = "http://probe.test/"});
        clock.Advance(1.0 / 60);
        loop.RunFrame();
    }
    ~NotificationControllerTest() override {
        // The scene goes first, while the http and lifecycle fakes handed to its helper still
        // exist.
        world.ClearScene();
        controller.reset();
        Utilities::SetDateTimeSource({});
        GameData::ResetInstance();
        CloudSettings::ResetInstance();
        // With an error_code, a failed removal is reported there instead of thrown; an exception
        // leaving a destructor would end the test process.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // The device clock at local `hour`:`minute` of 2026-12-23.
    void At(int hour, int minute, int second = 0) {
        // Local time minus the offset gives UTC: 09:00 at two hours east is stored as 07:00 UTC.
        now = UnixOf(year{2026} / December / 23, hour, minute, second) - offsetHours * 3600;
    }

    // Selects by the entry's data, which holds the name of its kind, since several entries can
    // share one kind. The schedule's own order is kept, and the tests compare against it.
    std::vector<engine::ScheduledNotification> Pending(notificationId kind) const {
        std::vector<engine::ScheduledNotification> found;
        for (auto& entry : notifications->Pending())
            if (entry.data == NotificationIdName(kind)) found.push_back(entry);
        return found;
    }

    std::vector<LocalDateTime> FireTimes(notificationId kind) const {
        std::vector<LocalDateTime> times;
        for (const auto& entry : Pending(kind)) times.push_back(entry.fireAt);
        return times;
    }

    // The year comes last so that it can default to 2026, whereas LocalDateTime itself takes it
    // first.
    static LocalDateTime Local(int month, int day, int hour, int minute, int second = 0, int year = 2026) {
        return {year, month, day, hour, minute, second};
    }

    std::filesystem::path folder;
    // Not owned: the poster belongs to notifications and is valid only as long as that is.
    engine::RecordingNotificationPoster* tray = nullptr;
    std::unique_ptr<engine::Notifications> notifications;
    std::unique_ptr<NotificationController> controller;
    // UTC seconds of the device clock that the reminders read. The ManualClock below only drives
    // frames, so advancing one does not move the other.
    std::int64_t now = 0;
    int offsetHours = 2;
    test::FakeServicesProfile language;
    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
    // The loop is built on the clock and the world on the loop, so these three fields must stay in
    // this order; destruction then runs the other way round.
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::World world;
    // Owned by the scene, so it dangles once the destructor has cleared the world.
    GameHelper* helper = nullptr;
};

TEST_F(NotificationControllerTest, AFirstRunSchedulesTheOnboardingRemindersAtTheirClockTimes) {
    struct Case {
        int hour, minute;
        LocalDateTime day1, day2, day3;
    };
    // Each reminder is placed by its own clock time. Day n falls n - 1 days after the launch date,
    // or n days after if that time has already passed today. At 10:40 the 10:50 reminder still
    // fires today, but 10:35 and 10:15 are past, so days 2 and 3 slip to the 25th and 26th.
    const Case cases[] = {
        {9, 0, Local(12, 23, 10, 50), Local(12, 24, 10, 35), Local(12, 25, 10, 15)},
        {11, 0, Local(12, 24, 10, 50), Local(12, 25, 10, 35), Local(12, 26, 10, 15)},
        {10, 40, Local(12, 23, 10, 50), Local(12, 25, 10, 35), Local(12, 26, 10, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        // Each case plays a first run, so both the profile and the pending entries of the case
        // before are cleared; the exact lists below would otherwise mix runs.
        GameData::ResetInstance();
        for (const auto& entry : notifications->Pending()) notifications->Cancel(entry.id);
        // The seconds of the launch minute carry over to every reminder.
        At(c.hour, c.minute, 17);
        helper->isFirstSession = true;
        controller->RetentionNotifications();

        auto withSeconds = [](LocalDateTime t) {
            t.second = 17;
            return t;
        };
        EXPECT_EQ(FireTimes(notificationId::retentionBoarding),
                  (std::vector{withSeconds(c.day1), withSeconds(c.day2), withSeconds(c.day3)}));
        // Records 1 to 3 belong to onboarding days 1 to 3, and records 4 and 5 to the returns
        // after 7 and 30 days. Record 0 is the day0 reminder, which ResendedNotifications handles.
        const auto& records = GameData::Instance().retentionNotificationObjects;
        for (int day = 1; day <= 3; ++day) {
            const LocalDateTime fire = FireTimes(notificationId::retentionBoarding)[static_cast<std::size_t>(day - 1)];
            // The pending entry is local and the record is UTC, so the fire time is converted back
            // before comparing.
            EXPECT_EQ(records[static_cast<std::size_t>(day)].timeToTake,
                      UnixOf(year{fire.year} / fire.month / fire.day, fire.hour, fire.minute, fire.second) -
                          offsetHours * 3600)
                << "day " << day;
        }
        // The returns keep the launch's clock time: 23 December plus 7 days is the 30th, and plus
        // 30 days is 22 January 2027.
        EXPECT_EQ(FireTimes(notificationId::retention),
                  (std::vector{withSeconds(Local(12, 30, c.hour, c.minute)),
                               withSeconds(Local(1, 22, c.hour, c.minute, 0, 2027))}));
        EXPECT_EQ(records[4].timeToTake, now + 7 * kDay);
        EXPECT_EQ(records[5].timeToTake, now + 30 * kDay);
    }
}

TEST_F(NotificationControllerTest, TheRemindersSpeakThePlayersLanguage) {
    language.language = 1;  // French
    At(9, 0);
    helper->isFirstSession = true;
    controller->RetentionNotifications();
    // The day0 and forgotWheel reminders come from this call, not from the one above. The second
    // of them needs an available spin, which a fresh profile has.
    controller->ResendedNotifications();
    const auto day7 = Pending(notificationId::retention).front();
    EXPECT_EQ(day7.title, Languagecontroller::notification_day7ghost_title[1]);
    EXPECT_EQ(day7.body, Languagecontroller::notification_day7ghost_description[1]);
    const auto day0 = Pending(notificationId::day0).front();
    EXPECT_EQ(day0.title, Languagecontroller::notification_onboarding_15min_title[1]);
    const auto wheel = Pending(notificationId::forgotWheel).front();
    EXPECT_EQ(wheel.body, Languagecontroller::notification_lucky_wheel_reminder_description[1]);
}

TEST_F(NotificationControllerTest, ALaterLaunchSchedulesOnlyTheReturnsAndMarksWhatIsDue) {
    At(9, 0);
    helper->isFirstSession = true;
    controller->RetentionNotifications();
    const std::int64_t firstLaunch = now;
    // A gap of 3600 s ends at 10:00, before the first reminder at 10:50. Two days and three hours
    // end at 12:00 on the 25th, after the last onboarding reminder at 10:15. The 7 and 30 day gaps
    // end exactly on a record's moment, which shows that an equal time already counts as due.
    struct Case {
        std::int64_t gap;
        std::vector<bool> due;  // records 0 to 5
    };
    // Records 1 to 3 fall due on days 0 to 2 after the first launch; 4 and 5 after 7 and 30 days.
    const Case cases[] = {
        {3600, {false, false, false, false, false, false}},
        {2 * kDay + 3 * 3600, {false, true, true, true, false, false}},
        {7 * kDay, {false, true, true, true, true, false}},
        {30 * kDay, {false, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        GameData& profile = GameData::Instance();
        for (auto& record : profile.retentionNotificationObjects) record.isNeedToTake = false;
        // Every launch moves records 4 and 5 to 7 and 30 days from itself, so the moments of the
        // first launch are put back before each case.
        profile.retentionNotificationObjects[4].timeToTake = firstLaunch + 7 * kDay;
        profile.retentionNotificationObjects[5].timeToTake = firstLaunch + 30 * kDay;
        helper->isNeedToOpenNotification = false;
        helper->isFirstSession = false;
        now = firstLaunch + c.gap;
        controller->RetentionNotifications();
        std::vector<bool> due;
        for (const auto& record : profile.retentionNotificationObjects) due.push_back(record.isNeedToTake);
        EXPECT_EQ(due, c.due);
        // One due record is enough to raise the helper's flag. Record 1 is the earliest here, so
        // it is due whenever any other is.
        EXPECT_EQ(helper->isNeedToOpenNotification, c.due[1]);
        // Moving the clock delivers nothing by itself, so the three entries of the first run are
        // still pending even when their time has passed.
        EXPECT_EQ(Pending(notificationId::retentionBoarding).size(), 3u) << "not scheduled again";
        EXPECT_EQ(Pending(notificationId::retention).size(), 2u) << "a launch replaces the two returns";
        // The due check has to read the old moment before the launch overwrites it: after 7 days
        // record 4 is marked due and also moved another 7 days ahead.
        EXPECT_EQ(profile.retentionNotificationObjects[4].timeToTake, now + 7 * kDay);
    }
}

TEST_F(NotificationControllerTest, APaidBonusIsNotDueAgainUnlessItRepeats) {
    GameData& profile = GameData::Instance();
    At(9, 0);
    // Both moments lie one second in the past, so by time alone both records would be due;
    // isTookBonus holds record 1 back.
    profile.retentionNotificationObjects[1].timeToTake = now - 1;
    profile.retentionNotificationObjects[1].isTookBonus = true;
    profile.retentionNotificationObjects[4].timeToTake = now - 1;
    controller->RetentionNotifications();
    EXPECT_FALSE(profile.retentionNotificationObjects[1].isNeedToTake);
    EXPECT_TRUE(profile.retentionNotificationObjects[4].isNeedToTake);
}

TEST_F(NotificationControllerTest, TheResendStepPushesItsRemindersForward) {
    CloudSettings::Instance().notificationForgotSpinTimer = 3600;
    CloudSettings::Instance().notificationTimeoutEnd = 22;
    At(22, 50);
    helper->isFirstSession = true;
    controller->ResendedNotifications();
    // 22:50 + 15 min + 900 s is 23:20: past the window's end at 22, so 08:20 the next day.
    EXPECT_EQ(FireTimes(notificationId::day0), std::vector{Local(12, 24, 8, 20)});
    // The record keeps the unmoved moment, 23:20, although the reminder itself waits until 08:20.
    EXPECT_EQ(GameData::Instance().retentionNotificationObjects[0].timeToTake, now + 900 + 900)
        << "the bonus counts from the reminder's own moment";
    // 22:50 + 15 min + 3600 s is 00:05, and it stays there although that is outside the daily
    // window.
    EXPECT_EQ(FireTimes(notificationId::forgotWheel), std::vector{Local(12, 24, 0, 5)}) << "not time-limited";

    At(23, 0);
    controller->ResendedNotifications();
    EXPECT_EQ(FireTimes(notificationId::day0), std::vector{Local(12, 24, 8, 30)}) << "replaced, not added";
    EXPECT_EQ(FireTimes(notificationId::forgotWheel), std::vector{Local(12, 24, 0, 15)});

    // Later launches have no onboarding, and a used spin has no forgot-to-spin reminder.
    for (const auto& entry : notifications->Pending()) notifications->Cancel(entry.id);
    helper->isFirstSession = false;
    GameData::Instance().isSpinAvailable = false;
    controller->ResendedNotifications();
    EXPECT_TRUE(notifications->Pending().empty());
}

TEST_F(NotificationControllerTest, TimeLimitedRemindersMoveIntoTheDailyWindow) {
    struct Case {
        LocalDateTime due;
        // Hours of the day. The end covers its whole hour: 23:59 stays with an end of 23, while
        // 22:00 moves with an end of 21.
        float start, end;
        LocalDateTime fires;
    };
    // A time before the window moves to the start on the same day, one after it to the start on
    // the next day, across month, year and leap day. The minutes are added to the start, so 03:40
    // with a start of 8.5 becomes 8:30 + 40 min, 09:10.
    const Case cases[] = {
        {Local(12, 23, 3, 40), 8, 23, Local(12, 23, 8, 40)},
        {Local(12, 23, 2, 10), 8, 23, Local(12, 23, 8, 10)},
        {Local(12, 23, 22, 30), 8, 21, Local(12, 24, 8, 30)},
        {Local(12, 23, 12, 5, 9), 8, 23, Local(12, 23, 12, 5, 9)},
        {Local(12, 23, 23, 59), 8, 23, Local(12, 23, 23, 59)},
        {Local(12, 31, 22, 30), 8, 21, Local(1, 1, 8, 30, 0, 2027)},
        {Local(2, 28, 22, 0, 0, 2028), 8, 21, Local(2, 29, 8, 0, 0, 2028)},
        {Local(12, 23, 3, 40), 8.5f, 23, Local(12, 23, 9, 10)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotificationController::MoveIntoWindow(c.due, c.start, c.end), c.fires) << c.due.ToText();
    }
}

// However many questions have a record, one reminder is pending, set for the latest moment, and
// the record it stands for carries isCurrentNotification. The calls are static yet act on the
// fixture's schedule and on the shared GameData.
TEST_F(NotificationControllerTest, TheHeartsReminderStandsForTheQuestionFullLast) {
    At(11, 0);
    const std::int64_t noon = now + 3600, halfPast = now + 5400;
    auto hearts = [this] { return FireTimes(notificationId::hearts); };
    auto current = [] {
        std::vector<std::pair<int, bool>> list;
        for (const auto& r : GameData::Instance().heartNotificationObjects) list.emplace_back(r.id, r.isCurrentNotification);
        return list;
    };

    NotificationController::UpdateHeartNotification(1, 10, noon);
    NotificationController::UpdateHeartNotification(2, 10, halfPast);
    EXPECT_EQ(hearts(), std::vector{Local(12, 23, 12, 30)});
    EXPECT_EQ(current(), (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    // An earlier moment for another question leaves the reminder alone.
    NotificationController::UpdateHeartNotification(3, 10, noon);
    EXPECT_EQ(hearts(), std::vector{Local(12, 23, 12, 30)});

    // Removing the current record leaves 1 and 3, both at noon, so the reminder moves back from
    // 12:30 to 12:00.
    NotificationController::RemoveFromHeartNotification(2, 10);
    EXPECT_EQ(hearts(), std::vector{Local(12, 23, 12, 0)});
    EXPECT_EQ(current(), (std::vector<std::pair<int, bool>>{{1, true}, {3, false}})) << "equal times: the earlier record";

    // A heart from a video moves the current question earlier: the other one takes over.
    NotificationController::DecreaseFromHeartNotification(1, 10, noon - 600);
    EXPECT_EQ(hearts(), std::vector{Local(12, 23, 12, 0)});
    EXPECT_EQ(current(), (std::vector<std::pair<int, bool>>{{1, false}, {3, true}}));

    // Taking out the last record also cancels the reminder, so none is left pending for an empty
    // list.
    NotificationController::RemoveFromHeartNotification(1, 10);
    NotificationController::RemoveFromHeartNotification(3, 10);
    EXPECT_TRUE(hearts().empty());
    EXPECT_TRUE(GameData::Instance().heartNotificationObjects.empty());

    // Before the window: 02:10 fires at 08:10.
    NotificationController::UpdateHeartNotification(4, 11, now + 15 * 3600 + 600);
    EXPECT_EQ(hearts(), std::vector{Local(12, 24, 8, 10)});
    NotificationController::DeleteAllHeartsNotifications();
    EXPECT_TRUE(hearts().empty());
    EXPECT_TRUE(GameData::Instance().heartNotificationObjects.empty());
}

TEST_F(NotificationControllerTest, AHeartsListThatLostItsCurrentRecordStartsOver) {
    At(11, 0);
    NotificationController::UpdateHeartNotification(1, 10, now + 600);
    // No record here is marked current, and its moment is far later than the new one. If it were
    // kept, it would win over 11:20; instead the list is dropped and the 11:10 reminder is
    // replaced.
    GameData::Instance().heartNotificationObjects = {{7, 7, now + 99999, false}};
    NotificationController::UpdateHeartNotification(2, 10, now + 1200);
    EXPECT_EQ(FireTimes(notificationId::hearts), std::vector{Local(12, 23, 11, 20)}) << "one hearts reminder only";
    ASSERT_EQ(GameData::Instance().heartNotificationObjects.size(), 1u);
    EXPECT_TRUE(GameData::Instance().heartNotificationObjects[0].isCurrentNotification);
}

TEST_F(NotificationControllerTest, ASpinReplacesBothWheelReminders) {
    // The value is in seconds despite its name: four hours after 20:30 gives 00:30.
    CloudSettings::Instance().spinHoursInterval = 4 * 3600;
    At(20, 30);
    controller->ResendedNotifications();
    ASSERT_EQ(Pending(notificationId::forgotWheel).size(), 1u);
    NotificationController::WheelSpinUsed();
    // The second spin replaces the announcement of the first, so a single wheel entry remains.
    NotificationController::WheelSpinUsed();
    EXPECT_TRUE(Pending(notificationId::forgotWheel).empty());
    // 00:30 is before the window: the wheel is announced at 08:30.
    EXPECT_EQ(FireTimes(notificationId::wheel), std::vector{Local(12, 24, 8, 30)});
}

TEST_F(NotificationControllerTest, ActivatingAReminderMakesTheDueBonusFollow) {
    GameData& profile = GameData::Instance();
    At(9, 0);
    notifications->OnActivated([this](const std::string& data) { controller->OnNotificationActivated(data); });
    controller->RetentionNotifications();
    // The controller reads this clock, while DeliverDue is given its own local time, so both are
    // moved to 09:00 on the 30th. Only the 7 day return is due then, hence one delivery.
    now += 7 * kDay;
    ASSERT_EQ(notifications->DeliverDue(Local(12, 30, 9, 0)), 1);
    ASSERT_EQ(tray->shown.size(), 1u);
    EXPECT_EQ(tray->shown[0].title, Languagecontroller::notification_day7ghost_title[0]);

    // The tray passes the entry's data through the callback registered above to the controller,
    // which marks the due record and raises the helper's flag.
    tray->Activate(tray->shown[0].trayId);
    EXPECT_TRUE(profile.retentionNotificationObjects[4].isNeedToTake);
    EXPECT_TRUE(helper->isNeedToOpenNotification);

    controller->CancelNotificationsFromBar();
    EXPECT_EQ(tray->closed, std::vector<std::uint32_t>{tray->shown[0].trayId});
}

TEST_F(NotificationControllerTest, ActivationDataThatNamesNoReminderIsIgnored) {
    GameData& profile = GameData::Instance();
    At(9, 0);
    // An overdue record makes the check meaningful: data accepted by mistake would mark it. Names
    // must match exactly, so a different case, a trailing newline or extra text is refused.
    profile.retentionNotificationObjects[4].timeToTake = now - 1;
    for (const char* data : {"", "Hearts", "hearts\n", "retention;rm -rf /", "<b>wheel</b>", "\xff\xfe"}) {
        controller->OnNotificationActivated(data);
        EXPECT_FALSE(profile.retentionNotificationObjects[4].isNeedToTake) << data;
        EXPECT_FALSE(helper->isNeedToOpenNotification) << data;
    }
    EXPECT_EQ(ParseNotificationId("forgotWheel"), notificationId::forgotWheel);
    EXPECT_EQ(ParseNotificationId("retentionBoarding"), notificationId::retentionBoarding);
}

}  // namespace
}  // namespace game
