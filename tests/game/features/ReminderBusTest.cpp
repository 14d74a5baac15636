// The game's reminders on a session bus of the test's own, shown by a small notification service
// of its own: what a player sees in the desktop's tray, and what clicking one does.
#include <gtest/gtest.h>

#include <random>

#include "engine/platform/DbusNotificationPoster.h"
#include "engine/platform/Notifications.h"
#include "game/features/NotificationController.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/state/GameData.h"
#include "tests/engine/platform/TestBus.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

using engine::testing::FakeNotificationService;
using engine::testing::MainQueue;
using engine::testing::TestBus;

constexpr std::int64_t kDay = 24 * 3600;

// Runs the whole path over a real dbus-daemon: the controller schedules its reminders, the clock
// jumps a week, DeliverDue posts to the fake service, and a click comes back as a signal that ends
// in OnNotificationActivated. Without the daemon the test is skipped, not failed.
TEST(ReminderBus, TheDesktopShowsTheRemindersInThePlayersLanguageAndAClickBringsTheBonus) {
    if (!TestBus::ToolsInstalled()) GTEST_SKIP() << "dbus-daemon is not installed; skipping the D-Bus tests";
    std::random_device random;
    const auto folder = std::filesystem::temp_directory_path() / ("brevanta-reminder-bus-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    {
        // The inner block ends the poster, the service and the bus before the folder is removed.
        TestBus bus(folder);
        ASSERT_FALSE(bus.address.empty()) << "dbus-daemon did not start";
        FakeNotificationService service(bus.address);
        ASSERT_TRUE(service.Running());
        MainQueue queue;
        GameData::ResetInstance();
        CloudSettings::ResetInstance();
        test::FakeServicesProfile language;
        language.language = Languagecontroller::HebrewSlot;
        std::int64_t now = 1'798'000'000;
        // The game's clock reads the local variable by reference, so adding to it moves time. The
        // source is taken out again at the end of the block, because the variable dies there.
        Utilities::SetDateTimeSource([&now] { return DeviceDateTime{.unixSeconds = static_cast<double>(now)}; });

        engine::Notifications notifications(
            folder / "notifications.json",
            std::make_unique<engine::DbusNotificationPoster>(
                queue.Poster(), engine::DbusNotificationPoster::Options{"Brevanta", "com.brevanta.game",
                                                                        "com.brevanta.game", bus.address}));
        NotificationController controller(notifications);
        notifications.OnActivated([&controller](const std::string& data) { controller.OnNotificationActivated(data); });
        controller.RetentionNotifications();
        GameData::Instance().isSpinAvailable = false;

        // A week later the return reminder is due; the month one is not.
        now += 7 * kDay;
        ASSERT_EQ(notifications.DeliverDue(NotificationController::LocalTimeIn(0)), 1);
        const auto shown = service.Notified();
        ASSERT_EQ(shown.size(), 1u);
        const int he = Languagecontroller::HebrewSlot;
        EXPECT_EQ(shown[0].summary, Languagecontroller::notification_day7ghost_title[static_cast<std::size_t>(he)]);
        EXPECT_EQ(shown[0].body, Languagecontroller::notification_day7ghost_description[static_cast<std::size_t>(he)]);
        EXPECT_EQ(shown[0].desktopEntry, "com.brevanta.game");

        // 101 is the id the fake service gave the notification, and "default" is the action that
        // the desktop notification standard uses for a click on the message itself. The signal
        // arrives asynchronously, so RunUntil keeps working through the queue until the bonus is
        // marked.
        service.EmitActionInvoked(101, "default");
        const auto& bonus = GameData::Instance().retentionNotificationObjects[4];
        EXPECT_TRUE(queue.RunUntil([&bonus] { return bonus.isNeedToTake; })) << "the click makes the bonus due";
        EXPECT_EQ(bonus.bonusCoins, 100);

        // The same id 101 must come back as closed, so the link between the reminder and its tray
        // entry has to survive the click.
        controller.CancelNotificationsFromBar();
        EXPECT_EQ(service.Closed(), std::vector<std::uint32_t>{101});
        Utilities::SetDateTimeSource({});
        GameData::ResetInstance();
        CloudSettings::ResetInstance();
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

}  // namespace
}  // namespace game
