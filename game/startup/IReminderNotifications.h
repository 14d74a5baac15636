#pragma once

namespace game {

// What the run-wide manager asks of the local reminders. Every call does nothing here, so the
// game runs before the reminders exist; the notifications controller overrides them.
class IReminderNotifications {
public:
    virtual ~IReminderNotifications() = default;

    // Removes this game's notifications from the system's notification bar.
    virtual void CancelNotificationsFromBar() {}
    // Schedules the come-back reminders.
    virtual void RetentionNotifications() {}
    // Refreshes the scheduled reminders; called every 900 s in the foreground.
    virtual void ResendedNotifications() {}
};

}  // namespace game
