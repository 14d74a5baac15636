#include "engine/platform/ReminderDelivery.h"

#include "engine/core/Log.h"

namespace engine {

int DeliverReminders(const PlatformOptions& options) {
    const auto folders = DataFolders::Resolve(options.dataDir, ProcessEnvironment());
    if (!folders.Create()) return 1;
    // No frame loop runs here: activations are left to the game, which reads the same tray list.
    PlatformOptions delivery = options;
    delivery.postToMain = [](std::function<void()>) {};
    const auto notifications = Platform::CreateDesktopNotifications(folders, delivery);
    const int shown = notifications->DeliverDue(LocalDateTime::Now());
    Log::Info("delivered " + std::to_string(shown) + " reminder(s) from " +
              Notifications::ScheduleFile(folders).string());
    return 0;
}

}  // namespace engine
