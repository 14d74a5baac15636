/*
 * Checks both sides of VantoroApi against a fake HTTP client: the JSON it posts and the way it
 * hands answers back. Requests made in a frame are queued, leave together in one POST up to a
 * maximum, and are matched to their callbacks by id when the answer array arrives. Batches leave
 * about a second apart, so tests that need another one step more than 60 frames. Record files the
 * arguments of each call under a slot number, which makes a missing or repeated call visible. The
 * answer builders give valid elements, which the failure cases then damage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/FakeHttp.h"
#include "engine/scene/World.h"
#include "game/features/VantoroApi.h"
#include "game/services/LanguageUtilities.h"
#include "game/startup/GameHelper.h"
#include "tests/game/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using engine::HttpError;
using engine::HttpResult;
using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* kUrl = "http://leaderboard.test/";

// Works on ordered_json because it keeps keys in the order they were written; plain json sorts
// them, and the order of the fields would be lost.
std::vector<std::string> Keys(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// A valid update answer needs a message, a list needs its rows and a numeric userResult, and an id
// check that calls the id wrong must name the right one.
// BadAnswerFailsEveryCallbackOnceAndIsLogged starts from these three builders and breaks such
// rules one at a time.
json UpdateAnswer(const std::string& id) {
    return {{"id", id}, {"data", {{"message", "stored"}, {"leaderboardId", "2026-W52"}}}};
}
// The metadata is text that itself holds JSON, not a nested object. The braces inside json::array
// make a single row, so result is a list of one object.
json ListAnswer(const std::string& id, int userResult = 0) {
    return {{"id", id},
            {"data",
             {{"result", json::array({{{"userId", "device-2"},
                                       {"amount", 12},
                                       {"country", "PT"},
                                       {"metadata", R"({"user_name":"ANA","is_vip":"True"})"}}})},
              {"userResult", userResult}}}};
}
json IdAnswer(const std::string& id) {
    return {{"id", id}, {"data", {{"message", "wrong leaderboard id"}, {"leaderboardId", "2026-12"}}}};
}

// Puts a GameHelper, where the player id device-1 comes from, and the client into a world and runs
// one frame before the test body. Nothing is answered unless the test does it through the fake
// client.
class VantoroApiTest : public testing::StartupFixture {
protected:
    struct Call {
        json node;
        bool isError;
    };

    VantoroApiTest() : loop(clock), world(loop) {
        loop.MakeCurrent();
        loop.SetPhases(
            {.update = [this](double dt) { world.Update(dt); }, .destroyDeferred = [this] { world.DestroyPending(); }});
        world.SceneRoot()
            .CreateChild("GameHelper")
            .AddComponent<GameHelper>(
                GameHelper::Services{.http = http, .lifecycle = lifecycle, .deviceUdid = "device-1", .probeUrl = kUrl});
        api = &world.SceneRoot().CreateChild("VantoroApi").AddComponent<VantoroApi>(http, kUrl);
        Step();
    }
    // The HTTP client is declared after the world and so is destroyed before it; the scene is
    // cleared here, while the client still exists.
    ~VantoroApiTest() override { world.ClearScene(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            clock.Advance(1.0 / 60.0);
            loop.RunFrame();
        }
    }

    // Stores a copy of the node, so a test can look at it after the call has ended. Indexing the
    // map with a slot that was never called creates an empty list, so size checks work for that
    // slot too.
    VantoroApi::Callback Record(int slot) {
        return [this, slot](const json& node, bool isError) { calls[slot].push_back({node, isError}); };
    }

    // An update, a world list and an id check, in that order, recorded in slots 0, 1 and 2.
    void QueueThreeKinds() {
        api->UpdateLeaderboardSystem(17, "2026-W52", 5, Record(0));
        api->GetGlobalLeaderboard(17, Record(1));
        api->GetCurrentLeaderboardId(18, "0", Record(2));
    }

    // The request objects of the POST, parsed in key order.
    static ordered_json PostedRequests(const engine::FakeHttp::Request& post) {
        return ordered_json::parse(post.body)["requests"];
    }

    void ExpectEveryCallOnceWithTheError(const std::vector<int>& slots, const std::string& what) {
        for (int slot : slots) {
            // ASSERT leaves the helper at the first wrong slot, which also keeps the next lines
            // from reading element 0 of an empty list.
            ASSERT_EQ(calls[slot].size(), 1u) << what << ", slot " << slot;
            EXPECT_EQ(calls[slot][0].node, json("error")) << what;
            EXPECT_TRUE(calls[slot][0].isError) << what;
        }
    }

    engine::AppLifecycle lifecycle;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::World world;
    engine::FakeHttp http;
    VantoroApi* api = nullptr;
    std::map<int, std::vector<Call>> calls;
};

TEST_F(VantoroApiTest, TwentyRequestsOfOneFrameLeaveAsOnePostAndAnswersOutOfOrderFindTheirCallbacks) {
    // Ids are given out from 0 in the order of the calls, so slot and id are the same number here.
    for (int slot = 0; slot < 20; ++slot) api->GetGlobalLeaderboard(17, Record(slot));
    Step();

    ASSERT_EQ(http.Requests().size(), 1u);
    const auto& post = http.Requests()[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, kUrl);
    EXPECT_EQ(post.header, "Content-Type: application/json");
    EXPECT_EQ(post.timeoutSeconds, VantoroApi::kTimeoutSeconds);
    const ordered_json body = ordered_json::parse(post.body);
    EXPECT_EQ(Keys(body),
              (std::vector<std::string>{"packageName", "version", "playerId", "userType", "countryCode", "requests"}));
    EXPECT_EQ(body["packageName"], "ANDROID_" + engine::PackageId());
    EXPECT_EQ(body["version"], engine::AppVersion());
    EXPECT_EQ(body["playerId"], "device-1");
    EXPECT_EQ(body["userType"], "regular");
    EXPECT_EQ(body["countryCode"], "WW");
    ASSERT_EQ(body["requests"].size(), 20u);
    for (int slot = 0; slot < 20; ++slot) EXPECT_EQ(body["requests"][slot]["id"], std::to_string(slot));

    json answer = json::array();
    // The answers go back from 19 down to 0, each with its slot as the rank, so one that reached
    // the wrong callback would show up as a wrong userResult.
    for (int slot = 19; slot >= 0; --slot) answer.push_back(ListAnswer(std::to_string(slot), slot));
    ASSERT_TRUE(http.AnswerNext(HttpResult::Success(200, answer.dump())));
    for (int slot = 0; slot < 20; ++slot) {
        ASSERT_EQ(calls[slot].size(), 1u) << slot;
        EXPECT_FALSE(calls[slot][0].isError);
        EXPECT_EQ(calls[slot][0].node["data"]["userResult"], slot);
    }

    // Nothing queued: no empty batch.
    Step(120);
    // The 120 frames are two seconds, time enough for another batch if empty ones were sent.
    EXPECT_EQ(http.Requests().size(), 1u);
}

// The gap is counted from the moment a batch leaves and not from its answer: the first is still
// unanswered when the second goes out.
TEST_F(VantoroApiTest, RequestQueuedWhileABatchIsInFlightGoesInTheNextOneASecondLater) {
    api->GetCurrentLeaderboardId(17, "0", Record(0));
    Step();
    ASSERT_EQ(http.Requests().size(), 1u);

    Step(18);  // 0.3 s after the first batch left
    api->GetCurrentLeaderboardId(18, "0", Record(1));
    Step(36);  // 0.9 s: still within the second
    EXPECT_EQ(http.Requests().size(), 1u);
    Step(12);  // 1.1 s
    ASSERT_EQ(http.Requests().size(), 2u);
    const ordered_json second = PostedRequests(http.Requests()[1]);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["id"], "1");

    // The later batch answers first; each answer reaches only its own callback.
    ASSERT_TRUE(http.Answer(http.Requests()[1].id, HttpResult::Success(200, json::array({IdAnswer("1")}).dump())));
    EXPECT_TRUE(calls[0].empty());
    ASSERT_EQ(calls[1].size(), 1u);
    ASSERT_TRUE(http.AnswerNext(HttpResult::Success(200, json::array({IdAnswer("0")}).dump())));
    ASSERT_EQ(calls[0].size(), 1u);
    EXPECT_EQ(calls[0][0].node["data"]["leaderboardId"], "2026-12");
    EXPECT_EQ(calls[1].size(), 1u);
}

TEST_F(VantoroApiTest, MoreRequestsThanTheServerTakesInOneBatchLeaveInTheNext) {
    // The 60 requests split into 50 and 10, and the queue keeps its order, so the second batch
    // starts with id 50.
    for (int slot = 0; slot < 60; ++slot) api->GetGlobalLeaderboard(16, Record(slot));
    Step();
    ASSERT_EQ(http.Requests().size(), 1u);
    EXPECT_EQ(PostedRequests(http.Requests()[0]).size(), VantoroApi::kMaxBatchRequests);
    Step(66);
    ASSERT_EQ(http.Requests().size(), 2u);
    const ordered_json rest = PostedRequests(http.Requests()[1]);
    ASSERT_EQ(rest.size(), 10u);
    EXPECT_EQ(rest[0]["id"], "50");
}

// Numbers must leave as text, such as the amount "42" and the profile's 250 coins as "250". The
// expected ids 0 to 4 follow the order of the cases, so a case put in the middle shifts the ids of
// those after it.
TEST_F(VantoroApiTest, EachRequestTypeWritesItsFieldsAsTextInOrder) {
    GameData::Instance().coins = 250;
    GameData::Instance().countryCode = "PT";
    struct Case {
        const char* what;
        std::function<void(VantoroApi&)> send;
        ordered_json expected;
    };
    const Case cases[] = {
        {"update", [](VantoroApi& a) { a.UpdateLeaderboardSystem(17, "2026-W52", 42, {}); },
         ordered_json{{"requestType", "updateLeaderboardQuiz"},
                      {"type", "17"},
                      {"userId", "device-1"},
                      {"amount", "42"},
                      {"seconderyAmount", "250"},
                      {"country", "PT"},
                      {"metadata", "<metadata>"},
                      {"leaderboardId", "2026-W52"},
                      {"id", "0"}}},
        {"world", [](VantoroApi& a) { a.GetGlobalLeaderboard(18, {}); },
         ordered_json{{"requestType", "getLeaderboardQuiz"}, {"type", "18"}, {"userId", "device-1"}, {"id", "1"}}},
        {"country", [](VantoroApi& a) { a.GetLocalLeaderboard(16, {}); },
         ordered_json{{"requestType", "getLocalLeaderboardQuiz"},
                      {"type", "16"},
                      {"userId", "device-1"},
                      {"country", "PT"},
                      {"id", "2"}}},
        {"id check", [](VantoroApi& a) { a.GetCurrentLeaderboardId(17, "0", {}); },
         ordered_json{{"requestType", "getLeaderboardIdService"}, {"type", "17"}, {"leaderboardId", "0"}, {"id", "3"}}},
        // A caller's own "id" is replaced and still goes last.
        {"common",
         [](VantoroApi& a) {
             a.CommonRequest(ordered_json{{"id", "x"}, {"requestType", "other"}}, {});
         },
         ordered_json{{"requestType", "other"}, {"id", "4"}}},
    };
    for (const Case& c : cases) c.send(*api);
    Step();
    ASSERT_EQ(http.Requests().size(), 1u);
    ordered_json sent = PostedRequests(http.Requests()[0]);
    ASSERT_EQ(sent.size(), std::size(cases));
    ASSERT_TRUE(sent[0]["metadata"].is_string());
    // Swapped for the placeholder once its type is checked; the content has a test of its own.
    sent[0]["metadata"] = "<metadata>";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Comparing the dumped text checks the order of the keys as well as their values.
        EXPECT_EQ(sent[i].dump(), cases[i].expected.dump()) << cases[i].what;
    }
}

// The limit applies to the values taken together, the name included, and not to the keys. A name
// that brings the sum to exactly kMaxMetadataTextLength keeps the counters; one letter more leaves
// just user_name and is_vip.
TEST_F(VantoroApiTest, MetadataKeepsTheCountersOnlyWhileItsTextsStayShort) {
    GameData& profile = GameData::Instance();
    profile.firstOpenInUnixTime = 1700000000;
    profile.totalAdRevenue = 0.25f;
    profile.interstitialCounter = 3;
    profile.rewardedCounter = 12;
    profile.totalCoinsSpend = 340;
    profile.levelsDataBase.resize(3);
    // The db value comes from the entry with the most stars. Entries 1 and 2 both have 9, the
    // earlier one wins, and its dataBase 1 is written as data_worldwide.
    profile.levelsDataBase[0] = {.dataBase = 2, .stars = 5};
    profile.levelsDataBase[1] = {.dataBase = 1, .stars = 9};  // the first of the two with the most
    profile.levelsDataBase[2] = {.dataBase = 3, .stars = 9};
    const std::string lang(LanguageUtilities::GetCurrentLangString());
    // "True" + the nine values: 1700000000, 1.0.0, 0.25, data_worldwide, lang, 3, 12, 340, 0.
    const std::size_t fixedLength = 4 + 10 + 5 + 4 + 14 + lang.size() + 1 + 2 + 3 + 1;
    // The fixed part adds up to 44 plus the length of the language text, so with a two-letter
    // language the name may take the limit minus 46.
    const std::size_t longestName = VantoroApi::kMaxMetadataTextLength - fixedLength;
    std::string accented;
    // Twice the bytes of the plain name but the same number of letters: this case would lose its
    // counters if the limit counted bytes.
    for (std::size_t i = 0; i < longestName; ++i) accented += "\xC3\xA9";  // é: two bytes, one letter

    const std::vector<std::string> full = {"user_name", "is_vip", "open",   "version", "ad",     "db",
                                           "lang",      "inter",  "reward", "coins",   "invites"};
    const std::vector<std::string> shortened = {"user_name", "is_vip"};
    struct Case {
        std::string name;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {std::string(longestName, 'a'), full},
        {accented, full},
        {std::string(longestName + 1, 'a'), shortened},
        {std::string(90, 'N'), shortened},
        // Quotes, backslashes and braces stay inside the name's text.
        {R"(A"B\C}{)", full},
    };
    for (const Case& c : cases) {
        // The name changes between calls of the same frame and each request keeps its own, so the
        // metadata has to be built when the call is made and not when the batch leaves.
        profile.userName = c.name;
        api->UpdateLeaderboardSystem(17, "0", 1, {});
    }
    Step();
    ASSERT_EQ(http.Requests().size(), 1u);
    const ordered_json sent = PostedRequests(http.Requests()[0]);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ordered_json metadata = ordered_json::parse(sent[i]["metadata"].get<std::string>());
        EXPECT_EQ(Keys(metadata), cases[i].keys) << cases[i].name;
        EXPECT_EQ(metadata["user_name"], cases[i].name);
        EXPECT_EQ(metadata["is_vip"], "True");
    }
    const ordered_json first = ordered_json::parse(sent[0]["metadata"].get<std::string>());
    EXPECT_EQ(first["open"], "1700000000");
    EXPECT_EQ(first["version"], "1.0.0");
    // 0.25 has an exact binary form, so its text shows no rounding digits.
    EXPECT_EQ(first["ad"], "0.25");
    EXPECT_EQ(first["db"], "data_worldwide");
    EXPECT_EQ(first["lang"], lang);
    EXPECT_EQ(first["inter"], "3");
    EXPECT_EQ(first["reward"], "12");
    EXPECT_EQ(first["coins"], "340");
    EXPECT_EQ(first["invites"], "0");
}

TEST_F(VantoroApiTest, NameThatIsNotUtf8StillLeavesAsValidJson) {
    // The byte FF cannot occur in UTF-8, and nlohmann's dump throws on such text by default. It
    // must become U+FFFD, the bytes EF BF BD, or one odd name would stop the request from leaving.
    GameData::Instance().userName = "ANA\xFF";
    api->UpdateLeaderboardSystem(17, "0", 1, Record(0));
    Step();
    ASSERT_EQ(http.Requests().size(), 1u);
    const ordered_json sent = PostedRequests(http.Requests()[0]);
    const json metadata = json::parse(sent[0]["metadata"].get<std::string>());
    EXPECT_EQ(metadata["user_name"], "ANA\xEF\xBF\xBD");
}

// Every answer that cannot be trusted as a whole fails every request of the batch once, before any callback has
// run: the valid elements at the front are not handed out first.
TEST_F(VantoroApiTest, BadAnswerFailsEveryCallbackOnceAndIsLogged) {
    using Edit = std::function<void(json & elements)>;
    // Builds a complete valid answer and lets the edit spoil it, so a case fails for that reason
    // alone. Elements 0, 1 and 2 are the update, the list and the id check, in the order
    // QueueThreeKinds sends them. The edit is captured by value because the returned function
    // outlives this call.
    auto answerWith = [](Edit edit) {
        return [edit](const std::string& firstId) {
            const int base = std::stoi(firstId);
            json elements = json::array({UpdateAnswer(std::to_string(base)), ListAnswer(std::to_string(base + 1)),
                                         IdAnswer(std::to_string(base + 2))});
            edit(elements);
            return HttpResult::Success(200, elements.dump());
        };
    };
    auto fixed = [](HttpResult result) { return [result](const std::string&) { return result; }; };
    struct Case {
        const char* what;
        std::function<HttpResult(const std::string& firstId)> answer;
    };
    const Case cases[] = {
        {"server down", fixed(HttpResult::Failure(HttpError::CannotConnect, "connection refused"))},
        {"timeout", fixed(HttpResult::Failure(HttpError::Timeout, "timed out"))},
        {"status 500 from the client",
         [&](const std::string& id) {
             // The body is a valid answer, so the status alone has to fail the batch.
             HttpResult good = answerWith([](json&) {})(id);
             return HttpResult::Failure(HttpError::HttpStatus, "status 500", 500, good.body);
         }},
        {"status 503 as an answer",
         [&](const std::string& id) { return HttpResult::Success(503, answerWith([](json&) {})(id).body); }},
        {"empty body", fixed(HttpResult::Success(200, ""))},
        {"an error page", fixed(HttpResult::Success(200, "<html>Bad gateway</html>"))},
        {"an object", fixed(HttpResult::Success(200, R"({"id":"0","data":{}})"))},
        {"cut short",
         [&](const std::string& id) {
             std::string body = answerWith([](json&) {})(id).body;
             // Drops the closing bracket: the elements are whole but the array is not, and none of
             // them may be handed out.
             body.pop_back();
             return HttpResult::Success(200, body);
         }},
        {"an element that is not an object", answerWith([](json& e) { e.push_back(5); })},
        {"an id as a number", answerWith([](json& e) { e[2]["id"] = std::stoi(e[2]["id"].get<std::string>()); })},
        {"no id", answerWith([](json& e) { e[2].erase("id"); })},
        {"an unknown id", answerWith([](json& e) { e.push_back(UpdateAnswer("999999")); })},
        {"an id twice", answerWith([](json& e) { e.push_back(e[0]); })},
        {"no data", answerWith([](json& e) { e[2].erase("data"); })},
        {"data that is not an object", answerWith([](json& e) { e[2]["data"] = "stored"; })},
        {"an update without a message", answerWith([](json& e) { e[0]["data"].erase("message"); })},
        {"a wrong id without the new one", answerWith([](json& e) { e[2]["data"].erase("leaderboardId"); })},
        {"a result that is not an array", answerWith([](json& e) { e[1]["data"]["result"] = json::object(); })},
        {"a rank as text", answerWith([](json& e) { e[1]["data"]["userResult"] = "0"; })},
        {"stars as text", answerWith([](json& e) { e[1]["data"]["result"][0]["amount"] = "12"; })},
        {"a row without metadata", answerWith([](json& e) { e[1]["data"]["result"][0].erase("metadata"); })},
        {"a row that is not an object", answerWith([](json& e) { e[1]["data"]["result"].push_back(nullptr); })},
    };
    for (const Case& c : cases) {
        calls.clear();
        engine::testing::LogCapture log;
        // Read before the requests are queued, since the counter goes on across cases: the first
        // batch has ids 0 to 2, the second 3 to 5.
        const std::string firstId = std::to_string(api->requestid);
        QueueThreeKinds();
        // A full second has to pass after the previous case's batch, or this one would still be in
        // the queue.
        Step(61);
        ASSERT_EQ(http.WaitingCount(), 1u) << c.what;
        ASSERT_TRUE(http.AnswerNext(c.answer(firstId)));
        ExpectEveryCallOnceWithTheError({0, 1, 2}, c.what);
        EXPECT_TRUE(log.Contains("leaderboard batch of 3 requests failed")) << c.what;
    }
}

// An element with an errorId fails its own request and keeps its data, here "too fast", while the
// list answer beside it is delivered as usual. The id check has no element at all, so its callback
// gets the plain "error".
TEST_F(VantoroApiTest, ErrorElementKeepsItsDataAndAMissingAnswerIsAnError) {
    engine::testing::LogCapture log;
    QueueThreeKinds();
    Step();
    json failed = {{"id", "0"}, {"errorId", "raise_over_limit"}, {"data", {{"message", "too fast"}}}};
    ASSERT_TRUE(http.AnswerNext(HttpResult::Success(200, json::array({ListAnswer("1", 4), failed}).dump())));

    ASSERT_EQ(calls[0].size(), 1u);
    EXPECT_TRUE(calls[0][0].isError);
    EXPECT_EQ(calls[0][0].node["data"]["message"], "too fast");
    ASSERT_EQ(calls[1].size(), 1u);
    EXPECT_FALSE(calls[1][0].isError);
    EXPECT_EQ(calls[1][0].node["data"]["userResult"], 4);
    ExpectEveryCallOnceWithTheError({2}, "unanswered id check");
    EXPECT_TRUE(log.Contains("got no answer"));

    // An empty array answers nobody: each caller still hears back once.
    calls.clear();
    QueueThreeKinds();
    Step(61);
    ASSERT_TRUE(http.AnswerNext(HttpResult::Success(200, "[]")));
    ExpectEveryCallOnceWithTheError({0, 1, 2}, "empty array");
}

TEST_F(VantoroApiTest, CallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    engine::testing::LogCapture log(engine::LogLevel::Error);
    // An exception has to be caught around the single callback: if it escaped, the second request,
    // whose answer comes later in the array, might never hear back.
    api->GetGlobalLeaderboard(17, [](const json&, bool) { throw std::runtime_error("broken screen"); });
    api->GetGlobalLeaderboard(17, Record(1));
    Step();
    ASSERT_TRUE(http.AnswerNext(HttpResult::Success(200, json::array({ListAnswer("0"), ListAnswer("1")}).dump())));
    ASSERT_EQ(calls[1].size(), 1u);
    EXPECT_FALSE(calls[1][0].isError);
    EXPECT_TRUE(log.Contains("broken screen"));
}

TEST_F(VantoroApiTest, OneClientPerRun) {
    EXPECT_EQ(VantoroApi::Get(), api);
    // The second component gives way to the first and its object is gone after the frame, so the
    // reference must not be used once Step has run.
    auto& second = world.SceneRoot().CreateChild("SecondApi");
    second.AddComponent<VantoroApi>(http, kUrl);
    Step();
    EXPECT_EQ(world.SceneRoot().Find("SecondApi"), nullptr);
    EXPECT_EQ(VantoroApi::Get(), api);
}

}  // namespace
}  // namespace game
