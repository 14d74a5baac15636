#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Files.h"

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("brevanta-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(FilesTest, WriteCreatesFolderAndReadsBack) {
    const auto file = folder / "a" / "b.json";
    ASSERT_TRUE(engine::files::WriteDurably(file, "{\"x\":1}"));
    EXPECT_EQ(engine::files::ReadAll(file), "{\"x\":1}");
}

TEST_F(FilesTest, ReplaceAndCopyLeaveCompleteFiles) {
    const auto from = folder / "new.json";
    const auto to = folder / "main.json";
    ASSERT_TRUE(engine::files::WriteDurably(to, "old"));
    ASSERT_TRUE(engine::files::WriteDurably(from, "new"));
    ASSERT_TRUE(engine::files::ReplaceDurably(from, to));
    EXPECT_FALSE(engine::files::Exists(from));
    EXPECT_EQ(engine::files::ReadAll(to), "new");

    ASSERT_TRUE(engine::files::CopyDurably(to, folder / "backup" / "main.json"));
    EXPECT_EQ(engine::files::ReadAll(folder / "backup" / "main.json"), "new");
}

TEST_F(FilesTest, MissingFileIsReportedNotThrown) {
    EXPECT_FALSE(engine::files::ReadAll(folder / "missing").has_value());
    EXPECT_FALSE(engine::files::ReplaceDurably(folder / "missing", folder / "other"));
    EXPECT_FALSE(engine::files::CopyDurably(folder / "missing", folder / "other"));
    EXPECT_TRUE(engine::files::Remove(folder / "missing"));
}

}  // namespace
