/*
 * Connects the saved schedule with the poster that shows notifications. DeliverDue takes the due
 * reminders, shows them and stores each tray id with its data; an activation finds the data by
 * that id, and ClearTray closes the stored ids. Since the ids are in the file, one process can
 * handle notifications that another has shown.
 */
#include "engine/platform/Notifications.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"

namespace engine {

Notifications::Notifications(std::filesystem::path scheduleFile, std::unique_ptr<INotificationPoster> tray)
    : schedule(std::move(scheduleFile)), poster(std::move(tray)) {}

std::filesystem::path Notifications::ScheduleFile(const DataFolders& folders) {
    return folders.root / "notifications.json";
}

std::optional<int> Notifications::Schedule(std::string title, std::string body, std::string data,
                                           LocalDateTime fireAt) {
    return schedule.Add(std::move(title), std::move(body), std::move(data), fireAt);
}

std::vector<ScheduledNotification> Notifications::Pending() const { return schedule.Pending(); }

void Notifications::Cancel(int id) { schedule.Cancel(id); }

void Notifications::ClearTray() {
    for (const auto& entry : schedule.TakeShown()) poster->Close(entry.trayId);
}

int Notifications::DeliverDue(const LocalDateTime& now) {
    std::vector<ShownNotification> shown;
    // Reminders leave the schedule before they are shown, so a crash in between loses them rather
    // than repeating them.
    for (const auto& entry : schedule.TakeDue(now)) {
        if (auto trayId = poster->Show(entry.title, entry.body)) shown.push_back({*trayId, entry.data});
    }
    schedule.AddShown(shown);
    return static_cast<int>(shown.size());
}

void Notifications::OnActivated(std::function<void(const std::string& data)> activated) {
    // The callback reaches the schedule through `this`. The poster is declared after the schedule
    // and so is destroyed first.
    poster->ListenForActivation([this, activated = std::move(activated)](std::uint32_t trayId) {
        if (auto data = schedule.ShownData(trayId)) {
            activated(*data);
        } else {
            Log::Debug("activated notification " + std::to_string(trayId) + " is not one of ours");
        }
    });
}

}  // namespace engine
