/*
 * Drives PushMessagingController through its exchange with the push server: register a token,
 * fetch messages, save the profile, then acknowledge the message ids. The HTTP client and the
 * clock are fakes: Step moves time and runs frames, and the test answers each waiting request by
 * hand. Most tests call Register first, because the first fetch goes out after the registration is
 * answered, and then AnswerFetch for one fetch and its acknowledgement. GameData and CloudSettings
 * are shared singletons, so the fixture resets them before and after the test body.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/platform/FakeHttp.h"
#include "engine/platform/Files.h"
#include "engine/platform/MemoryClipboard.h"
#include "engine/scene/World.h"
#include "game/features/PushMessagingController.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/GameHelper.h"
#include "game/startup/ServerAddress.h"
#include "game/state/GameData.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using engine::HttpResult;
using nlohmann::json;

constexpr const char* kBase = "http://127.0.0.1:8640/";

// A message as the server sends it.
json Message(std::int64_t id, std::string type, std::string data) {
    // nlohmann turns a list of pairs that start with strings into an object, here {"id": 1,
    // "type": "coins", "data": "50"}, and not into nested arrays. The amount travels as text.
    return {{"id", id}, {"type", std::move(type)}, {"data", std::move(data)}};
}

// The controller on a world of fixed frames, the server answered by hand, the profile saved
// into a counter (or refused), and a token folder of its own.
class PushMessagingControllerTest : public ::testing::Test {
protected:
    PushMessagingControllerTest() : loop(clock), world(loop) {
        // The server address and the fresh singletons must be in place before the controller is
        // added, or it would start from what an earlier test left.
        ServerAddress::Use(ServerAddress(kBase, false));
        GameData::ResetInstance();
        CloudSettings::ResetInstance();
        std::random_device random;
        folder = std::filesystem::temp_directory_path() / ("brevanta-push-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        loop.MakeCurrent();
        loop.SetPhases({.update = [this](double dt) { world.Update(dt); },
                        .destroyDeferred = [this] { world.DestroyPending(); }});
        helper = &world.SceneRoot().CreateChild("GameHelper").AddComponent<GameHelper>(
            GameHelper::Services{.http = http, .lifecycle = lifecycle, .probeUrl = "http://probe.test/"});
        AddController();
        Step();
    }
    // The extra frame runs DestroyPending while the members that the components refer to still
    // exist. remove_all takes an error code so that a failure cannot throw out of the destructor,
    // which would end the test program.
    ~PushMessagingControllerTest() override {
        world.ClearScene();
        Step();
        GameData::ResetInstance();
        CloudSettings::ResetInstance();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    void AddController() {
        controller = &world.SceneRoot().CreateChild("Push").AddComponent<PushMessagingController>(
            PushMessagingController::Services{.http = http,
                                              .lifecycle = lifecycle,
                                              .tokenFile = folder / "push_token",
                                              .saveProfile = [this] {
                                                  // Counts refused saves too, since the counter goes
                                                  // up before saveWorks is returned.
                                                  ++saves;
                                                  return saveWorks;
                                              },
                                              .clipboard = &clipboard,
                                              .giftArrived = [this] { ++gifts; }});
    }

    // The clock moves before the frame runs. With the default step, 60 frames make one second of
    // game time.
    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(dt);
            loop.RunFrame();
        }
    }

    // Starts the controller and answers its registration.
    void Register() {
        // The call is static and has to find the fixture's controller by itself. It must leave a
        // request waiting at once, with no frame in between; the Step after the answer gives the
        // controller a frame to act on it.
        PushMessagingController::InitializeNotification();
        ASSERT_GT(http.WaitingCount(), 0u);
        const auto request = http.Requests().back();
        EXPECT_EQ(request.url, std::string(kBase) + "push/register");
        EXPECT_EQ(json::parse(request.body)["token"], controller->Token());
        ASSERT_TRUE(http.AnswerNext(HttpResult::Success(204, "")));
        Step();
    }

    // Answers the waiting fetch with `messages` and then any acknowledgement with `ackStatus`;
    // the ids acknowledged.
    std::vector<std::int64_t> AnswerFetch(const json& messages, long ackStatus = 204) {
        // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and does not
        // compile in a function that has a result. The fetch must be the latest request, so call
        // this after Register or once the fetch interval has passed.
        EXPECT_TRUE((http.WaitingCount() > 0));
        EXPECT_EQ(http.Requests().back().url, std::string(kBase) + "push/fetch");
        http.AnswerNext(HttpResult::Success(200, json{{"messages", messages}}.dump()));
        Step();
        if (!(http.WaitingCount() > 0)) return {};
        const auto ack = json::parse(http.Requests().back().body);
        EXPECT_EQ(http.Requests().back().url, std::string(kBase) + "push/ack");
        EXPECT_EQ(ack["token"], controller->Token());
        http.AnswerNext(ackStatus < 300 ? HttpResult::Success(ackStatus, "")
                                        : HttpResult::Failure(engine::HttpError::HttpStatus, "refused", ackStatus));
        Step();
        return ack["ids"].get<std::vector<std::int64_t>>();
    }

    std::filesystem::path folder;
    // Members are built in this order and destroyed in reverse, so the HTTP client, lifecycle,
    // clipboard and clock outlive the world whose components use them.
    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
    engine::MemoryClipboard clipboard;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::World world;
    GameHelper* helper = nullptr;
    PushMessagingController* controller = nullptr;
    int saves = 0;
    int gifts = 0;
    bool saveWorks = true;
};

// Follows one fetch to its end: 50 + 25 coins wait as pushCoins 75, the 3 hints as pushHints, and
// one save covers all four messages. The unknown type "gems" adds nothing, but its id 4 is
// acknowledged with the rest.
TEST_F(PushMessagingControllerTest, MessagesAddToThePendingBonusAndAreAcknowledgedAfterTheSave) {
    Register();
    GameData& profile = GameData::Instance();
    const auto acknowledged =
        AnswerFetch(json::array({Message(1, "coins", "50"), Message(2, "coins", "25"), Message(3, "hints", "3"),
                                 Message(4, "gems", "9")}));
    EXPECT_EQ(profile.pushCoins, 75) << "two coin messages make one bonus of their sum";
    EXPECT_EQ(profile.pushHints, 3);
    EXPECT_EQ(profile.coins, 100) << "credited by the bonus popup, not here";
    EXPECT_TRUE(helper->isNeedToOpenNotification);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(acknowledged, (std::vector<std::int64_t>{1, 2, 3, 4})) << "another type is dropped for good";
    EXPECT_EQ(profile.pushUnacknowledged, "");
    EXPECT_EQ(gifts, 1) << "one call for the fetch, so the map can show the popup at once";
}

// The hints are put in the profile before registration, as if an earlier run had saved them. The
// flag must be up before a fetch is answered, and the empty fetch must not call giftArrived.
TEST_F(PushMessagingControllerTest, GiftsKeptFromAnEarlierRunAskForThePopupAtStart) {
    GameData::Instance().pushHints = 2;
    Register();
    EXPECT_TRUE(helper->isNeedToOpenNotification);
    AnswerFetch(json::array());
    EXPECT_EQ(gifts, 0) << "nothing new arrived";
}

TEST_F(PushMessagingControllerTest, AMessageOfAnotherTypeChangesNothing) {
    Register();
    AnswerFetch(json::array({Message(5, "gems", "9"), Message(6, "", "1"), json{{"id", 7}, {"data", "4"}}}));
    EXPECT_EQ(GameData::Instance().pushCoins, 0);
    EXPECT_EQ(GameData::Instance().pushHints, 0);
    EXPECT_FALSE(helper->isNeedToOpenNotification);
    EXPECT_EQ(gifts, 0);
}

TEST_F(PushMessagingControllerTest, HostileAmountsAreIgnoredAndNeverAdded) {
    Register();
    // Rejected forms: outside the range 1 to 1000000, past 32 and 64 bits, trailing letters, a
    // fraction, nothing, a space or sign in front, hexadecimal. Leading zeros are allowed, so 007
    // is read as 7.
    for (const char* amount : {"0", "-5", "2147483648", "12abc", "1.5", "", " 7", "+7", "1000001", "0x10",
                               "99999999999999999999"}) {
        EXPECT_FALSE(PushMessagingController::ParseAmount(amount)) << amount;
    }
    EXPECT_EQ(PushMessagingController::ParseAmount("1000000"), 1000000);
    EXPECT_EQ(PushMessagingController::ParseAmount("007"), 7);

    engine::testing::LogCapture log;
    AnswerFetch(json::array({Message(1, "coins", "0"), Message(2, "coins", "-5"), Message(3, "hints", "2147483648"),
                             Message(4, "coins", "12abc"), Message(5, "hints", "1.5"),
                             json{{"id", 6}, {"type", "coins"}, {"data", 40}}}));
    EXPECT_EQ(GameData::Instance().pushCoins, 0);
    EXPECT_EQ(GameData::Instance().pushHints, 0);
    EXPECT_FALSE(helper->isNeedToOpenNotification);
    EXPECT_TRUE(log.Contains("whose amount is not a whole number from 1 to 1000000"));
}

// The id is what stops a second payment. The 50 coins are added on the first fetch and the 503
// keeps id 8 in pushUnacknowledged, so the repeated message 8 is acknowledged without being added.
// Message 9 is new and pays its 2 hints.
TEST_F(PushMessagingControllerTest, AMessageIsPaidOnceEvenWhenItIsFetchedTwice) {
    Register();
    GameData& profile = GameData::Instance();
    // The acknowledgement is lost: the server sends the message again.
    AnswerFetch(json::array({Message(8, "coins", "50")}), 503);
    EXPECT_EQ(profile.pushUnacknowledged, "8");
    Step(static_cast<int>(PushMessagingController::kFetchIntervalSeconds * 60) + 1);
    const auto acknowledged = AnswerFetch(json::array({Message(8, "coins", "50"), Message(9, "hints", "2")}));
    EXPECT_EQ(profile.pushCoins, 50);
    EXPECT_EQ(profile.pushHints, 2);
    EXPECT_EQ(acknowledged, (std::vector<std::int64_t>{8, 9}));
    EXPECT_EQ(profile.pushUnacknowledged, "");
}

// The acknowledgement depends on saveProfile returning true. If it went out after a refused save,
// a crash could lose the 10 coins although the server had been told that they arrived.
TEST_F(PushMessagingControllerTest, NothingIsAcknowledgedWhileTheProfileCannotBeSaved) {
    Register();
    saveWorks = false;
    AnswerFetch(json::array({Message(3, "coins", "10")}));
    EXPECT_FALSE((http.WaitingCount() > 0)) << "no acknowledgement";
    EXPECT_EQ(GameData::Instance().pushCoins, 10) << "kept in memory and saved at the next save point";
}

TEST_F(PushMessagingControllerTest, FetchesAtStartOnResumeAndEveryMinute) {
    Register();
    AnswerFetch(json::array());
    EXPECT_FALSE((http.WaitingCount() > 0));
    // 59 s of frames; the 61 frames below bring the total just past the minute.
    Step(60 * 59);
    EXPECT_FALSE((http.WaitingCount() > 0)) << "not before a minute";
    Step(61);
    ASSERT_GT(http.WaitingCount(), 0u);
    AnswerFetch(json::array());
    lifecycle.EnterBackground();
    // No frame runs between the return and the check, so the fetch has to be sent from the
    // lifecycle event itself.
    lifecycle.EnterForeground();
    EXPECT_TRUE((http.WaitingCount() > 0)) << "on the return to the foreground";
    AnswerFetch(json::array());
    // A failing server is asked again at the next minute.
    Step(60 * 61);
    ASSERT_GT(http.WaitingCount(), 0u);
    http.AnswerNext(HttpResult::Failure(engine::HttpError::CannotConnect, "refused"));
    Step(60 * 61);
    EXPECT_TRUE((http.WaitingCount() > 0));
}

TEST_F(PushMessagingControllerTest, AMalformedAnswerIsLoggedAndIgnored) {
    Register();
    for (const char* body : {"", "[]", "{\"messages\": 5}", "{\"messages\": [1, \"x\", {\"id\": -1}]}",
                             "{\"messages\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}"}) {
        http.AnswerNext(HttpResult::Success(200, body));
        Step();
        EXPECT_FALSE((http.WaitingCount() > 0)) << body;
        // Each round uses up one waiting fetch, so the next is asked for here; the first one came
        // from Register.
        controller->Fetch();
    }
    EXPECT_EQ(GameData::Instance().pushCoins, 0);
    EXPECT_EQ(saves, 0);
}

TEST_F(PushMessagingControllerTest, TheTokenIsKeptInTheDataFolderAndReplacedWhenDamaged) {
    const auto token = PushMessagingController::LoadOrCreateToken(folder / "push_token");
    ASSERT_TRUE(token);
    EXPECT_TRUE(PushMessagingController::IsValidToken(*token)) << *token;
    EXPECT_EQ(PushMessagingController::LoadOrCreateToken(folder / "push_token"), token);
    const auto other = PushMessagingController::LoadOrCreateToken(folder / "other_token");
    EXPECT_NE(other, token);
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before LoadOrCreateToken reads it.
    std::ofstream(folder / "push_token") << "../../etc/passwd";
    const auto replaced = PushMessagingController::LoadOrCreateToken(folder / "push_token");
    ASSERT_TRUE(replaced);
    EXPECT_TRUE(PushMessagingController::IsValidToken(*replaced));
    EXPECT_NE(replaced, token);

    Register();
    helper->internetState = InternetState::yesApi;
    PushMessagingController::GetTokenAsync();
    EXPECT_EQ(clipboard.GetText(), controller->Token());
    clipboard.SetText("");
    helper->internetState = InternetState::noInternet;
    PushMessagingController::GetTokenAsync();
    EXPECT_EQ(clipboard.GetText(), "");
}

TEST_F(PushMessagingControllerTest, TheListOfStoredIdsReadsBackWhatItWrote) {
    // The pieces x, -3 and the empty one after the last comma are dropped without spoiling 41 and
    // 42. JoinIds writes in ascending order, so {42, 41} gives 41,42.
    EXPECT_EQ(PushMessagingController::ParseIds("41,42,x,-3,"), (std::set<std::int64_t>{41, 42}));
    EXPECT_EQ(PushMessagingController::ParseIds(""), std::set<std::int64_t>{});
    EXPECT_EQ(PushMessagingController::JoinIds({42, 41}), "41,42");
}

}  // namespace
}  // namespace game
