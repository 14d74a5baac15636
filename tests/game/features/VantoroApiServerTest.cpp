/*
 * Checks the leaderboard client end to end: VantoroApi sends its batches through the real
 * HttpClient to a studio server process on a local port. Game time comes from a manual clock and
 * the test sets the server's time, but the network runs in real time, so WaitFor keeps running
 * frames until the answers are in. Into turns an Answer into a callback, and BecomePlayer changes
 * who is asking. Report waits for its answer, so the server sees reports in the order of the
 * calls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/World.h"
#include "game/features/VantoroApi.h"
#include "game/startup/GameHelper.h"
#include "tests/game/startup/StartupFixture.h"
#include "tests/server/ServerProcess.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

constexpr int kAllTime = 16;
constexpr int kWeek = 17;
constexpr std::int64_t kWednesdayNoon = 1798027200;  // 23 December 2026, 12:00 UTC
constexpr std::int64_t kWeekSeconds = 7 * 24 * 3600;

// The count tells a missing answer (0) from a repeated one (2 or more), which the node and the
// error flag alone could not show.
struct Answer {
    json node;
    bool isError = false;
    int calls = 0;
};

// The client as the game runs it, against the real studio server on a loopback port.
class VantoroApiServerTest : public testing::StartupFixture {
protected:
    VantoroApiServerTest() : loop(clock), world(loop) {
        loop.MakeCurrent();
        loop.SetPhases(
            {.update = [this](double dt) { world.Update(dt); }, .destroyDeferred = [this] { world.DestroyPending(); }});
        // The address below needs the port of the running server, and the server's time has to be
        // set before the first request, as it decides which week is current.
        EXPECT_TRUE(studio.Start());
        studio.SetTime(kWednesdayNoon);
        const std::string base = "http://127.0.0.1:" + std::to_string(studio.Port()) + "/";
        helper = &world.SceneRoot()
                      .CreateChild("GameHelper")
                      .AddComponent<GameHelper>(GameHelper::Services{
                          .http = http, .lifecycle = lifecycle, .deviceUdid = "device-a", .probeUrl = base});
        api = &world.SceneRoot().CreateChild("VantoroApi").AddComponent<VantoroApi>(http, base);
    }
    ~VantoroApiServerTest() override { world.ClearScene(); }

    // The callback keeps a reference, so the Answer must live until it has been called; the tests
    // hold theirs in locals and then call WaitFor.
    VantoroApi::Callback Into(Answer& answer) {
        return [&answer](const json& node, bool isError) {
            answer.node = node;
            answer.isError = isError;
            ++answer.calls;
        };
    }

    // Frames until every answer has arrived, for at most 20 s of real time; then a little more, so that a second
    // call would show.
    void WaitFor(const std::vector<Answer*>& answers) {
        auto done = [&] {
            for (const Answer* answer : answers)
                if (answer->calls == 0) return false;
            return true;
        };
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < deadline) Frame();
        for (int i = 0; i < 10; ++i) Frame();
        for (const Answer* answer : answers) ASSERT_EQ(answer->calls, 1);
    }

    void Frame() {
        // Game time runs ahead of real time: 60 frames make a game second but sleep for about 120
        // ms. The client's one-second gap between batches passes quickly, while the server still
        // gets time to answer.
        clock.Advance(1.0 / 60.0);
        loop.RunFrame();
        std::this_thread::sleep_for(2ms);
    }

    // The period's current id, learnt the way the game learns it: from a stale one.
    std::string CurrentId(int type) {
        Answer check;
        api->GetCurrentLeaderboardId(type, "0", Into(check));
        WaitFor({&check});
        // A stale id is a normal answer and not an error: its data carries the message and the
        // valid id.
        EXPECT_FALSE(check.isError) << check.node.dump();
        EXPECT_EQ(check.node["data"]["message"], "wrong leaderboard id");
        return check.node["data"]["leaderboardId"].get<std::string>();
    }

    // Call it with no request outstanding, because the player's id is sent with the batch as well
    // as in the requests.
    void BecomePlayer(const std::string& id, const std::string& name, const std::string& country) {
        helper->deviceUdid = id;
        GameData::Instance().userName = name;
        GameData::Instance().countryCode = country;
    }

    void Report(int type, const std::string& periodId, int stars) {
        Answer report;
        api->UpdateLeaderboardSystem(type, periodId, stars, Into(report));
        WaitFor({&report});
        ASSERT_FALSE(report.isError) << report.node.dump();
        EXPECT_EQ(report.node["data"]["message"], "stored");
    }

    static std::vector<std::string> UserIds(const Answer& list) {
        std::vector<std::string> ids;
        for (const json& row : list.node["data"]["result"]) ids.push_back(row["userId"].get<std::string>());
        return ids;
    }

    server::test::ServerProcess studio;
    engine::AppLifecycle lifecycle;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::World world;
    // Answers are posted to the loop's queue, so callbacks run on the test's thread. The client is
    // declared after the world and so destroyed before it, which is why the destructor clears the
    // scene first.
    engine::HttpClient http{[this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }};
    GameHelper* helper = nullptr;
    VantoroApi* api = nullptr;
};

// Stars order the world list as device-b 50, device-a 30, device-c 10. The last BecomePlayer makes
// device-a the one who asks, and userResult is its zero-based row: 1 in the world, 0 among the two
// PT players, -1 where it is not listed. The quotes in its name pass through two layers of JSON,
// since metadata is text that holds an object.
TEST_F(VantoroApiServerTest, StarsReportedInAWeekAppearInTheWorldAndCountryListsWithTheirRank) {
    const std::string week = CurrentId(kWeek);
    BecomePlayer("device-b", "BRUNO", "ES");
    Report(kWeek, week, 50);
    BecomePlayer("device-c", "CARLA", "PT");
    Report(kWeek, week, 10);
    BecomePlayer("device-a", "ANA \"THE\" KEEPER", "PT");
    Report(kWeek, week, 30);

    Answer worldList, countryList, allTime;
    api->GetGlobalLeaderboard(kWeek, Into(worldList));
    api->GetLocalLeaderboard(kWeek, Into(countryList));
    api->GetGlobalLeaderboard(kAllTime, Into(allTime));
    WaitFor({&worldList, &countryList, &allTime});

    ASSERT_FALSE(worldList.isError) << worldList.node.dump();
    EXPECT_EQ(UserIds(worldList), (std::vector<std::string>{"device-b", "device-a", "device-c"}));
    EXPECT_EQ(worldList.node["data"]["userResult"], 1);
    const json& own = worldList.node["data"]["result"][1];
    EXPECT_EQ(own["amount"], 30);
    EXPECT_EQ(own["country"], "PT");
    EXPECT_EQ(json::parse(own["metadata"].get<std::string>())["user_name"], "ANA \"THE\" KEEPER");

    ASSERT_FALSE(countryList.isError) << countryList.node.dump();
    EXPECT_EQ(UserIds(countryList), (std::vector<std::string>{"device-a", "device-c"}));
    EXPECT_EQ(countryList.node["data"]["userResult"], 0);

    // Only the week was reported.
    ASSERT_FALSE(allTime.isError);
    EXPECT_TRUE(allTime.node["data"]["result"].empty());
    EXPECT_EQ(allTime.node["data"]["userResult"], -1);
}

TEST_F(VantoroApiServerTest, NewWeekStartsEmptyAndTheOldIdIsCorrected) {
    const std::string week = CurrentId(kWeek);
    Report(kWeek, week, 20);

    // The server's clock moves while the client still uses the old id. Its report of 25 is
    // answered with the new week's id instead of "stored".
    studio.SetTime(kWednesdayNoon + kWeekSeconds);
    Answer worldList, stale;
    api->GetGlobalLeaderboard(kWeek, Into(worldList));
    api->UpdateLeaderboardSystem(kWeek, week, 25, Into(stale));
    WaitFor({&worldList, &stale});

    ASSERT_FALSE(worldList.isError) << worldList.node.dump();
    EXPECT_TRUE(worldList.node["data"]["result"].empty());
    EXPECT_EQ(worldList.node["data"]["userResult"], -1);
    ASSERT_FALSE(stale.isError) << stale.node.dump();
    EXPECT_EQ(stale.node["data"]["message"], "wrong leaderboard id");
    const std::string nextWeek = stale.node["data"]["leaderboardId"].get<std::string>();
    EXPECT_NE(nextWeek, week);
    EXPECT_EQ(nextWeek, CurrentId(kWeek));
}

TEST_F(VantoroApiServerTest, TiedPlayersRankInTheOrderTheyReachedTheAmount) {
    const std::string week = CurrentId(kWeek);
    BecomePlayer("device-early", "EARLY", "PT");
    Report(kWeek, week, 15);
    BecomePlayer("device-late", "LATE", "PT");
    Report(kWeek, week, 15);

    Answer worldList;
    // device-late is the one who asks; with 15 stars each it is row 1, because device-early
    // reported first.
    api->GetGlobalLeaderboard(kWeek, Into(worldList));
    WaitFor({&worldList});
    ASSERT_FALSE(worldList.isError) << worldList.node.dump();
    EXPECT_EQ(UserIds(worldList), (std::vector<std::string>{"device-early", "device-late"}));
    EXPECT_EQ(worldList.node["data"]["userResult"], 1);
}

// With nobody listening, the node is the plain text "error" and not an object, so a callback must
// look at isError before it reads fields.
TEST_F(VantoroApiServerTest, ServerDownGivesEveryCallbackItsErrorOnce) {
    studio.Stop();
    Answer update, worldList, check;
    api->UpdateLeaderboardSystem(kWeek, "0", 5, Into(update));
    api->GetGlobalLeaderboard(kWeek, Into(worldList));
    api->GetCurrentLeaderboardId(kWeek, "0", Into(check));
    WaitFor({&update, &worldList, &check});
    for (const Answer* answer : {&update, &worldList, &check}) {
        EXPECT_TRUE(answer->isError);
        EXPECT_EQ(answer->node, json("error"));
    }
}

}  // namespace
}  // namespace game
