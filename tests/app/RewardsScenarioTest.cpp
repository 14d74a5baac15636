// The store and the watch-video popup in the real program, headless through its control interface,
// offline (the studio server's port is closed): the share reward paid once and kept across runs,
// the shared picture saved, and the watch-video popup opened from the level map. The program's
// quit saves, and the saved profile is read back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramScenario.h"

namespace {

using nlohmann::json;

constexpr const char* kStore = "MainScene/Safe/Screens/Store";
constexpr const char* kShare = "MainScene/Safe/Screens/Store/Card/Scroll/Content/WhatsApp";

class RewardsScenarioTest : public test::ProgramScenario {
protected:

    // Runs the program on `commands`; every answer must be ok.
    void Run(const std::vector<std::string>& commands) {
        const test::ProgramRun run = test::RunControlled(
            "BREVANTA_PROBE_URL=" + server + "healthz " + std::string(BREVANTA_BINARY) +
                " --headless --control --seed 7 --clock 1766000000 --loading-time 0.5 --server " + server +
                " --data-dir '" + (folder / "data").string() + "'",
            commands, folder);
        AllOk(run, commands);
    }

    std::string server = test::ClosedPortUrl();
};

TEST_F(RewardsScenarioTest, TheShareRewardIsPaidOnceAndKeptAcrossRuns) {
    Run({"wait Loading/Accept 10", "tap Loading/Accept/AcceptButton", "wait MainScene/Safe/Screens/Levels 40",
         "advance 1", "tap MainScene/Safe/TopBar/Coins", "wait " + std::string(kStore) + " 5", "advance 1",
         "tap " + std::string(kShare), "advance 2", "tap " + std::string(kShare), "advance 2", "quit"});
    const json first = Profile();
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first.value("is_whatsapp_prize_collect", false), true);
    EXPECT_EQ(first.value("coins", 0), 300) << "100 to start, 200 for one share";
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "Pictures" / "Image.png"));

    Run({"wait MainScene/Safe/Screens/Levels 40", "advance 1", "tap MainScene/Safe/TopBar/Coins",
         "wait " + std::string(kStore) + " 5", "advance 1", "tap " + std::string(kShare), "advance 2", "quit"});
    EXPECT_EQ(Profile().value("coins", 0), 300) << "paid in the first run, never again";
}

TEST_F(RewardsScenarioTest, TheLevelMapOpensTheWatchVideoPopupWhichComesBackWithoutAVideo) {
    Run({"wait Loading/Accept 10", "tap Loading/Accept/AcceptButton", "wait MainScene/Safe/Screens/Levels 40",
         "advance 1", "tap MainScene/Safe/Screens/Levels/WatchVideo/Button", "wait MainScene/PopUps/watch_video 5",
         "advance 1", "tap MainScene/PopUps/watch_video/Dialog/Body/Watch", "advance 1",
         "wait MainScene/PopUps/watch_video/Dialog/Body/Watch 5", "quit"});
    const json profile = Profile();
    ASSERT_TRUE(profile.is_object());
    EXPECT_EQ(profile.value("coins", 0), 100) << "no video, nothing paid";
    EXPECT_EQ(profile.value("watch_video_amount", -1), 0);
    EXPECT_EQ(profile.value("watch_video_last_year", 0), 2025) << "the first opening stored the date";
}

}  // namespace
