/*
 * Tests the sink that appends analytics events to a file as JSON lines and rotates the file by
 * size. Each test works in its own temporary folder and reads the files back while the sink is
 * still open, so an event must be on disk when LogEvent returns. Time comes from a field of the
 * fixture, which makes the lines predictable.
 */
#include "game/services/FileAnalyticsSink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A missing file gives an empty list, not an error.
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class FileAnalyticsSinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id keep tests that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() /
                 ("brevanta_analytics_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                  std::to_string(getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    FileAnalyticsSink::Options Options(std::uintmax_t maxBytes, int kept) {
        // The clock captures the fixture and reads the field at each call, so a test can move time
        // on after the sink has been built.
        return {maxBytes, kept, [this] { return now; }};
    }

    fs::path folder;
    std::int64_t now = 1766491200;
};

TEST_F(FileAnalyticsSinkTest, WritesOneJsonLinePerEventWithOrderedParameters) {
    // SetUp has removed the parent too, so the sink has to create both folder levels itself.
    FileAnalyticsSink sink(folder / "data", Options(1 << 20, 3));
    const std::vector<AnalyticsParameter> parameters{
        {"count", "10"}, {"answer", "MESSI \"10\""}, {"language", "he"}, {"database", "data_worldwide"}};
    sink.LogEvent("finish_question", parameters);
    now += 5;
    sink.LogEvent("error_files_not_found", {});

    const auto lines = Lines(sink.CurrentFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              R"({"time":1766491200,"name":"finish_question","parameters":[{"name":"count","value":"10"},)"
              R"({"name":"answer","value":"MESSI \"10\""},{"name":"language","value":"he"},)"
              R"({"name":"database","value":"data_worldwide"}]})");
    EXPECT_EQ(lines[1], R"({"time":1766491205,"name":"error_files_not_found","parameters":[]})");
}

TEST_F(FileAnalyticsSinkTest, BrokenUtf8InAValueIsReplacedNotThrown) {
    FileAnalyticsSink sink(folder, Options(1 << 20, 3));
    // C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and cannot continue it. The broken
    // byte becomes U+FFFD, written EF BF BD, and the bracket survives.
    const std::vector<AnalyticsParameter> parameters{{"answer", std::string("M\xC3\x28SSI")}};
    sink.LogEvent("failed_in_5_tries", parameters);
    const auto lines = Lines(sink.CurrentFile());
    ASSERT_EQ(lines.size(), 1u);
    // With exceptions turned off, a bad line comes back as discarded and fails the next check.
    const auto parsed = nlohmann::json::parse(lines[0], nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    EXPECT_EQ(parsed["parameters"][0]["value"], "M\xEF\xBF\xBD(SSI");
}

TEST_F(FileAnalyticsSinkTest, RotatesAtTheSizeLimitAndKeepsOnlyTheNewestFiles) {
    // Each line of this event is 56 bytes, so three fit under 200 and the fourth rotates.
    const std::uintmax_t limit = 200;
    FileAnalyticsSink sink(folder, Options(limit, 2));
    // Twelve events make four files of three: 0 to 2, 3 to 5, 6 to 8 and 9 to 11. With two rotated
    // files kept, the first group is gone, and the last lines left are 11, 8 and 5.
    for (int i = 0; i < 12; ++i) {
        now = 1000000000 + i;
        sink.LogEvent("first_spin", {});
    }
    ASSERT_TRUE(fs::exists(sink.RotatedFile(1)));
    ASSERT_TRUE(fs::exists(sink.RotatedFile(2)));
    EXPECT_FALSE(fs::exists(sink.RotatedFile(3)));
    for (const auto& file : {sink.CurrentFile(), sink.RotatedFile(1), sink.RotatedFile(2)})
        EXPECT_LE(fs::file_size(file), limit) << file;

    // Newest in the current file, the one before in .1, the oldest kept in .2.
    EXPECT_NE(Lines(sink.CurrentFile()).back().find("1000000011"), std::string::npos);
    EXPECT_NE(Lines(sink.RotatedFile(1)).back().find("1000000008"), std::string::npos);
    EXPECT_NE(Lines(sink.RotatedFile(2)).back().find("1000000005"), std::string::npos);
}

TEST_F(FileAnalyticsSinkTest, ALaterRunContinuesTheSameFileAndCountsItsSize) {
    {
        // The inner scope closes the first sink before the second opens the same file.
        FileAnalyticsSink sink(folder, Options(200, 1));
        sink.LogEvent("first_spin", {});
        sink.LogEvent("first_spin", {});
    }
    FileAnalyticsSink sink(folder, Options(200, 1));
    sink.LogEvent("first_spin", {});
    EXPECT_EQ(Lines(sink.CurrentFile()).size(), 3u);
    // Three lines take 168 bytes and a fourth would make 224, over the limit of 200. A sink that
    // started counting from zero would miss the 112 bytes of the first run and not rotate here.
    sink.LogEvent("first_spin", {});
    EXPECT_EQ(Lines(sink.CurrentFile()).size(), 1u);
    EXPECT_EQ(Lines(sink.RotatedFile(1)).size(), 3u);
}

TEST_F(FileAnalyticsSinkTest, AnUnwritableFolderIsReportedOnceAndNothingThrows) {
    fs::create_directories(folder);
    std::ofstream(folder / "blocker") << "a file where the data folder should be";
    // Capturing starts before the sink is built, so a message from the constructor would be
    // counted too.
    engine::testing::LogCapture log;
    FileAnalyticsSink sink(folder / "blocker", Options(1 << 20, 3));
    sink.LogEvent("first_spin", {});
    sink.LogEvent("first_spin", {});
    // One line covers construction and both failed events, so the failure is not logged again for
    // each event.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("analytics"), std::string::npos);
}

}  // namespace
}  // namespace game
