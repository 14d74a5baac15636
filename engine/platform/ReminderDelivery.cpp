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
    // Quiet when nothing was due: the timer runs this every minute.
    if (const int shown = notifications->DeliverDue(LocalDateTime::Now()); shown > 0) {
        Log::Info("showed " + std::to_string(shown) + " reminder(s) from " +
                  Notifications::ScheduleFile(folders).string());
    }
    return 0;
}

}  // namespace engine
