// The lucky wheel in the real program, headless through its control interface, against the real
// studio server whose clock the test sets: a free spin from the level map, the wait carried over
// a restart with the device clock set back a day, and the spin ready again once the server's
// time has passed the wait.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramScenario.h"
#include "tests/server/ServerProcess.h"

namespace {

using nlohmann::json;

constexpr const char* kEntry = "MainScene/Safe/Screens/Levels/Entries/LuckyWheel";
constexpr const char* kWheel = "MainScene/Safe/Screens/LuckyWheel";
constexpr std::int64_t kServerStart = 1'790'000'000;

class WheelScenarioTest : public test::ProgramScenario {
protected:
    void SetUp() override {
        ProgramScenario::SetUp();
        studio.SetTime(kServerStart);
        ASSERT_TRUE(studio.Start());
        server = "http://127.0.0.1:" + std::to_string(studio.Port()) + "/";
    }
    // Runs the program with its device clock at `deviceClock`; every answer must be ok.
    std::vector<json> Run(const std::vector<std::string>& commands, std::int64_t deviceClock) {
        const test::ProgramRun run = test::RunControlled(
            "BREVANTA_PROBE_URL=" + server + "healthz " + std::string(BREVANTA_BINARY) +
                " --headless --control --seed 5 --clock " + std::to_string(deviceClock) +
                " --loading-time 0.5 --server " + server + " --data-dir '" + (folder / "data").string() + "'",
            commands, folder);
        log = run.log;
        return AllOk(run, commands);
    }

    // The node `path` in a tree answer.
    static json NodeIn(const json& answer, const std::string& path) {
        for (const json& node : answer.value("nodes", json::array()))
            if (node.value("path", "") == path) return node;
        return json();
    }

    // Seconds of an "HH:MM:SS" countdown; -1 for anything else.
    static std::int64_t SecondsOf(const std::string& text) {
        long long h = 0, m = 0, s = 0;
        return std::sscanf(text.c_str(), "%lld:%lld:%lld", &h, &m, &s) == 3 ? h * 3600 + m * 60 + s : -1;
    }

    server::test::ServerProcess studio;
    std::string server;
    std::string log;
};

TEST_F(WheelScenarioTest, AFreeSpinWaitsOnTheServersClockAcrossARestartAndADeviceClockSetBack) {
    const std::string spin = std::string(kWheel) + "/Controls/Spin";
    const std::string timer = std::string(kWheel) + "/Controls/Countdown/Timer";
    const std::int64_t device = 1'700'000'000;

    // A first run: from the map to the wheel, one free spin, and the prize paid.
    Run({"wait Loading/Accept 10", "tap Loading/Accept/AcceptButton", "wait MainScene/Safe/Screens/Levels 40",
         "advance 1", "tap " + std::string(kEntry) + "/Button", "wait " + spin + " 5", "advance 0.5", "tap " + spin,
         "advance 6", "quit"},
        device);
    const json profile = Saved("game_data.json");
    const std::int64_t interval = Saved("cloud_data.json").value("spin_hours_interval", 0);
    ASSERT_GT(interval, 0) << log;
    EXPECT_EQ(profile.value("total_spins", 0), 1) << log;
    EXPECT_EQ(profile.value("is_spin_available", true), false);
    const std::int64_t due = profile.value("spin_available_unix_time", std::int64_t{0});
    EXPECT_GE(due, kServerStart + interval) << "timed by the server's clock";
    EXPECT_LT(due, kServerStart + interval + 60);

    // An hour later by the server; the player has set the device clock back a day.
    studio.SetTime(kServerStart + 3600);
    const std::vector<json> later =
        Run({"wait MainScene/Safe/Screens/Levels 40", "advance 1", "tree " + std::string(kEntry),
             "tap " + std::string(kEntry) + "/Button", "wait " + timer + " 5", "advance 1", "tree " + timer, "quit"},
            device - 86400);
    ASSERT_EQ(later.size(), 8u) << log;
    EXPECT_EQ(NodeIn(later[2], std::string(kEntry) + "/Button/SpinReady").value("active", true), false)
        << "no badge while waiting";
    const std::int64_t left = SecondsOf(NodeIn(later[6], timer).value("text", ""));
    EXPECT_LE(left, due - (kServerStart + 3600)) << log;
    EXPECT_GT(left, due - (kServerStart + 3600) - 60) << log;
    EXPECT_EQ(Saved("game_data.json").value("total_spins", 0), 1);

    // The server's time passes the wait: the map shows the badge and the wheel offers the spin.
    studio.SetTime(due + 5);
    const std::vector<json> ready = Run(
        {"wait MainScene/Safe/Screens/Levels 40", "advance 2", "tree " + std::string(kEntry), "quit"}, device - 86400);
    ASSERT_EQ(ready.size(), 4u) << log;
    EXPECT_EQ(NodeIn(ready[2], std::string(kEntry) + "/Button/SpinReady").value("active", false), true) << log;
    EXPECT_EQ(Saved("game_data.json").value("is_spin_available", false), true);
}

}  // namespace
