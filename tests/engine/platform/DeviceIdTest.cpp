/*
 * Checks the id that marks one installation: it is created on first use, stored in the given
 * folder and read back from then on. Most tests call the loader again on the same folder, since a
 * matching second answer shows that the id was really saved. Other tests cover simultaneous
 * starts, damaged files and folders that cannot be written.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "engine/platform/DeviceId.h"
#include "engine/platform/Files.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::IsValidDeviceId;
using engine::LoadOrCreateDeviceId;

TEST(DeviceId, IsMadeOnceAndKeptPerFolder) {
    TempFolder temp;
    const std::string first = LoadOrCreateDeviceId(temp.path / "a");
    EXPECT_TRUE(IsValidDeviceId(first)) << first;
    EXPECT_EQ(LoadOrCreateDeviceId(temp.path / "a"), first);

    const std::string other = LoadOrCreateDeviceId(temp.path / "b");
    EXPECT_TRUE(IsValidDeviceId(other));
    EXPECT_NE(other, first);
    // Only the id file is left behind, no temporary copies.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path / "a"), {}), 1);
}

TEST(DeviceId, RacingStartsAgreeOnOneId) {
    TempFolder temp;
    // A race may not show itself at once, so it is repeated twenty times, each time in a folder
    // that has no id yet.
    for (int round = 0; round < 20; ++round) {
        const auto folder = temp.path / std::to_string(round);
        // The vector has its full size before any thread starts, so each thread keeps a valid
        // reference to a string of its own.
        std::vector<std::string> ids(6);
        std::vector<std::thread> starts;
        for (auto& id : ids) starts.emplace_back([&folder, &id] { id = LoadOrCreateDeviceId(folder); });
        for (auto& start : starts) start.join();
        for (const auto& id : ids) EXPECT_EQ(id, ids[0]) << "round " << round;
        // One more load shows that the id they agreed on is also the one on disk.
        EXPECT_EQ(LoadOrCreateDeviceId(folder), ids[0]);
    }
}

TEST(DeviceId, DamagedFileIsReplacedByAValidId) {
    TempFolder temp;
    // The samples are an empty file, one too short, one in upper case and one of 40 characters.
    for (const std::string& damaged :
         std::vector<std::string>{"", "xyz", "0123456789ABCDEF0123456789ABCDEF", std::string(40, 'a')}) {
        ASSERT_TRUE(engine::files::WriteDurably(temp.path / "device_id", damaged));
        const std::string id = LoadOrCreateDeviceId(temp.path);
        EXPECT_TRUE(IsValidDeviceId(id)) << damaged;
        EXPECT_EQ(LoadOrCreateDeviceId(temp.path), id) << damaged;
    }
}

TEST(DeviceId, UnwritableFolderStillGivesAnId) {
    TempFolder temp;
    std::ofstream(temp.path / "file") << "x";
    // The parent is an ordinary file, so nothing can be saved, but the caller must still get a
    // usable id.
    const std::string id = LoadOrCreateDeviceId(temp.path / "file" / "sub");
    EXPECT_TRUE(IsValidDeviceId(id));
}

TEST(DeviceId, Validation) {
    EXPECT_TRUE(IsValidDeviceId("0123456789abcdef0123456789abcdef"));
    // This has 31 digits where 32 are needed. The next has the right length but ends in g, which
    // is not a hex digit.
    EXPECT_FALSE(IsValidDeviceId("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(IsValidDeviceId("0123456789abcdef0123456789abcdeg"));
}

}  // namespace
