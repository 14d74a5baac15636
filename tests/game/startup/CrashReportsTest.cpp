/*
 * Crashes a child process once per signal with the report handler installed, then reads the report
 * in the parent as the next start would. Both rounds share one folder, so the first report must be
 * used up before the second round begins.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "game/startup/CrashReports.h"
#include "tests/game/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

TEST(CrashReports, AFatalSignalLeavesAReportThatTheNextStartLogsOnce) {
    testing::TempFolder folder;
    for (const int signal : {SIGSEGV, SIGABRT}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CrashReports::Install(folder.path);
            std::raise(signal);
            // Reached only if the signal did not end the child; _exit skips the exit handlers and
            // buffers copied from the parent.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The program still dies of its signal.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        engine::testing::LogCapture log;
        const auto reports = CrashReports::ReportPrevious(folder.path);
        ASSERT_EQ(reports.size(), 1u) << signal;
        EXPECT_TRUE(log.Contains("the last run crashed"));
        std::ifstream in(reports[0]);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_NE(text.find("signal " + std::to_string(signal)), std::string::npos) << text;
        EXPECT_NE(text.find("backtrace:"), std::string::npos);
        // A second call finds nothing, so the next signal can again expect exactly one report.
        EXPECT_TRUE(CrashReports::ReportPrevious(folder.path).empty());
    }
}

}  // namespace
}  // namespace game
