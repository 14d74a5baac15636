#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Where notifications appear: the desktop's notification service, or a test's recorder.
// Main thread only; `activated` runs on the main thread.
class INotificationPoster {
public:
    virtual ~INotificationPoster() = default;
    // The id the tray gave the notification, or nothing when it cannot be shown.
    virtual std::optional<std::uint32_t> Show(const std::string& title, const std::string& body) = 0;
    virtual void Close(std::uint32_t trayId) = 0;
    // Reports the tray id of each notification the player activates from now on.
    virtual void ListenForActivation(std::function<void(std::uint32_t trayId)> activated) = 0;
};

}  // namespace engine
