// The leaderboard screen against the real studio server on a loopback port: reported stars rank in the world and
// country lists, a new week starts empty, ties keep the order they were reached in, and a server that is gone
// leaves the error panel with the game going on.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/HttpClient.h"
#include "engine/ui/Text.h"
#include "game/features/VantoroApi.h"
#include "game/startup/GameHelper.h"
#include "game/ui/LeaderBoardCell.h"
#include "game/ui/LeaderBoardScreen.h"
#include "game/ui/LeaderBoardScroll.h"
#include "tests/game/ui/MainSceneFixture.h"
#include "tests/server/ServerProcess.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Runs the leaderboard screen over real HTTP against a studio server process with a clock the
// tests set. Other players are made by sending reports under borrowed identities, then the player
// is set up and the game opened, which reports the player's own stars and fetches the list. Ids
// come from the server, so they must be asked for while it runs and before its clock is moved.
// Since answers take real time, the tests wait on conditions instead of counting frames.
constexpr int kAllTime = 16;
constexpr int kWeek = 17;
constexpr int kMonth = 18;
constexpr std::int64_t kWednesdayNoon = 1798027200;  // 23 December 2026, 12:00 UTC
// Added to the start time, this lands on the same weekday and hour of the next week, still within
// the same month.
constexpr std::int64_t kWeekSeconds = 7 * 24 * 3600;
constexpr const char* kScreen = "MainScene/Safe/Screens/Leaderboard";

class LeaderBoardServerTest : public testing::MainSceneFixture {
protected:
    LeaderBoardServerTest() {
        EXPECT_TRUE(studio.Start());
        // The server must be running before its clock can be set and its port read. The fixed time
        // keeps a run from straddling the end of a real week.
        studio.SetTime(kWednesdayNoon);
        const std::string base = "http://127.0.0.1:" + std::to_string(studio.Port()) + "/";
        // The components belong to their nodes. These pointers are kept so that ReportAs can
        // change the device id and the tests can send requests of their own.
        helper = &world.SceneRoot().CreateChild("GameHelper").AddComponent<GameHelper>(
            GameHelper::Services{.http = http, .lifecycle = lifecycle, .deviceUdid = "device-me", .probeUrl = base});
        api = &world.SceneRoot().CreateChild("VantoroApi").AddComponent<VantoroApi>(http, base);
        Step();
    }

    // The run's managers (the clock, the client) go before the services this fixture gave them.
    ~LeaderBoardServerTest() override {
        // The components hold references to http and lifecycle, which are destroyed before the
        // base fixture's world, so their nodes have to go first.
        world.ClearScene();
        for (std::size_t i = 0; i < world.PersistentRoot().ChildCount(); ++i) world.PersistentRoot().Child(i).Destroy();
        Step();
    }

    // Real-time frames until `done`, for at most 20 s; then a few more, so that a late second answer would show.
    bool WaitUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step();
            // The server works in real time, so a short sleep between frames gives it a chance to
            // answer without using up the frames at once.
            std::this_thread::sleep_for(2ms);
        }
        for (int i = 0; i < 10; ++i) Step();
        // Asked again after the extra frames, so a condition that held for a moment and was then
        // undone counts as a failure.
        return done();
    }

    // A request of the client, waited for.
    json Ask(const std::function<void(VantoroApi::Callback)>& send) {
        json answer;
        bool answered = false;
        // Writes to the locals of this call by reference, which is why the wait below stands
        // between sending and returning.
        send([&](const json& node, bool isError) {
            EXPECT_FALSE(isError) << node.dump();
            answer = node;
            answered = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return answered; }));
        return answer;
    }

    std::string CurrentId(int type) {
        const json answer = Ask([&](VantoroApi::Callback done) { api->GetCurrentLeaderboardId(type, "0", std::move(done)); });
        return answer["data"]["leaderboardId"].get<std::string>();
    }

    // Another player's report, sent from this device under their id.
    void ReportAs(const std::string& id, const std::string& name, const std::string& country, const std::string& week,
                  int stars) {
        // The report carries the device id and the profile's name and country, so all three are
        // swapped. Ask waits for the answer before they are put back, so the request cannot go out
        // under a mix of two players.
        GameData& profile = GameData::Instance();
        const std::string ownName = profile.userName, ownCountry = profile.countryCode;
        helper->deviceUdid = id;
        profile.userName = name;
        profile.countryCode = country;
        Ask([&](VantoroApi::Callback done) { api->UpdateLeaderboardSystem(kWeek, week, stars, std::move(done)); });
        helper->deviceUdid = "device-me";
        profile.userName = ownName;
        profile.countryCode = ownCountry;
    }

    // The player as a named player who has reported before, in `country`, with `weekStars` this week.
    void BecomePlayer(const std::string& name, const std::string& country, int weekStars) {
        // The ids are those valid at the time of the call. A test that wants them out of date
        // calls this first and moves the server's clock afterwards.
        GameData& profile = GameData::Instance();
        profile.isEnterLeaderBoard = true;
        profile.userName = name;
        profile.countryCode = country;
        profile.allTimeId = CurrentId(kAllTime);
        profile.weekId = CurrentId(kWeek);
        profile.monthId = CurrentId(kMonth);
        Data().weekStars = weekStars;
    }

    LeaderBoardScroll& List() { return *LeaderBoardScreen::Instance->leaderBoardScroll; }
    // The instance is checked first because List() dereferences it. The list counts as shown when
    // it is not hiding and the blocking layer is gone.
    bool ListShown() { return LeaderBoardScreen::Instance && !List().isHidding && !Shown(std::string(kScreen) + "/Block"); }
    bool ErrorShown() { return Shown(std::string(kScreen) + "/List/NoInternet"); }

    std::vector<std::string> Names() {
        std::vector<std::string> names;
        // Spacers are skipped, leaving the players in the order of the list.
        for (const LeaderBoardPlayerStats& row : List()._contactList)
            if (!row.isHelpCell) names.push_back(row.userName);
        return names;
    }

    MainMenuController& OpenLeaderboard() {
        MainMenuController& menu = Open();
        // The start-up report goes first, as in a run.
        WaitUntil([&] { return api->requests.empty(); });
        Step(90);
        menu.GoToScreen(Screens::leaderBoard);
        // Either outcome ends the wait, so a failure is seen at once instead of after the full 20
        // seconds; the tests then check which one it was.
        EXPECT_TRUE(WaitUntil([&] { return ListShown() || ErrorShown(); }));
        return menu;
    }

    server::test::ServerProcess studio;
    engine::AppLifecycle lifecycle;
    engine::HttpClient http{[this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }};
    GameHelper* helper = nullptr;
    VantoroApi* api = nullptr;
};

TEST_F(LeaderBoardServerTest, ThePlayersReportedStarsRankInTheWorldAndInTheirCountry) {
    const std::string week = CurrentId(kWeek);
    ReportAs("device-b", "BRUNO", "ES", week, 50);
    ReportAs("device-c", "CARLA", "PT", week, 10);
    BecomePlayer("ANA", "PT", 30);
    OpenLeaderboard();
    ASSERT_FALSE(ErrorShown());
    // Sorted by stars, 50, 30 and 10, although ANA reported last. Her index 1 is place "2" here
    // and index 0, place "1", in the country list, where BRUNO from ES is left out.
    EXPECT_EQ(Names(), (std::vector<std::string>{"BRUNO", "ANA", "CARLA"}));
    EXPECT_EQ(List().userIndex, 1);
    EXPECT_TRUE(List()._contactList[1].isUser);
    EXPECT_EQ(List().currentUserRow->placeText->GetText(), "2");
    EXPECT_EQ(List()._contactList[1].stars, 30);
    EXPECT_EQ(List()._contactList[0].countryCode, "ES");

    Tap(std::string(kScreen) + "/Views/Country");
    // The count of two is part of the wait because the world list with its three names may still
    // be standing just after the tap.
    ASSERT_TRUE(WaitUntil([&] { return ListShown() && Names().size() == 2; }));
    EXPECT_EQ(Names(), (std::vector<std::string>{"ANA", "CARLA"}));
    EXPECT_EQ(List().currentUserRow->placeText->GetText(), "1");
}

TEST_F(LeaderBoardServerTest, ANewWeekStartsEmptyWithTheCountBackAtZero) {
    const std::string week = CurrentId(kWeek);
    ReportAs("device-b", "BRUNO", "PT", week, 50);
    BecomePlayer("ANA", "PT", 20);
    // Moved after the player has stored this week's id, so the report sent on opening names a week
    // that is over, and the server's answer brings the new id and the reset.
    studio.SetTime(kWednesdayNoon + kWeekSeconds);
    OpenLeaderboard();
    ASSERT_FALSE(ErrorShown());
    EXPECT_NE(GameData::Instance().weekId, week);
    EXPECT_EQ(Data().weekStars, 0);
    // The new list may hold the player at 0 stars or no player at all; both are accepted, but
    // nobody else may appear.
    for (const LeaderBoardPlayerStats& row : List()._contactList) {
        if (row.isHelpCell) continue;
        EXPECT_TRUE(row.isUser) << row.userName;  // last week's players are gone
        EXPECT_EQ(row.stars, 0);
    }
    EXPECT_EQ(List().currentUserRow->starsText->GetText(), "0");
}

TEST_F(LeaderBoardServerTest, TwoPlayersOnTheSameStarsRankInTheOrderTheyGotThere) {
    const std::string week = CurrentId(kWeek);
    ReportAs("device-early", "EARLY", "PT", week, 15);
    ReportAs("device-late", "LATE", "PT", week, 15);
    // ANA's 15 stars are merely set here and reach the server when the game opens, after the two
    // reports above, which makes her third.
    BecomePlayer("ANA", "PT", 15);
    OpenLeaderboard();
    ASSERT_FALSE(ErrorShown());
    EXPECT_EQ(Names(), (std::vector<std::string>{"EARLY", "LATE", "ANA"}));
    EXPECT_EQ(List().currentUserRow->placeText->GetText(), "3");
}

TEST_F(LeaderBoardServerTest, AServerThatIsGoneLeavesTheErrorPanelAndTheGameGoesOn) {
    BecomePlayer("ANA", "PT", 3);
    // Stopped after BecomePlayer, which needs the server for the three ids.
    studio.Stop();
    MainMenuController& menu = OpenLeaderboard();
    EXPECT_TRUE(ErrorShown());
    EXPECT_FALSE(Shown(std::string(kScreen) + "/Block"));
    EXPECT_EQ(List().ItemCount(), 0);
    Tap(std::string(kScreen) + "/List/NoInternet/TryAgain");
    // The retry fails as well and must end in the same state: the panel back and the blocking
    // layer gone, so that the back button can be used.
    EXPECT_TRUE(WaitUntil([&] { return ErrorShown() && !Shown(std::string(kScreen) + "/Block"); }));
    menu.BackClick();
    Step(30);
    EXPECT_EQ(menu.currentScreen, Screens::levels);
    EXPECT_TRUE(Shown("MainScene/Safe/Screens/Levels"));
}

}  // namespace
}  // namespace game
