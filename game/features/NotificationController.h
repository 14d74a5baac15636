#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/LocalDateTime.h"
#include "game/services/Languagecontroller.h"
#include "game/startup/IReminderNotifications.h"

namespace engine {
class Notifications;
}

namespace game {

// The kinds of reminder. The member's name is the notification's data string, which finds the
// pending one of a kind again.
enum class notificationId { retention = 0, wheel = 1, hearts = 2, day0 = 3, retentionBoarding = 4, forgotWheel = 5 };

std::string_view NotificationIdName(notificationId id);
// Nothing for a data string that names no kind.
std::optional<notificationId> ParseNotificationId(std::string_view data);

// When the onboarding reminders fire, in seconds: day0 is a delay, the others a clock time.
struct RetentionNotificationTimes {
    static constexpr std::int64_t day0TimeSpan = 15 * 60;
    static constexpr std::int64_t day1TimeSpan = 10 * 3600 + 50 * 60;
    static constexpr std::int64_t day2TimeSpan = 10 * 3600 + 35 * 60;
    static constexpr std::int64_t day3TimeSpan = 10 * 3600 + 15 * 60;
};

// The reminders of the game: the come-back reminders with their coin bonuses (records in the
// profile), the wheel reminders and the one hearts reminder, scheduled on the local
// notifications in the player's language. Times are the device clock's. The run-wide manager
// calls the start-up, resend and bar steps; the hearts and wheel steps are static so that
// gameplay and the wheel reach the live controller. Main thread only.
class NotificationController : public IReminderNotifications {
public:
    // `notifications` must outlive the controller.
    explicit NotificationController(engine::Notifications& notifications);
    ~NotificationController() override;
    NotificationController(const NotificationController&) = delete;
    NotificationController& operator=(const NotificationController&) = delete;

    // The live controller, or null: the static steps then keep the profile's records only.
    static NotificationController* instance;

    void CancelNotificationsFromBar() override;
    void RetentionNotifications() override;
    void ResendedNotifications() override;

    // Schedules one reminder of kind `id` at the local `dateTime`; a time-limited one is moved
    // into the daily window of the remote settings.
    void CreateNewGameNotification(const engine::LocalDateTime& dateTime, std::string_view title,
                                   std::string_view body, notificationId id, bool isTimeLimited);
    // Cancels every pending reminder of kind `id`.
    void CancelNotifications(notificationId id);

    // The player activated a reminder with this data string: bonuses whose moment has passed
    // become due and the bonus popup opens. Data that names no kind is logged and ignored.
    void OnNotificationActivated(const std::string& data);

    // A spin was used: the forgot-to-spin reminder goes, the wheel-ready one is set.
    static void WheelSpinUsed();

    // The hearts reminder stands for the question whose hearts are full last; `timeToSend`
    // is that question's full moment in Unix seconds.
    static void UpdateHeartNotification(std::int32_t id, std::int32_t topicId, std::int64_t timeToSend);
    static void DecreaseFromHeartNotification(std::int32_t id, std::int32_t topicId, std::int64_t timeToSend);
    static void RemoveFromHeartNotification(std::int32_t id, std::int32_t topicId);
    static void DeleteAllHeartsNotifications();

    // The local date-time at which a time-limited reminder due at `dateTime` fires: before the
    // window's start it moves to the start hour of that day, after its end to the start hour of
    // the next; the minutes and seconds stay.
    static engine::LocalDateTime MoveIntoWindow(const engine::LocalDateTime& dateTime, float windowStart,
                                                float windowEnd);
    // The device's local date-time `seconds` from now.
    static engine::LocalDateTime LocalTimeIn(std::int64_t seconds);

private:
    void Schedule(std::int64_t secondsFromNow, const Languagecontroller::Translations& title,
                  const Languagecontroller::Translations& body, notificationId id, bool isTimeLimited);
    void ScheduleHeartsAt(std::int64_t unixSeconds);
    // Bonus records whose moment has passed become due; true when any is.
    static bool MarkDueBonuses();
    // Marks the latest record current and schedules its reminder; nothing when the list is empty.
    static void RepickHeartNotification();
    static void CancelHearts();

    engine::Notifications& notifications;
};

}  // namespace game
