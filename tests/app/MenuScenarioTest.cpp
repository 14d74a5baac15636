// The menus in the real program, driven headless through its control interface with a fixed seed
// and clock, offline (the studio server's port is closed): a level opened by stars at start and
// one bought with coins, the reward of a finished level paid on the map, and the leaderboard's name
// popup on a first visit. Each ends with the program quitting, which saves, and the saved profile
// is read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramScenario.h"

namespace {

using nlohmann::json;

using test::ReadFile;

constexpr const char* kList = "MainScene/Safe/Screens/Levels/List/LevelsList/Scroll/Content";
constexpr const char* kUnlockPopup = "MainScene/PopUps/level_unlocked";
constexpr const char* kCompletedPopup = "MainScene/PopUps/level_completed";

class MenuScenarioTest : public test::ProgramScenario {
protected:

    // Runs the program on `commands`; every answer must be ok.
    std::vector<json> Run(const std::vector<std::string>& commands) {
        const test::ProgramRun run = test::RunControlled(
            "BREVANTA_PROBE_URL=" + server + "healthz " + std::string(BREVANTA_BINARY) +
                " --headless --control --seed 7 --clock 1766000000 --loading-time 0.5 --server " + server +
                " --data-dir '" + (folder / "data").string() + "'",
            commands, folder);
        log = run.log;
        return AllOk(run, commands);
    }

    // A first run: the policy accepted, the map shown, then quit so the packaged levels are saved.
    void FirstRun() {
        Run({"wait Loading/Accept 10", "tap Loading/Accept/AcceptButton", "wait MainScene/Safe/Screens/Levels 40",
             "quit"});
    }

    // Indices of the saved levels in a state.
    static std::vector<int> LevelsIn(const json& dataBase, int state) {
        std::vector<int> found;
        for (std::size_t i = 0; i < dataBase["levelProgresses"].size(); ++i)
            if (dataBase["levelProgresses"][i]["levelState"] == state) found.push_back(static_cast<int>(i));
        return found;
    }

    static constexpr int kProgress = 0;
    static constexpr int kLocked = 2;
    std::string server = test::ClosedPortUrl();
    std::string log;
};

TEST_F(MenuScenarioTest, ALevelOpensByStarsAtStartAndAnotherIsBoughtWithCoins) {
    FirstRun();
    const json before = DataBase();
    const std::vector<int> locked = LevelsIn(before, kLocked);
    ASSERT_GE(locked.size(), 2u) << log;
    const int byStars = locked[0];
    const int byCoins = locked[1];
    const int stars = before["levelProgresses"][byStars]["starAmount"];
    const int price = before["levelProgresses"][byCoins]["coinAmount"];
    ASSERT_LT(stars, before["levelProgresses"][byCoins]["starAmount"].get<int>());
    EditProfile([&](json& profile, json& dataBase) {
        dataBase["stars"] = stars;
        profile["coins"] = price + 40;
        profile["is_finish_tutorial"] = true;  // no first-run finger over the cards
    });

    const std::string card = std::string(kList) + "/Level " + std::to_string(byCoins);
    Run({"wait MainScene/Safe/Screens/Levels 40", "advance 1", "tap " + card, "wait " + std::string(kUnlockPopup) + " 5",
         "advance 0.5", "tap " + std::string(kUnlockPopup) + "/Dialog/Body/UnlockNow", "advance 1", "quit"});

    const json after = DataBase();
    EXPECT_EQ(after["levelProgresses"][byStars]["levelState"], kProgress) << "opened by its stars at start";
    EXPECT_EQ(after["levelProgresses"][byCoins]["levelState"], kProgress) << "bought with coins";
    EXPECT_EQ(Profile()["coins"], 40);
    EXPECT_EQ(Profile()["total_coins_spend"], price);
}

TEST_F(MenuScenarioTest, AFinishedLevelPaysItsRewardOnTheMapOnce) {
    FirstRun();
    const int coins = Profile()["coins"];
    EditProfile([](json& profile, json& dataBase) {
        // What the last solve of level 1 leaves: the level done, its number marked as completed.
        for (json& question : dataBase["levelProgresses"][0]["levels"]) question["isDone"] = true;
        dataBase["levelProgresses"][0]["levelState"] = 1;
        profile["level_completed"] = 1;
    });
    Run({"wait " + std::string(kCompletedPopup) + " 40", "wait " + std::string(kCompletedPopup) + "/Dialog/Body/NoThanks 10",
         "tap " + std::string(kCompletedPopup) + "/Dialog/Body/NoThanks", "advance 2", "quit"});
    const json settings = json::parse(ReadFile(folder / "data" / "SaveFiles" / "cloud_data.json"), nullptr, false);
    ASSERT_TRUE(settings.is_object() && settings.contains("level_complete_reward")) << log;
    const int reward = settings["level_complete_reward"];
    EXPECT_EQ(Profile()["coins"], coins + reward) << log;
    EXPECT_EQ(Profile()["level_completed"], -1);

    // The next start has nothing more to pay.
    Run({"wait MainScene/Safe/Screens/Levels 40", "advance 2", "quit"});
    EXPECT_EQ(Profile()["coins"], coins + reward);
}

TEST_F(MenuScenarioTest, AChampionsRunTheDayEndedIsDeletedAtTheNextStartAndAnyOtherIsKept) {
    FirstRun();
    for (const bool marked : {false, true}) {
        EditProfile([marked](json&, json& dataBase) {
            // A run of the first level's questions, one of them solved, as a day of play leaves it.
            json run = {{"questionSolved", 1},
                        {"levelProgress", dataBase["levelProgresses"][0]},
                        {"needsToTakePrize", false},
                        {"isFromVideo", false},
                        {"needsToDelete", marked}};
            run["levelProgress"]["levels"][0]["isDone"] = true;
            dataBase["championObject"] = run;
        });
        Run({"wait MainScene/Safe/Screens/Levels 40", "advance 1", "quit"});
        const json run = DataBase()["championObject"];
        EXPECT_EQ(run.is_null(), marked) << (marked ? "marked" : "not marked") << "\n" << log;
        if (!marked) {
            EXPECT_EQ(run["questionSolved"], 1) << log;
        }
    }
}

TEST_F(MenuScenarioTest, AFirstVisitToTheLeaderboardTakesANameAndOfflineShowsTheErrorPanel) {
    FirstRun();
    EditProfile([](json& profile, json&) { profile["is_finish_tutorial"] = true; });
    const std::string popup = "MainScene/PopUps/user_name";
    Run({"wait MainScene/Safe/Screens/Levels 40", "advance 1", "tap MainScene/Safe/Screens/Levels/Entries/Leaderboard/Button",
         "wait " + popup + " 5", "advance 0.5", "type zé<9>", "tap " + popup + "/Dialog/Body/OK",
         "wait MainScene/Safe/Screens/Leaderboard/List/NoInternet 20", "quit"});
    EXPECT_EQ(Profile()["user_name"], "ZÉ9") << log;
    EXPECT_EQ(Profile()["is_enter_leaderboard"], true);
}

}  // namespace
