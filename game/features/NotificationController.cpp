/*
 * Schedules and cancels the game's local reminders and keeps the profile records behind them.
 * Callers work out a moment in seconds; Schedule turns it into a local date-time and translated
 * text for CreateNewGameNotification, which tags it with the name of its kind, and cancelling goes
 * by that same tag. Come-back bonuses are due times in the profile that MarkDueBonuses compares
 * with the device clock. The hearts records share one pending reminder, held by the record flagged
 * isCurrentNotification, so moving the flag goes together with cancelling and rescheduling.
 */
#include "game/features/NotificationController.h"

#include <array>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Notifications.h"
#include "game/kit/PopUpManager.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"

namespace game {
namespace {

constexpr std::int64_t kDaySeconds = 24 * 3600;
// Indexed by the numeric value of notificationId, so the order here must follow the enum. The
// names also tag pending notifications, and CancelNotifications would miss one scheduled under a
// different spelling.
constexpr std::array<std::string_view, 6> kKindNames = {"retention", "wheel",  "hearts",
                                                        "day0",      "retentionBoarding", "forgotWheel"};

// Bonus records by their place in the profile's list.
enum BonusRecord : std::size_t { day0Record, day1Record, day2Record, day3Record, day7Record, day30Record };

// Wall-clock seconds: a local date-time counted as if it were UTC, so whole days and hours add
// to the clock's reading without a time zone in the way.
std::int64_t WallSeconds(const engine::LocalDateTime& t) {
    using namespace std::chrono;
    const sys_days day = year{t.year} / month{static_cast<unsigned>(t.month)} / static_cast<unsigned>(t.day);
    return day.time_since_epoch().count() * kDaySeconds + t.hour * 3600 + t.minute * 60 + t.second;
}

engine::LocalDateTime FromWallSeconds(std::int64_t seconds) {
    using namespace std::chrono;
    // Floor instead of integer division keeps the time of day between 0 and 86399 for moments
    // before 1970 too: -1 gives day -1 and 23:59:59.
    const sys_days day{days{static_cast<int>(std::floor(static_cast<double>(seconds) / kDaySeconds))}};
    const std::int64_t ofDay = seconds - day.time_since_epoch().count() * kDaySeconds;
    const year_month_day date{day};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(ofDay / 3600),
            static_cast<int>(ofDay / 60 % 60),
            static_cast<int>(ofDay % 60)};
}

std::int64_t DeviceNow() { return Utilities::GetDateTimeNow().ToUnixTimeSeconds(); }

// Gives null, with a warning, when the profile's list is too short for the record; the pointer is
// good only until the list changes size.
RetentionNotificationObject* Bonus(BonusRecord record) {
    auto& records = GameData::Instance().retentionNotificationObjects;
    if (record >= records.size()) {
        engine::Log::Warning("the profile has no come-back bonus record " + std::to_string(record));
        return nullptr;
    }
    return &records[record];
}

void SetBonusTime(BonusRecord record, std::int64_t unixSeconds) {
    if (RetentionNotificationObject* bonus = Bonus(record)) bonus->timeToTake = unixSeconds;
}

std::vector<HeartNotificationObject>& HeartRecords() { return GameData::Instance().heartNotificationObjects; }

// A record is identified by id and topicId together. The pointer goes into the list, so adding or
// erasing a record can invalidate it.
HeartNotificationObject* FindHeartRecord(std::int32_t id, std::int32_t topicId) {
    for (auto& record : HeartRecords())
        if (record.id == id && record.topicId == topicId) return &record;
    return nullptr;
}

HeartNotificationObject* CurrentHeartRecord() {
    for (auto& record : HeartRecords())
        if (record.isCurrentNotification) return &record;
    return nullptr;
}

}  // namespace

NotificationController* NotificationController::instance = nullptr;

std::string_view NotificationIdName(notificationId id) { return kKindNames.at(static_cast<std::size_t>(id)); }

std::optional<notificationId> ParseNotificationId(std::string_view data) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == data) return static_cast<notificationId>(i);
    return std::nullopt;
}

NotificationController::NotificationController(engine::Notifications& localNotifications)
    : notifications(localNotifications) {
    instance = this;
}

NotificationController::~NotificationController() {
    // Only the registered controller clears the pointer, so destroying an older one leaves a newer
    // one in place.
    if (instance == this) instance = nullptr;
}

// Adds the device's present UTC offset to Unix time before splitting it: at 12:00 UTC with an
// offset of 7200, 3600 seconds ahead gives 15:00.
engine::LocalDateTime NotificationController::LocalTimeIn(std::int64_t seconds) {
    const DeviceDateTime now = Utilities::GetDateTimeNow();
    return FromWallSeconds(now.ToUnixTimeSeconds() + now.utcOffsetSeconds + seconds);
}

// Compares the whole hour only. With a window of 9 to 21, 07:15 shifts by 2 hours to 09:15 and
// 22:30 by 24 + 9 - 22 = 11 hours to 09:30 the next day, while 21:59 stays because its hour is not
// past the end.
engine::LocalDateTime NotificationController::MoveIntoWindow(const engine::LocalDateTime& dateTime,
                                                             float windowStart, float windowEnd) {
    const float hour = static_cast<float>(dateTime.hour);
    float shiftHours = 0;
    if (windowStart > hour) {
        shiftHours = windowStart - hour;
    } else if (windowEnd < hour) {
        shiftHours = 24 + windowStart - hour;
    }
    // Going through wall seconds carries the shift over midnight and over month and year ends; a
    // fractional window start is rounded to the nearest second.
    return FromWallSeconds(WallSeconds(dateTime) + static_cast<std::int64_t>(std::lround(shiftHours * 3600)));
}

void NotificationController::CreateNewGameNotification(const engine::LocalDateTime& dateTime, std::string_view title,
                                                       std::string_view body, notificationId id, bool isTimeLimited) {
    const CloudSettings& settings = CloudSettings::Instance();
    const engine::LocalDateTime fireAt =
        isTimeLimited ? MoveIntoWindow(dateTime, settings.notificationTimeoutStart, settings.notificationTimeoutEnd)
                      : dateTime;
    notifications.Schedule(std::string(title), std::string(body), std::string(NotificationIdName(id)), fireAt);
}

void NotificationController::CancelNotifications(notificationId id) {
    const std::string_view name = NotificationIdName(id);
    for (const auto& pending : notifications.Pending())
        if (pending.data == name) notifications.Cancel(pending.id);
}

void NotificationController::Schedule(std::int64_t secondsFromNow, const Languagecontroller::Translations& title,
                                      const Languagecontroller::Translations& body, notificationId id,
                                      bool isTimeLimited) {
    CreateNewGameNotification(LocalTimeIn(secondsFromNow), Languagecontroller::Text(title),
                              Languagecontroller::Text(body), id, isTimeLimited);
}

void NotificationController::CancelNotificationsFromBar() { notifications.ClearTray(); }

// Raises isNeedToTake on each untaken bonus whose time has come and asks GameHelper for the popup.
// The answer is also true for bonuses marked by an earlier call and still not taken.
bool NotificationController::MarkDueBonuses() {
    const std::int64_t now = DeviceNow();
    bool anyDue = false;
    for (auto& bonus : GameData::Instance().retentionNotificationObjects) {
        if (bonus.timeToTake <= now && !bonus.isTookBonus) {
            bonus.isNeedToTake = true;
            anyDue = true;
        }
    }
    if (anyDue && GameHelper::instance) GameHelper::instance->isNeedToOpenNotification = true;
    return anyDue;
}

void NotificationController::RetentionNotifications() {
    // Must come before the new times are written below: a player back after eight days has a day-7
    // bonus due now, and SetBonusTime would push it another week ahead.
    MarkDueBonuses();
    const std::int64_t now = DeviceNow();
    using L = Languagecontroller;
    if (GameHelper::instance && GameHelper::instance->isFirstSession) {
        const engine::LocalDateTime local = LocalTimeIn(0);
        // Holds seconds since midnight, cut to the whole minute, to match the clock times it is
        // compared with.
        const std::int64_t minuteOfDay = local.hour * 3600 + local.minute * 60;
        struct Onboarding {
            std::int64_t clockTime;
            std::int64_t daysIfBefore;
            BonusRecord record;
            const L::Translations& title;
            const L::Translations& body;
        };
        const Onboarding days[] = {
            {RetentionNotificationTimes::day1TimeSpan, 0, day1Record, L::notification_onboarding_day1_title,
             L::notification_onboarding_day1_description},
            {RetentionNotificationTimes::day2TimeSpan, 1, day2Record, L::notification_onboarding_day2_title,
             L::notification_onboarding_day2_description},
            {RetentionNotificationTimes::day3TimeSpan, 2, day3Record, L::notification_onboarding_day3_title,
             L::notification_onboarding_day3_description},
        };
        for (const Onboarding& day : days) {
            // Once today's clock time is reached, the reminder moves one day on. For 10:50
            // (39000), a first session at 09:00 (32400) gives 6600 seconds, still today; at 20:00
            // (72000) it gives 86400 + 39000 - 72000 = 53400, tomorrow at 10:50.
            const std::int64_t wholeDays = minuteOfDay < day.clockTime ? day.daysIfBefore : day.daysIfBefore + 1;
            const std::int64_t fromNow = wholeDays * kDaySeconds + (day.clockTime - minuteOfDay);
            Schedule(fromNow, day.title, day.body, notificationId::retentionBoarding, false);
            SetBonusTime(day.record, now + fromNow);
        }
    }
    // The 7-day and 30-day reminders share the retention kind, so the cancel has to precede both;
    // each call thereby restarts the two waits.
    CancelNotifications(notificationId::retention);
    Schedule(7 * kDaySeconds, L::notification_day7ghost_title, L::notification_day7ghost_description,
             notificationId::retention, false);
    Schedule(30 * kDaySeconds, L::notification_day30ghost_title, L::notification_day30ghost_description,
             notificationId::retention, false);
    SetBonusTime(day7Record, now + 7 * kDaySeconds);
    SetBonusTime(day30Record, now + 30 * kDaySeconds);
}

void NotificationController::ResendedNotifications() {
    const GameHelper* helper = GameHelper::instance;
    const auto resend =
        static_cast<std::int64_t>(helper ? helper->notificationResendTimeSec : GameHelper::kNotificationResendSeconds);
    using L = Languagecontroller;
    if (helper && helper->isFirstSession) {
        CancelNotifications(notificationId::day0);
        const std::int64_t fromNow = RetentionNotificationTimes::day0TimeSpan + resend;
        Schedule(fromNow, L::notification_onboarding_15min_title, L::notification_onboarding_15min_description,
                 notificationId::day0, true);
        // The bonus is due from the reminder's own moment, before the window moved it.
        SetBonusTime(day0Record, DeviceNow() + fromNow);
    }
    if (GameData::Instance().isSpinAvailable) {
        CancelNotifications(notificationId::forgotWheel);
        Schedule(resend + CloudSettings::Instance().notificationForgotSpinTimer,
                 L::notification_lucky_wheel_reminder_title, L::notification_lucky_wheel_reminder_description,
                 notificationId::forgotWheel, false);
    }
}

void NotificationController::OnNotificationActivated(const std::string& data) {
    if (!ParseNotificationId(data)) {
        engine::Log::Warning("an activated notification carries data that names no reminder (" +
                             std::to_string(data.size()) + " bytes); ignored");
        return;
    }
    engine::Log::Info("the player opened the \"" + data + "\" reminder");
    if (!MarkDueBonuses()) return;
    GameHelper* helper = GameHelper::instance;
    // Before the main menu runs, the level map opens the popup when it first shows.
    if (!helper || !helper->isStartSessionMainMenu || !PopUpManager::Instance) return;
    // MarkDueBonuses has just raised this flag; lowering it as the popup opens avoids leaving a
    // request to open it again.
    helper->isNeedToOpenNotification = false;
    PopUpManager::Instance->OpenNotificationPopUp();
}

void NotificationController::WheelSpinUsed() {
    if (!instance) return;
    instance->CancelNotifications(notificationId::forgotWheel);
    instance->CancelNotifications(notificationId::wheel);
    instance->Schedule(CloudSettings::Instance().spinHoursInterval, Languagecontroller::notification_lucky_wheel_title,
                       Languagecontroller::notification_lucky_wheel_description, notificationId::wheel, true);
}

// Takes an absolute moment, as the records store it, and turns it into the delay Schedule expects.
// The daily window may move the reminder later, while the record keeps its time.
void NotificationController::ScheduleHeartsAt(std::int64_t unixSeconds) {
    Schedule(unixSeconds - DeviceNow(), Languagecontroller::notification_hearts_refill_title,
             Languagecontroller::notification_hearts_refill_description, notificationId::hearts, true);
}

void NotificationController::CancelHearts() {
    if (instance) instance->CancelNotifications(notificationId::hearts);
}

// Callers first unflag or erase the old holder and cancel the pending reminder, since neither
// happens here. Without a live controller the flag still moves and nothing is scheduled.
void NotificationController::RepickHeartNotification() {
    auto& records = HeartRecords();
    if (records.empty()) return;
    HeartNotificationObject* latest = &records.front();
    // On equal times the earlier record keeps the reminder.
    for (auto& record : records)
        if (record.timeToSend > latest->timeToSend) latest = &record;
    latest->isCurrentNotification = true;
    if (instance) instance->ScheduleHeartsAt(latest->timeToSend);
}

void NotificationController::UpdateHeartNotification(std::int32_t id, std::int32_t topicId, std::int64_t timeToSend) {
    auto& records = HeartRecords();
    HeartNotificationObject* current = CurrentHeartRecord();
    if (!current) {
        // A list without a current record has lost track of the pending reminder: start over.
        records.clear();
        CancelHearts();
        records.push_back({id, topicId, timeToSend, true});
        if (instance) instance->ScheduleHeartsAt(timeToSend);
        return;
    }
    // The current record is full no earlier, so its reminder stands and the new time is only
    // stored: with 6000 pending, 5000 or 6000 changes no schedule.
    if (current->timeToSend >= timeToSend) {
        if (HeartNotificationObject* record = FindHeartRecord(id, topicId)) {
            record->timeToSend = timeToSend;
        } else {
            records.push_back({id, topicId, timeToSend, false});
        }
        return;
    }
    CancelHearts();
    // Cleared before the list is touched, because push_back may move the records and leave current
    // dangling. It also precedes the lookup, which can return this same record to be flagged
    // again.
    current->isCurrentNotification = false;
    if (HeartNotificationObject* record = FindHeartRecord(id, topicId)) {
        record->timeToSend = timeToSend;
        record->isCurrentNotification = true;
    } else {
        records.push_back({id, topicId, timeToSend, true});
    }
    if (instance) instance->ScheduleHeartsAt(timeToSend);
}

void NotificationController::DecreaseFromHeartNotification(std::int32_t id, std::int32_t topicId,
                                                           std::int64_t timeToSend) {
    // An unknown question is stored unflagged. For a known one the reminder is chosen anew only if
    // this record held it: if it drops from 6000 to 4000 while another stands at 5000, that other
    // takes over.
    HeartNotificationObject* record = FindHeartRecord(id, topicId);
    if (!record) {
        HeartRecords().push_back({id, topicId, timeToSend, false});
        return;
    }
    record->timeToSend = timeToSend;
    if (!record->isCurrentNotification) return;
    record->isCurrentNotification = false;
    CancelHearts();
    RepickHeartNotification();
}

void NotificationController::RemoveFromHeartNotification(std::int32_t id, std::int32_t topicId) {
    auto& records = HeartRecords();
    HeartNotificationObject* record = FindHeartRecord(id, topicId);
    if (!record) return;
    // Read before the erase, after which record no longer points at the removed entry.
    const bool wasCurrent = record->isCurrentNotification;
    records.erase(records.begin() + (record - records.data()));
    if (!wasCurrent) return;
    CancelHearts();
    // If that was the last record, nothing is picked and the reminder stays cancelled.
    RepickHeartNotification();
}

void NotificationController::DeleteAllHeartsNotifications() {
    HeartRecords().clear();
    CancelHearts();
}

}  // namespace game
