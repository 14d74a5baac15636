#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/platform/INotificationPoster.h"
#include "engine/platform/PostToMain.h"

struct sd_bus;

namespace engine {

// Shows notifications through the desktop's notification service (org.freedesktop.Notifications
// on the D-Bus session bus). Without a session bus or a service, every Show fails and the
// first failure is logged. Activations are read on a worker thread with a connection of its
// own and posted to the main thread.
class DbusNotificationPoster : public INotificationPoster {
public:
    struct Options {
        std::string appName;       // shown by the tray as the sender
        std::string icon;          // an icon name of the theme or an absolute path
        std::string desktopEntry;  // the desktop file's name without ".desktop"
        std::optional<std::string> busAddress;  // the session bus when not given
    };

    DbusNotificationPoster(PostToMain postToMain, Options options);
    ~DbusNotificationPoster() override;
    DbusNotificationPoster(const DbusNotificationPoster&) = delete;
    DbusNotificationPoster& operator=(const DbusNotificationPoster&) = delete;

    std::optional<std::uint32_t> Show(const std::string& title, const std::string& body) override;
    void Close(std::uint32_t trayId) override;
    void ListenForActivation(std::function<void(std::uint32_t trayId)> activated) override;

private:
    sd_bus* Bus();
    void ReportUnavailable(const std::string& why);

    PostToMain postToMain;
    Options options;
    sd_bus* bus = nullptr;  // main thread only
    bool reportedUnavailable = false;
    // Shared with what the listener posted, which runs only while this poster lives.
    std::shared_ptr<std::function<void(std::uint32_t)>> activated;
    std::atomic<bool> stopping{false};
    std::thread listener;
};

}  // namespace engine
