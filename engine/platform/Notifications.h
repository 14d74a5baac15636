#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/INotificationPoster.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/NotificationSchedule.h"

namespace engine {

struct DataFolders;

// Local notifications: reminders scheduled at a local time with a data string, shown when
// due (by DeliverDue, from the running game or from the user timer's delivery), and the
// data string handed back when the player activates one. Main thread only.
class Notifications {
public:
    Notifications(std::filesystem::path scheduleFile, std::unique_ptr<INotificationPoster> poster);

    // FOLDER/notifications.json: the one schedule of this data folder.
    static std::filesystem::path ScheduleFile(const DataFolders& folders);

    // The new notification's id, or nothing (logged) when it could not be kept.
    std::optional<int> Schedule(std::string title, std::string body, std::string data, LocalDateTime fireAt);
    std::vector<ScheduledNotification> Pending() const;
    // Cancelling an id that is not pending does nothing.
    void Cancel(int id);
    // Removes this game's notifications from the tray.
    void ClearTray();
    // The desktop asks no permission to show notifications.
    static std::string RequestPermission() { return "granted"; }

    // Shows every notification due at `now` and takes it off the schedule; the number shown.
    // A due notification that cannot be shown (no notification service) is dropped.
    int DeliverDue(const LocalDateTime& now);

    // `activated` gets the data string of each notification the player activates.
    void OnActivated(std::function<void(const std::string& data)> activated);

private:
    NotificationSchedule schedule;
    std::unique_ptr<INotificationPoster> poster;
};

}  // namespace engine
