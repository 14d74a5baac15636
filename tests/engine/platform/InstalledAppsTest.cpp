#include "engine/platform/InstalledApps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/engine/platform/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kApp = "[Desktop Entry]\nType=Application\nName=Brevanta Flags\nExec=flags\n";

// A home data folder and two system ones, all under a temporary folder.
class InstalledAppsTest : public ::testing::Test {
protected:
    void Write(const fs::path& folder, const std::string& fileName, const std::string& text) {
        fs::create_directories(folder);
        std::ofstream(folder / fileName, std::ios::binary) << text;
    }
    InstalledApps Apps() const {
        return InstalledApps(EnvironmentFromTable({{"XDG_DATA_HOME", home.string()},
                                                   {"XDG_DATA_DIRS", system.string() + ":relative/share:" + local.string()}}));
    }

    TempFolder temp;
    fs::path home = temp.path / "home";
    fs::path system = temp.path / "usr";
    fs::path local = temp.path / "opt";
};

TEST_F(InstalledAppsTest, SearchesTheHomeFolderThenTheSystemFoldersSkippingRelativeOnes) {
    const std::vector<fs::path> expected{home / "applications", system / "applications", local / "applications"};
    EXPECT_EQ(Apps().Folders(), expected);
    const InstalledApps defaults(EnvironmentFromTable({{"HOME", "/home/player"}}));
    const std::vector<fs::path> fallback{"/home/player/.local/share/applications", "/usr/local/share/applications",
                                         "/usr/share/applications"};
    EXPECT_EQ(defaults.Folders(), fallback);
}

TEST_F(InstalledAppsTest, AnAppIsInstalledWhenAValidEntryWithItsExactIdExists) {
    Write(home / "applications", "com.brevanta.flags.desktop", kApp);
    Write(local / "applications", "com.brevanta.cars.desktop", kApp);
    Write(system / "applications", "com.brevanta.logos.pro.desktop", kApp);
    Write(system / "applications", "com.brevanta.musicbox.desktop", kApp);
    Write(system / "applications", "com.brevanta.movies", kApp);
    Write(system / "applications" / "com.brevanta.tennis.desktop", "inner.desktop", kApp);
    const struct {
        const char* id;
        bool installed;
    } cases[] = {
        {"com.brevanta.flags", true},      // in the home folder
        {"com.brevanta.cars", true},       // in the last system folder
        {"com.brevanta.animals", false},   // nowhere
        {"com.brevanta.logos", false},     // only a longer id that starts with it
        {"com.brevanta.music", false},     // only an id that continues it
        {"brevanta.flags", false},         // a tail of an installed id
        {"com.brevanta.movies", false},    // a file without the .desktop ending
        {"com.brevanta.tennis", false},    // a folder by that name
        {"", false},
    };
    const InstalledApps apps = Apps();
    for (const auto& c : cases) EXPECT_EQ(apps.IsInstalled(c.id), c.installed) << c.id;
}

TEST_F(InstalledAppsTest, MalformedOrForeignEntriesDoNotCount) {
    const struct {
        const char* id;
        std::string text;
    } cases[] = {
        {"com.brevanta.a", ""},
        {"com.brevanta.b", "Type=Application\nName=No group\n"},
        {"com.brevanta.c", "[Another Group]\nType=Application\n[Desktop Entry]\nType=Application\n"},
        {"com.brevanta.d", "[Desktop Entry]\nName=No type\n"},
        {"com.brevanta.e", "[Desktop Entry]\nType=Link\nName=A link\nURL=https://example.org\n"},
        {"com.brevanta.f", "[Desktop Entry\nType=Application\n"},
        {"com.brevanta.g", "[Desktop Entry]\nthis line has no equals sign\nType=Application\n"},
        {"com.brevanta.h", std::string("[Desktop Entry]\nType=Application\nName=x\0y\n", 40)},
        {"com.brevanta.i", "[Desktop Entry]\nType=Application\n" + std::string(300 * 1024, '#') + "\n"},
    };
    for (const auto& c : cases) Write(home / "applications", std::string(c.id) + ".desktop", c.text);
    const InstalledApps apps = Apps();
    for (const auto& c : cases) EXPECT_FALSE(apps.IsInstalled(c.id)) << c.id;

    // Comments, blank lines, spaces around the equals sign and an action group are all fine.
    Write(home / "applications", "com.brevanta.ok.desktop",
          "# a comment\n\n[Desktop Entry]\nName = Fine\nType = Application \r\n[Desktop Action New]\nName=New\n");
    EXPECT_TRUE(apps.IsInstalled("com.brevanta.ok"));
}

TEST_F(InstalledAppsTest, TheFirstReadableEntryDecides) {
    // Hidden in the home folder: the player removed it, whatever the system folders hold.
    Write(home / "applications", "com.brevanta.flags.desktop", "[Desktop Entry]\nType=Application\nHidden=true\n");
    Write(system / "applications", "com.brevanta.flags.desktop", kApp);
    // A broken entry in the home folder does not hide a good one further down.
    Write(home / "applications", "com.brevanta.cars.desktop", "garbage");
    Write(system / "applications", "com.brevanta.cars.desktop", kApp);
    const InstalledApps apps = Apps();
    EXPECT_FALSE(apps.IsInstalled("com.brevanta.flags"));
    EXPECT_TRUE(apps.IsInstalled("com.brevanta.cars"));
}

TEST_F(InstalledAppsTest, AnIdThatIsNotAPlainNameIsNeverLookedUp) {
    // An entry reachable by a path from the applications folder must not answer for a crafted id.
    Write(temp.path / "home", "evil.desktop", kApp);
    Write(home / "applications", ".hidden.desktop", kApp);
    const InstalledApps apps = Apps();
    for (const char* id : {"../evil", "..", ".hidden", "a/b", "-rf", "com.brevanta.flags\n", "com brevanta"}) {
        EXPECT_FALSE(InstalledApps::IsPlainId(id)) << id;
        EXPECT_FALSE(apps.IsInstalled(id)) << id;
    }
    for (const char* id : {"com.brevanta.flags", "org.example.App_2", "vendor-app"}) EXPECT_TRUE(InstalledApps::IsPlainId(id)) << id;
}

}  // namespace
}  // namespace engine
