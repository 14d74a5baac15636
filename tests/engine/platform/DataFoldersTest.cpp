/*
 * Checks where saves, backups and cached pictures are placed, given an environment or a chosen
 * data directory. The environment comes from a table instead of the real process, so the path
 * tests do not depend on the user's settings. Folders are created only by a separate call to
 * Create, which the last two tests run inside a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "engine/platform/DataFolders.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::DataFolders;
using engine::EnvironmentFromTable;

TEST(DataFolders, FollowXdgVariables) {
    const auto folders = DataFolders::FromEnvironment(
        EnvironmentFromTable({{"XDG_DATA_HOME", "/x/data"}, {"XDG_STATE_HOME", "/x/state"}, {"HOME", "/home/player"}}));
    EXPECT_EQ(folders.root, "/x/data/brevanta");
    EXPECT_EQ(folders.saveFolder, "/x/data/brevanta/SaveFiles");
    EXPECT_EQ(folders.backupFolder, "/x/state/brevanta/SaveFiles");
    EXPECT_EQ(folders.pictureCache, folders.saveFolder);
}

TEST(DataFolders, UnsetEmptyOrRelativeVariablesFallBackToHome) {
    // The three tables leave the XDG variables unset, set them empty and make them relative. The
    // XDG rules accept absolute paths only, so all three must give the defaults under HOME.
    for (const auto& table : {std::map<std::string, std::string, std::less<>>{{"HOME", "/home/player"}},
                              {{"HOME", "/home/player"}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", ""}},
                              {{"HOME", "/home/player"}, {"XDG_DATA_HOME", "rel/data"}, {"XDG_STATE_HOME", "."}}}) {
        const auto folders = DataFolders::FromEnvironment(EnvironmentFromTable(table));
        EXPECT_EQ(folders.saveFolder, "/home/player/.local/share/brevanta/SaveFiles");
        EXPECT_EQ(folders.backupFolder, "/home/player/.local/state/brevanta/SaveFiles");
    }
}

TEST(DataFolders, DataDirPutsEverythingUnderOneFolder) {
    const auto folders = DataFolders::UnderDirectory("/srv/profile/");
    // The trailing slash is dropped, otherwise the root would not compare equal to the same path
    // written without it.
    EXPECT_EQ(folders.root, "/srv/profile");
    EXPECT_EQ(folders.saveFolder, "/srv/profile/SaveFiles");
    EXPECT_EQ(folders.backupFolder, "/srv/profile/PrivateFiles/SaveFiles");
    EXPECT_EQ(folders.pictureCache, "/srv/profile/SaveFiles");

    // A relative data dir is fixed at start, so a later change of folder cannot move the saves.
    const auto relative = DataFolders::UnderDirectory("profile");
    EXPECT_TRUE(relative.root.is_absolute());
    EXPECT_EQ(relative.root, std::filesystem::current_path() / "profile");
}

TEST(DataFolders, ResolvePrefersTheDataDirAndCreatesTheFolders) {
    TempFolder temp;
    // These variables point somewhere recognisable, so the root shows which source won.
    const auto environment = EnvironmentFromTable({{"XDG_DATA_HOME", "/nowhere"}, {"HOME", "/nowhere"}});
    const auto folders = DataFolders::Resolve(temp.path / "d", environment);
    EXPECT_EQ(folders.root, temp.path / "d");
    ASSERT_TRUE(folders.Create());
    EXPECT_TRUE(std::filesystem::is_directory(folders.saveFolder));
    EXPECT_TRUE(std::filesystem::is_directory(folders.backupFolder));

    EXPECT_EQ(DataFolders::Resolve(std::nullopt, environment).root, "/nowhere/brevanta");
    // An empty path counts as no data directory and does not mean the current folder.
    EXPECT_EQ(DataFolders::Resolve(std::filesystem::path(), environment).root, "/nowhere/brevanta");
}

TEST(DataFolders, CreateReportsAFolderThatCannotBeMade) {
    TempFolder temp;
    std::ofstream(temp.path / "file") << "x";
    // The root is an ordinary file here, so no folder can be made beneath it.
    EXPECT_FALSE(DataFolders::UnderDirectory(temp.path / "file").Create());
}

}  // namespace
