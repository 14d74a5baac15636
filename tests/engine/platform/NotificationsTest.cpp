/*
 * Drives notifications from scheduling to tray and back, with a recording poster standing in for
 * the desktop. The fixture builds the object over a schedule file in the test's own folder and
 * keeps a raw pointer to the poster it gave away, so a test acts on one side and reads or triggers
 * the tray on the other. Due times are passed in as fixed values, so no test waits for a clock.
 */
#include "engine/platform/Notifications.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/RecordingNotificationPoster.h"

namespace engine {
namespace {

constexpr LocalDateTime kNoon{2026, 3, 14, 12, 0, 0};
constexpr LocalDateTime kLater{2026, 3, 14, 18, 0, 0};

class NotificationsTest : public ::testing::Test {
protected:
    // The poster is moved into the returned object, so `tray` is only borrowed, and a second call
    // points it at the newer poster. Objects made in one test share the schedule file, because the
    // folder stays the same.
    Notifications Make() {
        auto recording = std::make_unique<RecordingNotificationPoster>();
        tray = recording.get();
        return Notifications(Notifications::ScheduleFile(DataFolders::UnderDirectory(folder.path)),
                             std::move(recording));
    }

    TempFolder folder;
    RecordingNotificationPoster* tray = nullptr;
};

TEST_F(NotificationsTest, ShowsWhatIsDueOnceAndHandsBackItsDataWhenActivated) {
    auto notifications = Make();
    notifications.Schedule("Hearts", "Your hearts are full", "hearts", kNoon);
    notifications.Schedule("Wheel", "Spin", "wheel", kLater);
    std::vector<std::string> activated;
    notifications.OnActivated([&](const std::string& data) { activated.push_back(data); });

    EXPECT_EQ(notifications.DeliverDue(kNoon), 1);
    // Delivering takes the entry off the schedule, so asking again for the same time must give 0.
    EXPECT_EQ(notifications.DeliverDue(kNoon), 0);
    ASSERT_EQ(tray->shown.size(), 1u);
    EXPECT_EQ(tray->shown[0].title, "Hearts");
    EXPECT_EQ(tray->shown[0].body, "Your hearts are full");
    tray->Activate(tray->shown[0].trayId);
    tray->Activate(77);  // another program's notification
    EXPECT_EQ(activated, std::vector<std::string>{"hearts"});
    ASSERT_EQ(notifications.Pending().size(), 1u);
    EXPECT_EQ(notifications.Pending()[0].data, "wheel");
}

TEST_F(NotificationsTest, ActivationWorksForWhatAnotherRunShowed) {
    // Carried out of the block because the first object and its poster end there.
    std::uint32_t trayId = 0;
    {
        auto delivery = Make();  // as the timer's delivery while the game is closed
        delivery.Schedule("Day 7", "", "retention", kNoon);
        // Delivered six hours after its due time: an overdue entry still counts as due.
        EXPECT_EQ(delivery.DeliverDue(kLater), 1);
        trayId = tray->shown.at(0).trayId;
    }
    // This poster has shown nothing itself. The folder is all the fixture shares between the two
    // objects, so the data for the id has to be found there.
    auto game = Make();
    std::string activated;
    game.OnActivated([&](const std::string& data) { activated = data; });
    tray->Activate(trayId);
    EXPECT_EQ(activated, "retention");
}

TEST_F(NotificationsTest, ClearTrayClosesWhatWasShownOnce) {
    auto notifications = Make();
    notifications.Schedule("A", "", "hearts", kNoon);
    notifications.Schedule("B", "", "wheel", kNoon);
    notifications.DeliverDue(kNoon);
    notifications.ClearTray();
    // Both ids are closed in the order they were shown; the second clear must add nothing.
    EXPECT_EQ(tray->closed, (std::vector<std::uint32_t>{1, 2}));
    notifications.ClearTray();
    EXPECT_EQ(tray->closed.size(), 2u);
}

TEST_F(NotificationsTest, WithoutANotificationServiceSchedulingWorksAndDueOnesAreDropped) {
    auto notifications = Make();
    tray->available = false;
    ASSERT_TRUE(notifications.Schedule("A", "", "hearts", kNoon));
    ASSERT_TRUE(notifications.Schedule("B", "", "wheel", kLater));
    // The first scheduled entry has id 1. Id 42 names nothing, and cancelling it must leave the
    // other entry alone.
    notifications.Cancel(1);
    notifications.Cancel(42);
    ASSERT_EQ(notifications.Pending().size(), 1u);
    // The result counts what was shown, not what was due: the remaining entry is due, yet the
    // answer is 0 and the schedule ends up empty.
    EXPECT_EQ(notifications.DeliverDue(kLater), 0);
    EXPECT_TRUE(notifications.Pending().empty());
    tray->available = true;
    EXPECT_EQ(notifications.DeliverDue(kLater), 0) << "a dropped reminder never turns up later";
}

TEST_F(NotificationsTest, PermissionIsGranted) { EXPECT_EQ(Notifications::RequestPermission(), "granted"); }

}  // namespace
}  // namespace engine
