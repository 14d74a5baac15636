#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/LocalDateTime.h"

namespace engine {

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string body;
    std::string data;  // handed back to the game when the player activates the notification
    LocalDateTime fireAt;

    bool operator==(const ScheduledNotification&) const = default;
};

// A notification the desktop shows now, by the id its notification service gave it.
struct ShownNotification {
    std::uint32_t trayId = 0;
    std::string data;

    bool operator==(const ShownNotification&) const = default;
};

// The pending reminders and the ones in the tray, kept in one JSON file so they survive
// restarts. The file is the only copy: every call reads it and every change rewrites it
// through a temporary file and a rename under a lock, so the game and the reminder
// delivery run by the user timer can both use it, and a crash leaves the old or the new
// file, never half of one. A file that does not read as a schedule is logged, kept aside
// as FILE.bad and replaced by an empty schedule.
class NotificationSchedule {
public:
    explicit NotificationSchedule(std::filesystem::path file);

    // The new notification's id, or nothing (logged) when a text is over kMaxTextBytes, the
    // schedule is full, or it could not be saved.
    std::optional<int> Add(std::string title, std::string body, std::string data, LocalDateTime fireAt);
    // In the order they were added.
    std::vector<ScheduledNotification> Pending() const;
    // False when no pending notification has that id, or the change could not be saved.
    bool Cancel(int id);
    // Removes and returns every pending notification due at `now` or before. Nothing when the
    // change could not be saved, so a reminder is never shown twice.
    std::vector<ScheduledNotification> TakeDue(const LocalDateTime& now);

    void AddShown(const std::vector<ShownNotification>& shown);
    std::optional<std::string> ShownData(std::uint32_t trayId) const;
    // Removes and returns the tray's notifications.
    std::vector<ShownNotification> TakeShown();

    const std::filesystem::path& File() const { return file; }

    // Bounds on what a file may hold: anything larger is treated as damaged.
    static constexpr std::size_t kMaxPending = 1000;
    static constexpr std::size_t kMaxShown = 100;  // the oldest are forgotten beyond this
    static constexpr std::size_t kMaxTextBytes = 4096;

private:
    struct Contents {
        int nextId = 1;
        std::vector<ScheduledNotification> pending;
        std::vector<ShownNotification> shown;
    };

    // Nothing (logged) when the file is damaged; an empty schedule when there is no file.
    std::optional<Contents> Load() const;
    bool Save(const Contents& contents) const;
    // Runs `change` on the contents under the lock and saves them when it returns true.
    bool Change(const std::function<bool(Contents&)>& change);

    std::filesystem::path file;
};

}  // namespace engine
