/*
 * Runs the desktop notification poster against a private D-Bus daemon and a fake notification
 * service, so the user's own desktop is never involved. Reminders pass from the schedule through
 * the poster to the service, which records them, and activation signals come back through a queue
 * that the test thread empties. The tests also cover text escaping, closing, delivery from the
 * data folder, a bus that restarts and a bus or service that is absent. The fake service must be
 * running before anything is shown.
 */
#include "engine/platform/DbusNotificationPoster.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "TempFolder.h"
#include "TestBus.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/ReminderDelivery.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

using testing::Connect;
using testing::FakeNotificationService;
using testing::MainQueue;
using testing::TestBus;

// Used both as the due time and as the current time, so no test waits for a real clock.
constexpr LocalDateTime kNoon{2026, 3, 14, 12, 0, 0};

class DbusNotificationPosterTest : public ::testing::Test {
protected:
    // Every test gets a daemon of its own. A machine without dbus-daemon skips the tests, but a
    // daemon that is installed and does not start is a failure.
    void SetUp() override {
        if (!TestBus::ToolsInstalled()) GTEST_SKIP() << "dbus-daemon is not installed; skipping the D-Bus tests";
        bus = std::make_unique<TestBus>(folder.path);
        ASSERT_FALSE(bus->address.empty()) << "dbus-daemon did not start";
    }

    // Activations are handed to the test's queue, so they run only when the test empties it, on
    // the thread that does so.
    Notifications MakeNotifications() {
        return Notifications(folder.path / "notifications.json", std::make_unique<DbusNotificationPoster>(
                                                                     queue.Poster(), PosterOptions(bus->address)));
    }
    static DbusNotificationPoster::Options PosterOptions(const std::string& address) {
        return {"Brevanta", "com.brevanta.game", "com.brevanta.game", address};
    }

    // Members are destroyed in reverse order, so the folder outlives the daemon that was given its
    // path.
    TempFolder folder;
    std::unique_ptr<TestBus> bus;
    MainQueue queue;
};

TEST_F(DbusNotificationPosterTest, ShowsDueRemindersAndReportsTheirActivationOnTheMainThread) {
    FakeNotificationService service(bus->address);
    ASSERT_TRUE(service.Running());
    auto notifications = MakeNotifications();
    std::vector<std::string> activated;
    const auto mainThread = std::this_thread::get_id();
    notifications.OnActivated([&](const std::string& data) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        activated.push_back(data);
    });
    notifications.Schedule("Hearts are full", "Come back and play", "hearts", kNoon);
    notifications.Schedule("Spin", "The wheel is ready", "wheel", kNoon);

    // The service numbers what it shows from 101, so the hearts reminder is 101 and the wheel is
    // 102.
    ASSERT_EQ(notifications.DeliverDue(kNoon), 2);
    const auto calls = service.Notified();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].appName, "Brevanta");
    EXPECT_EQ(calls[0].icon, "com.brevanta.game");
    EXPECT_EQ(calls[0].summary, "Hearts are full");
    EXPECT_EQ(calls[0].body, "Come back and play");
    EXPECT_EQ(calls[0].actions, (std::vector<std::string>{"default", "Open"}));
    EXPECT_EQ(calls[0].desktopEntry, "com.brevanta.game");

    // Another program on the bus pretending to be the service is not listened to.
    sd_bus* impostor = Connect(bus->address);
    ASSERT_NE(impostor, nullptr);
    // The id and action are the ones a real click on the first reminder would carry, so only the
    // sender gives the signal away. If it were accepted, hearts would turn up in the activated
    // list.
    sd_bus_emit_signal(impostor, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked",
                       "us", 101u, "default");
    sd_bus_call_method(impostor, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId",
                       nullptr, nullptr, "");  // a round trip: the daemon has routed the signal
    sd_bus_flush_close_unref(impostor);

    service.EmitActionInvoked(101, "dismiss");  // only "default" opens the game
    service.EmitActionInvoked(555, "default");  // not one of ours
    // The genuine activation is sent last. Signals from one sender arrive in order, so once this
    // one is heard the two before it have been dealt with, and the list shows they were ignored
    // without any need to sleep.
    service.EmitActionInvoked(102, "default");
    ASSERT_TRUE(queue.RunUntil([&] { return !activated.empty(); }));
    EXPECT_EQ(activated, std::vector<std::string>{"wheel"});
}

TEST_F(DbusNotificationPosterTest, ABodyIsNeverReadAsMarkup) {
    const std::string body = "Tom & <a href=\"file:///etc\">Jerry</a>";
    // A service that reads markup must get the body escaped, and one that does not must get it
    // unchanged, or the user would see the escape codes. Quotes need no escaping outside a tag.
    for (const bool markup : {false, true}) {
        FakeNotificationService service(bus->address, markup);
        ASSERT_TRUE(service.Running());
        DbusNotificationPoster poster(queue.Poster(), PosterOptions(bus->address));
        ASSERT_TRUE(poster.Show("A & B", body));
        ASSERT_EQ(service.Notified().size(), 1u);
        EXPECT_EQ(service.Notified()[0].summary, "A & B") << "the summary is plain text";
        EXPECT_EQ(service.Notified()[0].body,
                  markup ? "Tom &amp; &lt;a href=\"file:///etc\"&gt;Jerry&lt;/a&gt;" : body);
    }
}

TEST_F(DbusNotificationPosterTest, ClearTrayClosesWhatWasShown) {
    FakeNotificationService service(bus->address);
    ASSERT_TRUE(service.Running());
    auto notifications = MakeNotifications();
    notifications.Schedule("A", "", "hearts", kNoon);
    notifications.DeliverDue(kNoon);
    notifications.ClearTray();
    EXPECT_EQ(service.Closed(), std::vector<std::uint32_t>{101});
}

TEST_F(DbusNotificationPosterTest, ReminderDeliveryShowsWhatIsDueFromTheDataFolder) {
    FakeNotificationService service(bus->address);
    ASSERT_TRUE(service.Running());
    const auto dataDir = folder.path / "data";
    // The schedule path is worked out from the same data directory that DeliverReminders is given
    // below, so both use one file.
    const auto file = Notifications::ScheduleFile(DataFolders::UnderDirectory(dataDir));
    NotificationSchedule schedule(file);
    // 1970 is past on any real clock and the year 9999 is far ahead, so exactly one reminder is
    // due although the current time is not passed in.
    schedule.Add("Day 7", "We miss you", "retention", LocalDateTime::FromUnix(0));
    schedule.Add("Day 30", "", "retention", LocalDateTime{9999, 12, 31, 23, 59, 59});

    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus->address.c_str(), 1);
    // The options carry no bus address, so the private bus is offered through the usual session
    // variable.
    PlatformOptions options;
    options.dataDir = dataDir;
    // Zero means success here, not the number shown: the first run does show a reminder.
    EXPECT_EQ(DeliverReminders(options), 0);
    EXPECT_EQ(DeliverReminders(options), 0);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");

    const auto calls = service.Notified();
    ASSERT_EQ(calls.size(), 1u) << "shown once across two runs";
    EXPECT_EQ(calls[0].summary, "Day 7");
    // This object was made before the two runs, yet it must see what they recorded in the file.
    EXPECT_EQ(schedule.ShownData(101), "retention") << "the game can still answer its activation";
    ASSERT_EQ(schedule.Pending().size(), 1u);
    EXPECT_EQ(schedule.Pending()[0].title, "Day 30");
}

TEST_F(DbusNotificationPosterTest, ShowsAgainOnceTheBusComesBack) {
    // The poster keeps one address for its whole life, so the second daemon must listen at the
    // same place as the first. The process id keeps test programs running side by side apart.
    const std::string socket = "/tmp/brevanta-bus-" + std::to_string(::getpid());
    const std::string address = "unix:path=" + socket;
    std::filesystem::remove(socket);
    auto restartable = std::make_unique<TestBus>(folder.path, address);
    ASSERT_FALSE(restartable->address.empty());
    DbusNotificationPoster poster(queue.Poster(), PosterOptions(address));
    {
        FakeNotificationService service(address);
        EXPECT_TRUE(poster.Show("Before", ""));
    }
    restartable.reset();
    std::filesystem::remove(socket);
    // The old connection is dead by now, and the poster must report failure and still be able to
    // connect again later.
    EXPECT_FALSE(poster.Show("While down", ""));
    restartable = std::make_unique<TestBus>(folder.path, address);
    ASSERT_FALSE(restartable->address.empty());
    FakeNotificationService service(address);
    EXPECT_TRUE(poster.Show("After", ""));
    // This service is new and never saw the first notification, so its one entry must come from
    // the poster's new connection.
    ASSERT_EQ(service.Notified().size(), 1u);
    EXPECT_EQ(service.Notified()[0].summary, "After");
}

TEST_F(DbusNotificationPosterTest, WithoutAServiceOrABusShowingIsLoggedOnceAndSkipped) {
    // The first address has a running bus where nobody offers the notification service, and the
    // second has no bus at all.
    for (const auto& address : {bus->address, std::string("unix:path=/nonexistent/brevanta-no-bus")}) {
        testing::LogCapture log;
        DbusNotificationPoster poster(queue.Poster(), PosterOptions(address));
        EXPECT_FALSE(poster.Show("A", "")) << address;
        EXPECT_FALSE(poster.Show("B", "")) << address;
        poster.Close(3);
        poster.ListenForActivation([](std::uint32_t) {});
        // Four calls are made on a poster that cannot work, and together they may log just one
        // line.
        EXPECT_EQ(log.lines.size(), 1u) << address;
        EXPECT_TRUE(log.Contains("cannot show desktop notifications")) << address;
    }
}

}  // namespace
}  // namespace engine
