// The settings in the real program, driven headless through its control interface with a fixed
// seed and clock, offline (the studio server's port is closed): the reset goes back through the
// loading screen to the map with the progress wiped, and a language picked by hand reloads the
// menus in it and is kept across restarts whatever the device's language.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramScenario.h"

namespace {

using nlohmann::json;

constexpr const char* kMap = "MainScene/Safe/Screens/Levels";
constexpr const char* kSettings = "MainScene/PopUps/settings";
constexpr const char* kLanguages = "MainScene/PopUps/change_language";

class SettingsScenarioTest : public test::ProgramScenario {
protected:

    // Runs the program on `commands` with the device set to `locale`; every answer must be ok.
    std::vector<json> Run(const std::vector<std::string>& commands, const std::string& locale = "en_GB.UTF-8") {
        const test::ProgramRun run = test::RunControlled(
            "LC_ALL=" + locale + " BREVANTA_PROBE_URL=" + server + "healthz " + std::string(BREVANTA_BINARY) +
                " --headless --control --seed 7 --clock 1766000000 --loading-time 0.5 --server " + server +
                " --data-dir '" + (folder / "data").string() + "'",
            commands, folder);
        log = run.log;
        return AllOk(run, commands);
    }
    void FirstRun() {
        Run({"wait Loading/Accept 10", "tap Loading/Accept/AcceptButton", std::string("wait ") + kMap + " 40", "quit"});
    }

    static constexpr int kProgress = 0;
    static constexpr int kDone = 1;
    static constexpr int kLocked = 2;
    std::string server = test::ClosedPortUrl();
    std::string log;
};

TEST_F(SettingsScenarioTest, ResetGoesThroughTheLoadingScreenBackToAFreshMap) {
    FirstRun();
    EditProfile([](json& profile, json& dataBase) {
        profile["coins"] = 555;
        profile["is_finish_tutorial"] = true;
        dataBase["stars"] = 9;
        dataBase["questionSolved"] = 9;
        for (json& level : dataBase["levelProgresses"]) {
            level["levelState"] = kDone;
            level["doneCount"] = 3;
        }
    });

    Run({std::string("wait ") + kMap + " 40", "advance 1", "tap MainScene/Safe/TopBar/Settings",
         std::string("wait ") + kSettings + " 5", "advance 0.5", std::string("tap ") + kSettings + "/Dialog/Body/ResetGame",
         "wait MainScene/PopUps/reset_game 5", "advance 0.5", "tap MainScene/PopUps/reset_game/Dialog/Body/Reset",
         "wait Loading/Loader 10", std::string("wait ") + kMap + " 40", "advance 1", "quit"});

    const json dataBase = DataBase();
    ASSERT_TRUE(dataBase.is_object()) << log;
    EXPECT_EQ(dataBase["stars"], 0);
    EXPECT_EQ(dataBase["questionSolved"], 0);
    const json& levels = dataBase["levelProgresses"];
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[0]["levelState"], kProgress);
    for (const json& level : levels) {
        EXPECT_EQ(level["doneCount"], 0);
        EXPECT_EQ(level["levelState"], level["isVip"].get<bool>() || &level == &levels[0] ? kProgress : kLocked);
    }
    EXPECT_EQ(Profile()["coins"], 555);
}

TEST_F(SettingsScenarioTest, APickedLanguageReloadsTheMenusAndOutlastsTheDevicesLanguage) {
    FirstRun();
    EXPECT_EQ(Profile()["current_language"], 0);
    const std::vector<json> answers =
        Run({std::string("wait ") + kMap + " 40", "advance 1", "tap MainScene/Safe/TopBar/Settings",
             std::string("wait ") + kSettings + " 5", "advance 0.5",
             std::string("tap ") + kSettings + "/Dialog/Body/Language", std::string("wait ") + kLanguages + " 5",
             "advance 0.5", std::string("tap ") + kLanguages + "/Dialog/Body/fr", "advance 1",
             std::string("wait ") + kLanguages + "/Dialog/Body/fr 10", "advance 0.5",
             std::string("tree ") + kLanguages + "/Dialog/Title", "quit"});
    // The popup came back over the reloaded menus, in French.
    ASSERT_GE(answers.size(), 2u);
    const json& title = answers[answers.size() - 2];
    EXPECT_NE(title.dump().find("CHOISIR LA LANGUE"), std::string::npos) << title.dump();
    json profile = Profile();
    EXPECT_EQ(profile["current_language"], 1);
    EXPECT_EQ(profile["is_change_language"], true);

    // The device speaks German now; the game stays French.
    Run({std::string("wait ") + kMap + " 40", "advance 1", "quit"}, "de_DE.UTF-8");
    EXPECT_EQ(Profile()["current_language"], 1);
}

}  // namespace
