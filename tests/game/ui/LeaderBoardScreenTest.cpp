// The leaderboard screen on the real main scene against a scripted server: what it reports and fetches, in which
// order; the rows, medals and the pinned row; the tabs; and every kind of failure ending in the error panel with
// the game going on.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FakeHttp.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/features/VantoroApi.h"
#include "game/kit/Palette.h"
#include "game/startup/GameHelper.h"
#include "game/startup/IPackagedPictures.h"
#include "game/ui/LeaderBoardCell.h"
#include "game/ui/LeaderBoardScreen.h"
#include "game/ui/LeaderBoardScroll.h"
#include "tests/game/ui/MainSceneFixture.h"
#include "tests/game/ui/ScriptedLeaderboard.h"

namespace game {
namespace {

using engine::HttpResult;
using nlohmann::json;
using test::Row;
using test::Rows;
using test::ScriptedLeaderboard;

// Checks the leaderboard screen by scripting a server and a profile, opening the screen, running
// frames and reading back what is drawn and what was sent. Requests go from the client into the
// fake HTTP service, whose answers come from the scripted server and return through the fixture's
// loop, so stepping frames is what brings them in. Flags come from a fake picture loader that can
// hold its answers back. Server rows and profile fields must be set before the step that makes the
// screen ask for them.
constexpr const char* kScreen = "MainScene/Safe/Screens/Leaderboard";

TEST(LeaderBoardCellRules, PlacesCountFromOneUpToTheLastCountedAndShinesByNameLength) {
    // The index counts from zero and the place from one, so index 19998 reads "19999", the highest
    // place printed. Index 19999 and the far larger 250000 read "---", as does the negative index.
    const std::pair<int, const char*> places[] = {{-1, "---"}, {0, "1"}, {2, "3"}, {19998, "19999"}, {19999, "---"},
                                                  {250000, "---"}};
    for (const auto& [index, text] : places) EXPECT_EQ(LeaderBoardCell::PlaceText(index), text) << index;
    // The distance starts at 175 and grows by 25 a character up to 12 characters: 4 give 175 + 4 *
    // 25 = 275, 12 give 475, and 15 still give 475.
    const std::pair<std::size_t, float> shines[] = {{0, 175}, {4, 275}, {11, 450}, {12, 475}, {15, 475}};
    for (const auto& [length, distance] : shines) EXPECT_EQ(LeaderBoardCell::ShineDistance(length), distance) << length;
}

// Packaged flags answered a frame later, as the real pictures are: "flags/XY" has a texture of its own per code.
class FakeFlags : public IPackagedPictures {
public:
    // Packs both letters into one number, so two different ASCII codes cannot share a texture:
    // "PT" gives 80 * 256 + 84 = 20564. A code of another length gives 0, the value the flag test
    // also reads from a hidden flag.
    static engine::TextureHandle TextureOf(std::string_view code) {
        return static_cast<engine::TextureHandle>(code.size() == 2 ? code[0] * 256 + code[1] : 0);
    }
    // Answers flag paths and returns nothing for other pictures. The 6 is the length of "flags/",
    // which leaves the bare country code.
    std::optional<engine::Sprite> Load(std::string_view path) override {
        if (!path.starts_with("flags/")) return std::nullopt;
        return engine::Sprite{.texture = TextureOf(path.substr(6)), .region = {0, 0, 4, 3}};
    }
    void LoadAsync(std::string path, Done done) override {
        if (hold) {
            held.emplace_back(std::move(path), std::move(done));
            return;
        }
        // The path and the callback are copied into the frame function because this call has
        // returned by the time it runs.
        engine::WaitFrameFunction([this, path, done] { done(Load(path)); });
    }
    // Answers every held request, the last asked first: a row's earlier flag comes after its later one.
    void DeliverNewestFirst() {
        // The list is moved out before the first callback runs, so a callback that asks for
        // another flag adds to the emptied list instead of disturbing this loop. While hold is
        // set, such a new request waits for the next delivery.
        auto answers = std::move(held);
        held.clear();
        for (auto it = answers.rbegin(); it != answers.rend(); ++it) it->second(Load(it->first));
    }

    // While true, requests pile up in held. Setting it back to false does not release them; only
    // DeliverNewestFirst does.
    bool hold = false;
    std::vector<std::pair<std::string, Done>> held;
};

class LeaderBoardScreenTest : public testing::MainSceneFixture {
protected:
    // Answers are posted to the fixture's loop instead of being run inside the sending call, so
    // the client's callbacks run while frames are stepped, as they would with a real connection.
    LeaderBoardScreenTest() : http([this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }) {
        http.SetHandler([this](const engine::FakeHttp::Request& request) { return server.Answer(request); });
        // GameHelper receives the address of flags, a member of this fixture, so its node has to
        // be gone before the members are destroyed. The destructor sees to that.
        world.SceneRoot().CreateChild("GameHelper").AddComponent<GameHelper>(
            GameHelper::Services{
                .http = http, .lifecycle = lifecycle, .deviceUdid = "me", .probeUrl = "http://probe.test/", .pictures = &flags});
        world.SceneRoot().CreateChild("VantoroApi").AddComponent<VantoroApi>(http, "http://leaderboard.test/");
        // A named player who has visited before, so that no name popup covers the list. The three
        // ids are the ones the scripted server treats as current: an ordinary opening sends three
        // reports and one list request, without a second report for a changed id.
        GameData& profile = GameData::Instance();
        profile.isEnterLeaderBoard = true;
        profile.userName = "ME";
        profile.countryCode = "PT";
        profile.allTimeId = "A1";
        profile.weekId = "W1";
        profile.monthId = "M1";
    }

    // The run's managers (the clock, the client) go before the services this fixture gave them.
    ~LeaderBoardScreenTest() override {
        // Members of this class are destroyed after this body but before the base fixture's world,
        // so nodes that use them must go here. The index climbs while children are destroyed,
        // which relies on Destroy leaving the child list unchanged until the Step below.
        world.ClearScene();
        for (std::size_t i = 0; i < world.PersistentRoot().ChildCount(); ++i) world.PersistentRoot().Child(i).Destroy();
        Step();
    }

    // Opens the scene and the leaderboard, then lets every batch go and come back.
    MainMenuController& OpenLeaderboard() {
        MainMenuController& menu = Open();
        menu.GoToScreen(Screens::leaderBoard);
        Settle();
        return menu;
    }
    // A generous fixed number of frames, enough for a report, a follow-up report and the list
    // fetch to go out one after another and be drawn.
    void Settle() { Step(300); }

    // The request types sent, batch after batch, leaving out the start-up's reports.
    std::vector<std::string> Sent(std::size_t from = 0) const {
        // Each entry reads "requestType type id", the id being left out when the request has none:
        // "updateLeaderboardQuiz 17 W0", but "getLeaderboardQuiz 17". The argument from counts
        // HTTP batches, not the requests inside them, so callers take it from
        // http.Requests().size() before the action they measure.
        std::vector<std::string> sent;
        for (std::size_t i = from; i < http.Requests().size(); ++i) {
            const json batch = json::parse(http.Requests()[i].body);
            for (const json& asked : batch["requests"])
                sent.push_back(asked["requestType"].get<std::string>() + " " + asked["type"].get<std::string>() +
                               (asked.contains("leaderboardId") ? " " + asked["leaderboardId"].get<std::string>() : ""));
        }
        return sent;
    }

    LeaderBoardScreen& Screen() { return *LeaderBoardScreen::Instance; }
    LeaderBoardScroll& List() { return *Screen().leaderBoardScroll; }
    LeaderBoardCell& Pinned() { return *List().currentUserRow; }
    bool ErrorShown() { return Shown(std::string(kScreen) + "/List/NoInternet"); }
    bool Blocked() { return Shown(std::string(kScreen) + "/Block"); }
    // The row shown for `index` (rows are reused, so a name alone may find one waiting unseen).
    engine::Node* RowNode(int index) {
        // The map holds just the rows drawn at the moment, keyed by list index, so a row scrolled
        // out of view gives null.
        const auto rows = List()._recyclingListView.ShownRows();
        const auto found = rows.find(index);
        return found == rows.end() ? nullptr : found->second;
    }
    // True needs the row drawn, the part present and its parents active. False therefore covers a
    // row that is out of view as well as a hidden part.
    bool RowPartShown(int index, const char* part) {
        engine::Node* row = RowNode(index);
        engine::Node* node = row ? row->Find(part) : nullptr;
        return node && node->ActiveInHierarchy();
    }
    std::string RowText(int index, const char* part) {
        const engine::Node* row = RowNode(index);
        const engine::Node* node = row ? row->Find(part) : nullptr;
        const auto* text = node ? node->GetComponent<engine::Text>() : nullptr;
        // A marker instead of an empty string, so that a missing row or part cannot pass for a
        // text that is blank.
        return text ? text->GetText() : "<no text>";
    }

    engine::AppLifecycle lifecycle;
    FakeFlags flags;
    ScriptedLeaderboard server;
    engine::FakeHttp http;
};

TEST_F(LeaderBoardScreenTest, TheWorldListShowsMedalsForTheTopThreeAndPinsThePlayerBeyondIt) {
    // The server gets no user result here, which leaves the player outside the 30 rows. The screen
    // then adds two spacers after them, at indexes 30 and 31, making 32 items.
    server.rows["getLeaderboardQuiz17"] = Rows(30);
    Data().weekStars = 12;
    OpenLeaderboard();
    ASSERT_FALSE(ErrorShown());
    EXPECT_FALSE(Blocked());
    ASSERT_EQ(List().ItemCount(), 32);  // two spacers: the player is not among the rows
    EXPECT_TRUE(List()._contactList[30].isHelpCell);
    EXPECT_EQ(RowText(0, "Place"), "1");
    EXPECT_EQ(RowText(0, "Name/Text"), "P0");
    EXPECT_EQ(RowText(0, "Stars"), "100000");
    // The three medals share one image node and differ by palette role, so the colour is what
    // tells first, second and third apart.
    const std::pair<int, Role> medals[] = {{0, Role::gold}, {1, Role::muted}, {2, Role::near}};
    for (const auto& [index, role] : medals) {
        ASSERT_TRUE(RowPartShown(index, "Medal")) << index;
        const auto* image = RowNode(index)->Find("Medal")->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetColor(), Palette::Fill(role)) << index;
    }
    EXPECT_FALSE(RowPartShown(3, "Medal"));
    EXPECT_EQ(RowText(3, "Place"), "4");

    EXPECT_TRUE(List().PinnedRowShown());
    // Without a rank the pinned row prints "---". Its stars cannot come from the list either, so
    // they are the 12 set in weekStars above.
    EXPECT_EQ(Pinned().placeText->GetText(), "---");
    EXPECT_EQ(Pinned().userName->GetText(), "ME");
    EXPECT_EQ(Pinned().starsText->GetText(), "12");  // the stars counted here
    EXPECT_TRUE(Pinned().editorIcon->ActiveSelf());
}

TEST_F(LeaderBoardScreenTest, ThePinnedRowGoesWhileThePlayersOwnRowIsInViewAndComesBackWhenItScrollsAway) {
    // The player's own row is at index 2, and the user result carries the same zero-based index.
    // As the player is among the rows, no spacers are added and the count stays at 60.
    server.rows["getLeaderboardQuiz17"] = Rows(60, 2);
    server.userResults["getLeaderboardQuiz17"] = 2;
    OpenLeaderboard();
    ASSERT_EQ(List().ItemCount(), 60);
    EXPECT_EQ(RowText(2, "Name/Text"), "ME");
    EXPECT_TRUE(RowPartShown(2, "UserStrip"));
    EXPECT_FALSE(RowPartShown(1, "UserStrip"));
    EXPECT_FALSE(List().PinnedRowShown());
    // The pinned row is filled in even while hidden, so it has the right place, index 2 plus one,
    // when it appears.
    EXPECT_EQ(Pinned().placeText->GetText(), "3");

    // Far enough down to take row 2 out of view. The two frames let the list lay out its rows
    // again and the pinned row follow.
    List().scrollView.SetOffset({0, 3000});
    Step(2);
    EXPECT_TRUE(List().PinnedRowShown());
    List().Top();
    Step(2);
    EXPECT_FALSE(List().PinnedRowShown());
}

TEST_F(LeaderBoardScreenTest, TheJumpButtonsShowWhileDraggingFadeAfterAndJumpToEitherEnd) {
    server.rows["getLeaderboardQuiz17"] = Rows(200);
    OpenLeaderboard();
    // 200 rows and the two spacers, so the last index, used for the jump to the bottom below, is
    // 201.
    ASSERT_EQ(List().ItemCount(), 202);
    EXPECT_EQ(List().topScroll->Alpha(), 0);
    EXPECT_EQ(List().bottomScroll->Alpha(), 0);

    engine::Vec2 at = List().scrollView.GetNode().WorldBounds().Center();
    // A drag in ten moves of 30, with a frame after each so that the scroll view follows it as a
    // gesture. The buttons are read before the pointer goes up, because releasing it starts their
    // countdown.
    world.PointerDown(0, at);
    for (int i = 0; i < 10; ++i) {
        at.y -= 30;
        world.PointerMove(0, at);
        Step();
    }
    EXPECT_EQ(List().topScroll->Alpha(), 1);
    EXPECT_EQ(List().bottomScroll->Alpha(), 1);
    world.PointerUp(0, at);
    Step(60);  // shown in full for two seconds
    EXPECT_EQ(List().bottomScroll->Alpha(), 1);
    Step(150);  // then gone over the last one
    EXPECT_EQ(List().topScroll->Alpha(), 0);
    EXPECT_EQ(List().bottomScroll->Alpha(), 0);

    List().Bottom();
    Step(2);
    EXPECT_TRUE(List()._recyclingListView.ShownRows().count(201));
    // The normalized position runs down to 0 at the bottom, so this checks that the jump reached
    // the very end and did not merely bring the last row into view.
    EXPECT_EQ(List().scrollView.VerticalNormalizedPosition(), 0);
    List().Top();
    Step(2);
    EXPECT_TRUE(List()._recyclingListView.ShownRows().count(0));
    EXPECT_EQ(RowText(0, "Name/Text"), "P0");
}

TEST_F(LeaderBoardScreenTest, EveryRowShowsItsOwnFlagHoweverFastTheRowsAreReused) {
    server.rows["getLeaderboardQuiz17"] = Rows(300);
    // One row without a country, to show that a reused row hides its flag instead of keeping the
    // previous player's.
    server.rows["getLeaderboardQuiz17"][5]["country"] = "";
    GameData::Instance().countryCode = "IL";
    OpenLeaderboard();
    // Gives 0 when the flag is missing or switched off, so a row without a country can be compared
    // in the same way as the others.
    auto flagOf = [](const engine::Node& row) -> engine::TextureHandle {
        const engine::Node* flag = row.Find("Flag");
        const auto* image = flag ? flag->GetComponent<engine::Image>() : nullptr;
        return image && flag->ActiveSelf() ? image->GetSprite().texture : 0;
    };
    // The pinned row was drawn while hidden; its flag came when it showed.
    EXPECT_EQ(flagOf(Pinned().GetNode()), FakeFlags::TextureOf("IL"));
    // Rows are reused for other players before any flag asked for has come.
    flags.hold = true;
    // 40 steps of 700 with a frame after each move the list by up to 28000, so the same row nodes
    // are bound to many players while their flag requests wait in held.
    for (int i = 0; i < 40; ++i) {
        List().scrollView.SetOffset({0, List().scrollView.Offset().y + 700});
        Step();
    }
    List().Top();
    Step();
    // The oldest requests are answered last. A row that took whatever answer came would end up
    // with the flag of a player it no longer shows, so each answer has to be matched with the
    // row's present country.
    flags.DeliverNewestFirst();
    Step(3);
    for (const auto& [index, row] : List()._recyclingListView.ShownRows()) {
        const std::string& code = List()._contactList[static_cast<std::size_t>(index)].countryCode;
        EXPECT_EQ(flagOf(*row), code.empty() ? 0 : FakeFlags::TextureOf(code)) << index;
    }
}

TEST_F(LeaderBoardScreenTest, ANewWeekIsLearntItsCountResetAndReportedAgainBeforeTheListIsFetched) {
    // An id that is out of date. The server answers the report with the current one, W1, which
    // also resets the week's stars from 5 to 0.
    GameData::Instance().weekId = "W0";
    Data().weekStars = 5;
    server.rows["getLeaderboardQuiz17"] = Rows(3);
    MainMenuController& menu = Open();
    Settle();
    const std::size_t startUp = http.Requests().size();
    // The start-up report already learnt the week.
    EXPECT_EQ(GameData::Instance().weekId, "W1");
    EXPECT_EQ(Data().weekStars, 0);
    // Set back by hand so that opening the screen, too, meets a changed week. The start-up
    // requests are already counted in startUp and stay out of the comparison.
    GameData::Instance().weekId = "W0";
    menu.GoToScreen(Screens::leaderBoard);
    Settle();
    // The order matters: the stale W0 report teaches the new id, the second report enters the
    // player under W1, and the list is fetched after both, so it can include that report.
    EXPECT_EQ(Sent(startUp), (std::vector<std::string>{
                                 "updateLeaderboardQuiz 16 A1", "updateLeaderboardQuiz 17 W0", "updateLeaderboardQuiz 18 M1",
                                 "updateLeaderboardQuiz 17 W1", "getLeaderboardQuiz 17"}));
    EXPECT_EQ(List().ItemCount(), 5);
    EXPECT_FALSE(ErrorShown());
}

TEST_F(LeaderBoardScreenTest, EachTabFetchesItsListOnceAShowingAndTheCountryListAsksForTheCountry) {
    server.rows["getLeaderboardQuiz17"] = Rows(4);
    server.rows["getLocalLeaderboardQuiz17"] = json::array({Row("me", 9, "ME"), Row("x", 3, "LOCAL")});
    // Index 0 puts the player first in the country list, hence two items without spacers and place
    // "1". The world lists have no user result and gain two: 4 rows make 6 items, 7 make 9.
    server.userResults["getLocalLeaderboardQuiz17"] = 0;
    server.rows["getLeaderboardQuiz16"] = Rows(7);
    MainMenuController& menu = OpenLeaderboard();
    const std::size_t shown = http.Requests().size();
    Tap(std::string(kScreen) + "/Views/Country");
    Settle();
    EXPECT_EQ(List().ItemCount(), 2);
    EXPECT_EQ(RowText(1, "Name/Text"), "LOCAL");
    EXPECT_EQ(Pinned().placeText->GetText(), "1");
    Tap(std::string(kScreen) + "/Views/World");
    Settle();
    EXPECT_EQ(List().ItemCount(), 6);
    Tap(std::string(kScreen) + "/Periods/AllTime");
    Settle();
    EXPECT_EQ(List().ItemCount(), 9);
    // Going back to the world tab is missing here because its list was fetched on opening and is
    // reused. The country and all-time lists are each asked for once.
    EXPECT_EQ(Sent(shown), (std::vector<std::string>{"getLocalLeaderboardQuiz 17", "getLeaderboardQuiz 16"}));
    const json local = json::parse(http.Requests()[shown].body).at("requests").at(0);
    EXPECT_EQ(local["country"], "PT");

    // Shown again, the screen reports and fetches afresh; the tabs stay as chosen.
    menu.GoToScreen(Screens::levels);
    Settle();
    const std::size_t again = http.Requests().size();
    menu.GoToScreen(Screens::leaderBoard);
    Settle();
    // Leaving the screen drops what it had fetched, so the reports go out again. The list request
    // is now for type 16, since the all-time tab was the last one chosen.
    EXPECT_EQ(Sent(again), (std::vector<std::string>{"updateLeaderboardQuiz 16 A1", "updateLeaderboardQuiz 17 W1",
                                                     "updateLeaderboardQuiz 18 M1", "getLeaderboardQuiz 16"}));
    EXPECT_EQ(Screen().selectedPeriod, protocol::LeaderboardType::AllTime);
}

TEST_F(LeaderBoardScreenTest, EveryFailureShowsTheErrorPanelOnceTheGameGoesOnAndRetryLoads) {
    struct Case {
        const char* what;
        std::function<std::optional<HttpResult>(const json& batch)> answer;
        // The reports went in: the retry only fetches.
        bool failListOnly;
    };
    using Answer = std::function<std::optional<HttpResult>(const json& batch)>;
    // Each request of a batch answered with `element(request)`.
    auto each = [](std::function<json(const json& asked)> element) -> Answer {
        // The element function is captured by copy because the answer outlives this call: it is
        // stored in a case and later in the server.
        return [element](const json& batch) {
            json answer = json::array();
            for (const json& asked : batch["requests"]) answer.push_back(element(asked));
            return std::optional(HttpResult::Success(200, answer.dump()));
        };
    };
    // Reports accepted, lists answered with `data`.
    auto lists = [&each](json data) {
        // Builds a failure that begins after the reports: they are accepted under their own ids,
        // so the client goes on to the list request and meets the bad data there.
        return each([data](const json& asked) {
            if (asked["requestType"] == "updateLeaderboardQuiz")
                return json{{"id", asked["id"]}, {"data", {{"message", "stored"}}}};
            return json{{"id", asked["id"]}, {"data", data}};
        });
    };
    auto whole = [](HttpResult result) -> Answer { return [result](const json&) { return result; }; };
    const Case cases[] = {
        {"no connection", whole(HttpResult::Failure(engine::HttpError::CannotConnect, "refused")), false},
        {"an error page", whole(HttpResult::Success(200, "<html>busy</html>")), false},
        {"an empty body", whole(HttpResult::Success(200, "")), false},
        {"status 500", whole(HttpResult::Success(500, "[]")), false},
        {"unknown ids", each([](const json&) { return json{{"id", "999"}, {"data", json::object()}}; }), false},
        {"errors",
         each([](const json& asked) { return json{{"id", asked["id"]}, {"errorId", 3}, {"data", json::object()}}; }),
         false},
        {"rows without fields", lists({{"result", json::array({{{"userId", "x"}}})}, {"userResult", 0}}), true},
        {"a list of the wrong type", lists({{"result", "none"}, {"userResult", "0"}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh profile, so that nothing learnt or stored in the one
        // before can hide a failure in this one.
        GameData::ResetInstance();
        EXPECT_TRUE(OfflineData::LoadPackagedContent(GameData::Instance(), CloudSettings::Instance()));
        GameData::Instance().isEnterLeaderBoard = true;
        GameData::Instance().userName = "ME";
        GameData::Instance().allTimeId = "A1";
        GameData::Instance().weekId = "W1";
        GameData::Instance().monthId = "M1";
        // While set, this answers whole batches in place of the scripted rows. Emptying it further
        // down brings the normal answers back.
        server.answerBatch = c.answer;
        MainMenuController& menu = OpenLeaderboard();
        EXPECT_TRUE(ErrorShown());
        EXPECT_FALSE(Blocked());
        EXPECT_EQ(List().ItemCount(), 0);
        EXPECT_FALSE(List().PinnedRowShown());
        // Nothing was learnt from a bad answer.
        EXPECT_EQ(GameData::Instance().weekId, "W1");

        // The server is well again: the retry loads the list (straight to the list when the reports had gone in).
        server.answerBatch = {};
        server.rows["getLeaderboardQuiz17"] = Rows(3);
        const std::size_t before = http.Requests().size();
        Tap(std::string(kScreen) + "/List/NoInternet/TryAgain");
        Settle();
        EXPECT_FALSE(ErrorShown());
        EXPECT_EQ(List().ItemCount(), 5);
        const std::vector<std::string> retried = Sent(before);
        ASSERT_FALSE(retried.empty());
        EXPECT_EQ(retried.back(), "getLeaderboardQuiz 17");
        // When the list alone failed, the retry sends just its request. When the reports failed,
        // it sends all three again and then the list, four requests in total.
        EXPECT_EQ(retried.size(), c.failListOnly ? 1u : 4u);

        // The game goes on: back to the map.
        menu.BackClick();
        Step(30);
        EXPECT_EQ(menu.currentScreen, Screens::levels);
        world.ClearScene();  // the client and the clock stay, as in a run
        Step();
    }
}

TEST_F(LeaderBoardScreenTest, AnAnswerArrivingAfterTheScreenWasLeftChangesNothing) {
    server.rows["getLeaderboardQuiz17"] = Rows(3);
    MainMenuController& menu = Open();
    // Lets the start-up report finish first, so that the requests left waiting below come from the
    // leaderboard screen.
    Settle();
    http.SetHandler([](const engine::FakeHttp::Request&) { return std::nullopt; });  // answers wait
    menu.GoToScreen(Screens::leaderBoard);
    Step(120);
    EXPECT_TRUE(Blocked());
    menu.GoToScreen(Screens::levels);
    Step(30);
    // The normal handler is restored before the waiting requests are answered, so that a request
    // sent in reply to a late answer is answered too and cannot keep the loop going.
    http.SetHandler([this](const engine::FakeHttp::Request& request) { return server.Answer(request); });
    while (const engine::FakeHttp::Request* waiting = http.NextWaiting()) http.AnswerNext(*server.Answer(*waiting));
    Step(120);
    EXPECT_EQ(menu.currentScreen, Screens::levels);
    EXPECT_FALSE(Blocked());
    EXPECT_TRUE(List().isHidding);
    // The late rows must not be kept either, or the next visit could show a list fetched for a
    // visit that had ended.
    for (const LeaderBoardObject& list : Screen().leaderBoardsLists) EXPECT_TRUE(list.Empty());
}

}  // namespace
}  // namespace game
