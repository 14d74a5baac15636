// Drives the real program headless through its control interface, as a bot or a reviewer does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/NotificationSchedule.h"
#include "tests/app/ProgramRun.h"

namespace {

using nlohmann::json;

using test::ProgramRun;

// Runs `brevanta --headless --control` on the gallery with the commands on standard input.
ProgramRun RunCommands(const std::vector<std::string>& commands, const std::filesystem::path& folder) {
    // The seed is fixed so runs repeat. The data directory lies inside the test's own folder, so
    // the program starts without earlier data and TearDown removes what it wrote; the quotes keep
    // a path with spaces in one piece.
    return test::RunControlled(std::string(BREVANTA_BINARY) + " --headless --control --gallery --seed 7 --data-dir '" +
                                   (folder / "data").string() + "'",
                               commands, folder);
}

// Matches the whole path, not a prefix, in an answer that must hold "nodes". Without a match it
// returns a null value, so the caller's check on a field fails the test.
json FindNode(const json& tree, const std::string& path) {
    for (const auto& node : tree["nodes"])
        if (node["path"] == path) return node;
    return nullptr;
}

// Gives each test a folder named after the test and the process, so tests share no files and can
// run in parallel.
class ControlInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id too: two builds' suites may run at once on one machine.
        folder = std::filesystem::temp_directory_path() /
                 ("brevanta-control-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "-" + std::to_string(getpid()));
        // Process ids are reused, so a folder left by a run that was cut short is emptied first.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(ControlInterfaceTest, EveryCommandAnswersOneLineAndBadOnesDoNotStopTheProgram) {
    const auto shot = (folder / "gallery.png").string();
    const ProgramRun run = RunCommands({"tree Gallery/Header/Title", "dance", "tap Nowhere/At/All", "advance x", "advance 1.5",
                                 "screenshot " + shot, "quit", "tree"},
                                folder);
    // Eight commands, seven answers: quit is answered too, and the tree behind it is not.
    ASSERT_EQ(run.answers.size(), 7u);  // nothing after quit
    EXPECT_EQ(run.answers[0]["nodes"][0]["text"], "Brevanta · widget gallery");
    // Answers 1 to 3 belong to the unknown command, the tap on a missing node and the advance
    // without a number.
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(run.answers[static_cast<std::size_t>(i)]["ok"], false) << run.answers[static_cast<std::size_t>(i)];
        EXPECT_TRUE(run.answers[static_cast<std::size_t>(i)].contains("error"));
    }
    // The refused "advance x" must not have moved the clock: only the 1.5 seconds may show.
    EXPECT_NEAR(run.answers[4]["time"].get<double>(), 1.5, 0.05);
    EXPECT_EQ(run.answers[5]["ok"], true);
    // An ok answer alone does not prove a picture was written, so the file must exist and have
    // some size.
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
    EXPECT_EQ(run.exitCode, 0);
}

TEST_F(ControlInterfaceTest, DeliveringRemindersTakesWhatIsDueAndLeavesTheRest) {
    // No notification service answers here: what is due is logged, skipped and taken off the schedule.
    engine::NotificationSchedule schedule(folder / "data" / "notifications.json");
    // The dates lie far in the past and the future, so the outcome does not hang on the machine's
    // clock.
    ASSERT_TRUE(schedule.Add("Due", "now", "due", *engine::LocalDateTime::Parse("2001-01-01 10:00:00")));
    ASSERT_TRUE(schedule.Add("Later", "then", "later", *engine::LocalDateTime::Parse("2999-01-01 10:00:00")));
    // The bus address is set for this one command and leads nowhere, so no notification pops up on
    // the desktop of whoever runs the tests.
    const std::string command = "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent " + std::string(BREVANTA_BINARY) +
                                " --deliver-reminders --data-dir '" + (folder / "data").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // The schedule was opened before the program ran, so Pending has to show what another process
    // changed in the file.
    const auto pending = schedule.Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].data, "later");
}

TEST_F(ControlInterfaceTest, BytesThatAreNotUtf8AreAnsweredAndTheProgramGoesOn) {
    // The byte ff never occurs in UTF-8, and c3 starts a two-byte character that is cut off here.
    // The valid tree after them shows that the program still answers.
    const ProgramRun run = RunCommands({"dance\xff", "tap Gallery/\xc3", "tree Gallery/Header/Title", "quit"}, folder);
    ASSERT_EQ(run.answers.size(), 4u);
    EXPECT_EQ(run.answers[0]["ok"], false);
    EXPECT_EQ(run.answers[1]["ok"], false);
    EXPECT_EQ(run.answers[2]["ok"], true);
    EXPECT_EQ(run.exitCode, 0);
}

TEST_F(ControlInterfaceTest, TheOverlayBlocksWhatIsBelowUntilClosed) {
    const ProgramRun run = RunCommands({"tap-text Open overlay", "tree Gallery/Overlay",
                                 "tap Gallery/Scroll/Content/Input/Body/Field", "tap-text Close", "tree Gallery/Overlay",
                                 "quit"},
                                folder);
    ASSERT_EQ(run.answers.size(), 6u);
    EXPECT_EQ(run.answers[0]["ok"], true) << run.answers[0];
    EXPECT_EQ(run.answers[1]["nodes"][0]["active"], true);
    EXPECT_EQ(run.answers[2]["hit"], "Gallery/Overlay");  // the tap lands on the blocker
    EXPECT_EQ(run.answers[3]["ok"], true) << run.answers[3];
    // Closing leaves the overlay in the tree and only makes it inactive, so its node can still be
    // read.
    EXPECT_EQ(run.answers[4]["nodes"][0]["active"], false);
}

TEST_F(ControlInterfaceTest, TypingFillsTheFocusedFieldAndDragScrolls) {
    const ProgramRun run = RunCommands({"type nobody listens", "tap Gallery/Scroll/Content/Input/Body/Field", "type Zoë",
                                        "key backspace", "tree Gallery/Scroll/Content/Input/Body/Field",
                                        "tree Gallery/Scroll/Content", "drag Gallery/Scroll 0 -500", "advance 2",
                                        "tree Gallery/Scroll/Content", "quit"},
                                       folder);
    ASSERT_EQ(run.answers.size(), 10u);
    EXPECT_EQ(run.answers[0]["ok"], false);  // no field has the focus yet
    // "ë" takes two bytes in UTF-8, so "Zo" shows that backspace removes a whole character and not
    // its last byte.
    EXPECT_EQ(FindNode(run.answers[4], "Gallery/Scroll/Content/Input/Body/Field")["text"], "Zo");
    // rect[1] is the vertical position, smaller being higher. Answer 5 was taken before the drag,
    // answer 8 after it and two more seconds: from 100 it must have gone below -300.
    const double before = FindNode(run.answers[5], "Gallery/Scroll/Content")["rect"][1];
    const double after = FindNode(run.answers[8], "Gallery/Scroll/Content")["rect"][1];
    EXPECT_LT(after, before - 400);  // moved up by the drag, and further by the fling
}

}  // namespace
