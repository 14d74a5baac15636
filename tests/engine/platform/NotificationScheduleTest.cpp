#include "engine/platform/NotificationSchedule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "TempFolder.h"
#include "engine/platform/Files.h"
#include "tests/support/LogCapture.h"

namespace engine {
namespace {

constexpr LocalDateTime kMorning{2026, 3, 14, 8, 40, 0};
constexpr LocalDateTime kNoon{2026, 3, 14, 12, 0, 0};
constexpr LocalDateTime kEvening{2026, 3, 14, 22, 30, 0};

TEST(LocalDateTime, ParsesItsOwnTextAndRefusesOtherShapes) {
    const LocalDateTime leapDay{2028, 2, 29, 23, 59, 59};
    EXPECT_EQ(leapDay.ToText(), "2028-02-29 23:59:59");
    EXPECT_EQ(LocalDateTime::Parse(leapDay.ToText()), leapDay);
    for (const char* bad : {"", "2026-03-14", "2026-03-14T08:40:00", "2026-13-01 00:00:00", "2027-02-29 10:00:00",
                            "2026-04-31 10:00:00", "2026-03-14 24:00:00", "2026-03-14 10:60:00",
                            "2026-03-14 10:00:61", "2026-03-14 +8:40:00", "2026-03-14 08:40:00 "}) {
        EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
    }
}

TEST(LocalDateTime, OrdersByCalendarThenClock) {
    EXPECT_LT(kMorning, kNoon);
    EXPECT_LT((LocalDateTime{2026, 3, 13, 23, 59, 59}), kMorning);
    EXPECT_LT((LocalDateTime{2025, 12, 31, 23, 0, 0}), (LocalDateTime{2026, 1, 1, 0, 0, 0}));
}

class NotificationScheduleTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder.path / "notifications.json";
};

TEST_F(NotificationScheduleTest, KeepsWhatWasAddedAcrossARestart) {
    {
        NotificationSchedule schedule(file);
        EXPECT_EQ(schedule.Add("Hearts", "Full again", "hearts", kNoon), 1);
        EXPECT_EQ(schedule.Add("Wheel", "Spin again \xd7\xa9", "wheel", kMorning), 2);
    }
    NotificationSchedule reopened(file);
    const std::vector<ScheduledNotification> expected = {{1, "Hearts", "Full again", "hearts", kNoon},
                                                         {2, "Wheel", "Spin again \xd7\xa9", "wheel", kMorning}};
    EXPECT_EQ(reopened.Pending(), expected);
    EXPECT_EQ(reopened.Add("Later", "", "day0", kEvening), 3) << "ids are never reused after a restart";
    EXPECT_FALSE(files::Exists(file.string() + ".tmp"));
}

TEST_F(NotificationScheduleTest, CancelRemovesOnlyThatId) {
    NotificationSchedule schedule(file);
    const auto first = schedule.Add("A", "", "hearts", kNoon);
    const auto second = schedule.Add("B", "", "hearts", kNoon);
    EXPECT_TRUE(schedule.Cancel(*first));
    EXPECT_FALSE(schedule.Cancel(*first)) << "already gone";
    EXPECT_FALSE(schedule.Cancel(99));
    ASSERT_EQ(schedule.Pending().size(), 1u);
    EXPECT_EQ(schedule.Pending()[0].id, *second);
    EXPECT_EQ(schedule.Add("C", "", "wheel", kNoon), 3) << "a cancelled id is not reused";
}

TEST_F(NotificationScheduleTest, TakesWhatIsDueByLocalTime) {
    struct Case {
        LocalDateTime now;
        std::vector<std::string> due;
    };
    const Case cases[] = {
        {{2026, 3, 14, 8, 39, 59}, {}},
        {kMorning, {"morning"}},  // due at its very second
        {{2026, 3, 14, 12, 0, 1}, {"morning", "noon"}},
        {{2026, 3, 15, 0, 0, 0}, {"morning", "noon", "evening"}},
        {{2027, 1, 1, 0, 0, 0}, {"morning", "noon", "evening"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(file);
        NotificationSchedule schedule(file);
        schedule.Add("", "", "evening", kEvening);
        schedule.Add("", "", "morning", kMorning);
        schedule.Add("", "", "noon", kNoon);
        std::vector<std::string> due;
        for (const auto& entry : schedule.TakeDue(c.now)) due.push_back(entry.data);
        std::sort(due.begin(), due.end());
        auto expected = c.due;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(due, expected) << c.now.ToText();
        EXPECT_EQ(schedule.Pending().size(), 3 - c.due.size()) << c.now.ToText();
        EXPECT_TRUE(schedule.TakeDue(c.now).empty()) << "taken once: " << c.now.ToText();
    }
}

TEST_F(NotificationScheduleTest, RefusesWhatItWouldLaterReadAsDamaged) {
    NotificationSchedule schedule(file);
    schedule.Add("Kept", "", "hearts", kNoon);
    const std::string tooLong(NotificationSchedule::kMaxTextBytes + 1, 'x');
    testing::LogCapture log;
    EXPECT_FALSE(schedule.Add(tooLong, "", "hearts", kNoon));
    EXPECT_FALSE(schedule.Add("", tooLong, "hearts", kNoon));
    EXPECT_FALSE(schedule.Add("", "", tooLong, kNoon));
    EXPECT_TRUE(log.Contains("longer than"));
    ASSERT_EQ(schedule.Pending().size(), 1u);

    std::string full = R"({"next_id":2000,"pending":[)";
    for (std::size_t id = 1; id <= NotificationSchedule::kMaxPending; ++id) {
        full += (id > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(id) +
                R"(,"title":"","body":"","data":"x","fire_at":"2026-03-14 12:00:00"})";
    }
    files::WriteDurably(file, full + R"(],"shown":[]})");
    EXPECT_FALSE(schedule.Add("", "", "one too many", kNoon));
    EXPECT_TRUE(log.Contains("is full"));
    EXPECT_EQ(schedule.Pending().size(), NotificationSchedule::kMaxPending);
}

TEST_F(NotificationScheduleTest, WritersSharingTheFileLoseNothing) {
    // As the game and the timer's delivery do: each with its own schedule on the one file.
    constexpr int kWriters = 4;
    constexpr int kEach = 20;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([this, w] {
            NotificationSchedule schedule(file);
            for (int i = 0; i < kEach; ++i) schedule.Add("", "", std::to_string(w), kNoon);
        });
    }
    for (auto& writer : writers) writer.join();
    std::set<int> ids;
    for (const auto& entry : NotificationSchedule(file).Pending()) ids.insert(entry.id);
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(kWriters * kEach));
}

TEST_F(NotificationScheduleTest, ShownNotificationsAreKeptUntilTaken) {
    NotificationSchedule schedule(file);
    schedule.AddShown({{7, "hearts"}, {9, "wheel"}});
    EXPECT_EQ(NotificationSchedule(file).ShownData(9), "wheel");
    EXPECT_FALSE(schedule.ShownData(8));
    const std::vector<ShownNotification> expected = {{7, "hearts"}, {9, "wheel"}};
    EXPECT_EQ(schedule.TakeShown(), expected);
    EXPECT_TRUE(schedule.TakeShown().empty());
    EXPECT_FALSE(schedule.ShownData(9));
}

TEST_F(NotificationScheduleTest, ForgetsTheOldestShownBeyondTheBound) {
    NotificationSchedule schedule(file);
    for (std::uint32_t id = 1; id <= NotificationSchedule::kMaxShown + 5; ++id) schedule.AddShown({{id, "x"}});
    EXPECT_FALSE(schedule.ShownData(5));
    EXPECT_TRUE(schedule.ShownData(6));
    EXPECT_EQ(schedule.TakeShown().size(), NotificationSchedule::kMaxShown);
}

TEST_F(NotificationScheduleTest, ADamagedFileIsLoggedSetAsideAndReplaced) {
    const std::string longText(NotificationSchedule::kMaxTextBytes + 1, 'a');
    const std::string entry = R"({"id":1,"title":"t","body":"b","data":"hearts","fire_at":"2026-03-14 08:40:00"})";
    const std::string cases[] = {
        "",
        "{\"next_id\":2,\"pending\":[",  // cut short by a crash of some other writer
        "[]",
        R"({"next_id":2,"pending":{},"shown":[]})",
        R"({"next_id":2,"pending":[{"id":"1","title":"t","body":"b","data":"x","fire_at":"2026-03-14 08:40:00"}],"shown":[]})",
        R"({"next_id":2,"pending":[{"id":1,"title":"t","body":"b","data":"x","fire_at":"2026-02-30 08:40:00"}],"shown":[]})",
        R"({"next_id":2,"pending":[{"id":-4,"title":"t","body":"b","data":"x","fire_at":"2026-03-14 08:40:00"}],"shown":[]})",
        R"({"next_id":2,"pending":[{"id":1,"title":"t","body":"b","data":")" + longText +
            R"(","fire_at":"2026-03-14 08:40:00"}],"shown":[]})",
        R"({"next_id":2,"pending":[)" + entry + "," + entry + R"(],"shown":[]})",  // the same id twice
        R"({"next_id":1,"pending":[)" + entry + R"(],"shown":[]})",                // would hand out id 1 again
        R"({"next_id":2,"pending":[],"shown":[{"tray_id":0,"data":"x"}]})",
        R"({"next_id":2,"pending":[],"shown":[{"tray_id":4294967296,"data":"x"}]})",
        R"({"next_id":2,"pending":)" + std::string(200000, '['),  // deep enough to break a recursive reader
    };
    for (const auto& bytes : cases) {
        std::filesystem::remove(file.string() + ".bad");
        files::WriteDurably(file, bytes);
        testing::LogCapture log;
        NotificationSchedule schedule(file);
        EXPECT_TRUE(schedule.Pending().empty()) << bytes;
        EXPECT_TRUE(log.Contains("notification schedule")) << bytes;
        EXPECT_EQ(schedule.Add("New", "", "wheel", kNoon), 1) << bytes;
        EXPECT_EQ(files::ReadAll(file.string() + ".bad"), bytes) << "the bad file is kept aside";
        EXPECT_EQ(schedule.Pending().size(), 1u) << bytes;
    }
}

TEST_F(NotificationScheduleTest, AWellFormedFileIsReadAsWritten) {
    files::WriteDurably(file, R"({"next_id":8,"pending":[{"id":7,"title":"t","body":"b","data":"hearts",)"
                              R"("fire_at":"2026-03-14 08:40:00"}],"shown":[{"tray_id":4294967295,"data":"w"}]})");
    testing::LogCapture log;
    NotificationSchedule schedule(file);
    EXPECT_EQ(schedule.Pending(), (std::vector<ScheduledNotification>{{7, "t", "b", "hearts", kMorning}}));
    EXPECT_EQ(schedule.ShownData(4294967295u), "w");
    EXPECT_EQ(schedule.Add("", "", "", kNoon), 8);
    EXPECT_TRUE(log.Empty());
}

TEST_F(NotificationScheduleTest, AnUnwritableFolderFailsWithoutLosingTheSchedule) {
    NotificationSchedule schedule(file);
    schedule.Add("Kept", "", "hearts", kNoon);
    std::filesystem::create_directory(file.string() + ".tmp");  // the temporary file cannot be made
    std::ofstream(std::filesystem::path(file.string() + ".tmp") / "blocker") << "x";
    testing::LogCapture log;
    EXPECT_FALSE(schedule.Add("Lost", "", "wheel", kNoon));
    EXPECT_TRUE(schedule.TakeDue(kEvening).empty()) << "not taken when the change cannot be saved";
    EXPECT_TRUE(log.Contains("cannot save the notification schedule"));
    ASSERT_EQ(schedule.Pending().size(), 1u);
    EXPECT_EQ(schedule.Pending()[0].title, "Kept");
}

}  // namespace
}  // namespace engine
