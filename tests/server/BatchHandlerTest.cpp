#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/BatchHandler.h"
#include "server/Periods.h"
#include "tests/server/TestDatabase.h"

namespace server {
namespace {

using nlohmann::json;
using test::TestDatabase;

constexpr std::int64_t kNow = 1798416000;  // 2026-W53, 2026-12

class BatchHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage = database.Open();
        ASSERT_NE(storage, nullptr);
        leaderboards = std::make_unique<Leaderboards>(*storage, RaiseLimit{60}, 0);
        ASSERT_TRUE(leaderboards->Start(kNow));
        handler = std::make_unique<BatchHandler>(*leaderboards, metrics, BatchHandler::Limits{3, 100000});
    }

    json Batch(const json& requests) {
        json body{{"packageName", "ANDROID_x"}, {"version", "1.0"}, {"playerId", "p"},
                  {"userType", "regular"}, {"countryCode", "FR"}, {"requests", requests}};
        HttpReply reply = handler->Handle(body.dump(), kNow);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return json::parse(reply.body);
    }

    static json Update(const std::string& id, const std::string& user, const std::string& amount,
                       const std::string& leaderboardId = "2026-W53") {
        return {{"requestType", "updateLeaderboardQuiz"}, {"type", "17"}, {"userId", user}, {"amount", amount},
                {"seconderyAmount", "120"}, {"country", "FR"},
                {"metadata", R"({"user_name":"n","is_vip":"True"})"}, {"leaderboardId", leaderboardId},
                {"id", id}};
    }

    TestDatabase database{TestDatabase::Kind::Sqlite};
    std::unique_ptr<Storage> storage;
    Metrics metrics;
    std::unique_ptr<Leaderboards> leaderboards;
    std::unique_ptr<BatchHandler> handler;
};

TEST_F(BatchHandlerTest, BodiesThatAreNotABatchGet400) {
    json fiftyOne = json::array();
    for (int i = 0; i < 51; ++i) fiftyOne.push_back(Update(std::to_string(i), "u", "1"));
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"requests\": ["},
        {"an array", "[]"},
        {"no requests", R"({"playerId":"p"})"},
        {"requests not an array", R"({"requests":{}})"},
        {"over 64 KiB", json{{"requests", json::array()}, {"pad", std::string(64 * 1024, 'x')}}.dump()},
        {"51 requests", json{{"requests", fiftyOne}}.dump()},
    };
    for (const auto& [why, body] : cases) {
        HttpReply reply = handler->Handle(body, kNow);
        EXPECT_EQ(reply.status, 400) << why;
        EXPECT_FALSE(json::parse(reply.body, nullptr, false).is_array()) << why;
    }
    EXPECT_EQ(handler->Handle(json{{"requests", json::array()}}.dump(), kNow).body, "[]");
}

TEST_F(BatchHandlerTest, EachBadRequestGetsItsOwnErrorAndTheRestAreAnswered) {
    json metadataTooLong = Update("m", "u", "1");
    metadataTooLong["metadata"] = json{{"user_name", std::string(1100, 'n')}}.dump();
    json metadataNotObject = Update("o", "u", "1");
    metadataNotObject["metadata"] = "plain text";
    json numberType = Update("t", "u", "1");
    numberType["type"] = 17;  // a JSON number is taken as well
    json badCountry = Update("c", "u", "1");
    badCountry["country"] = "FRA";
    json noUser = Update("nu", "u", "1");
    noUser.erase("userId");
    json badSecondary = Update("s", "u", "1");
    badSecondary["seconderyAmount"] = "lots";

    json answer = Batch(json::array({
        Update("ok", "good", "4"),
        {{"requestType", "somethingElse"}, {"type", "17"}, {"id", "unknown"}},
        Update("neg", "u", "-1"),
        Update("huge", "u", "100001"),
        Update("frac", "u", "1.5"),
        {{"requestType", "getLeaderboardQuiz"}, {"type", "19"}, {"userId", "u"}, {"id", "type19"}},
        metadataTooLong, metadataNotObject, numberType, badCountry, noUser, badSecondary,
        {{"requestType", "getLeaderboardQuiz"}, {"type", "17"}, {"userId", "good"}},  // no id: cannot be answered
    }));
    ASSERT_TRUE(answer.is_array());
    std::map<std::string, json> byId;
    for (const json& element : answer) byId[element["id"].get<std::string>()] = element;
    EXPECT_EQ(byId.size(), answer.size());
    const std::pair<const char*, bool> expected[] = {
        {"ok", false},  {"unknown", true}, {"neg", true}, {"huge", true}, {"frac", true}, {"type19", true},
        {"m", true},    {"o", true},       {"t", false},  {"c", true},    {"nu", true},  {"s", true},
    };
    ASSERT_EQ(byId.size(), std::size(expected));
    for (const auto& [id, failed] : expected) {
        ASSERT_TRUE(byId.count(id)) << id;
        EXPECT_EQ(byId[id].contains("errorId"), failed) << id << ": " << byId[id].dump();
        EXPECT_TRUE(byId[id]["data"].is_object()) << id;
    }
}

TEST_F(BatchHandlerTest, AStaleLeaderboardIdStoresNothingAndNamesTheCurrentOne) {
    json answer = Batch(json::array({
        Update("1", "late", "9", "2026-W52"),
        {{"requestType", "getLeaderboardIdService"}, {"type", "18"}, {"leaderboardId", "0"}, {"id", "2"}},
        {{"requestType", "getLeaderboardIdService"}, {"type", "16"}, {"leaderboardId", "all"}, {"id", "3"}},
        {{"requestType", "getLeaderboardQuiz"}, {"type", "17"}, {"userId", "late"}, {"id", "4"}},
    }));
    ASSERT_EQ(answer.size(), 4u);
    EXPECT_EQ(answer[0]["data"]["message"], "wrong leaderboard id");
    EXPECT_EQ(answer[0]["data"]["leaderboardId"], "2026-W53");
    EXPECT_EQ(answer[1]["data"]["message"], "wrong leaderboard id");
    EXPECT_EQ(answer[1]["data"]["leaderboardId"], "2026-12");
    EXPECT_NE(answer[2]["data"]["message"], "wrong leaderboard id");
    EXPECT_TRUE(answer[3]["data"]["result"].empty());
    EXPECT_EQ(answer[3]["data"]["userResult"], -1);
}

TEST_F(BatchHandlerTest, ReadsSeeTheBatchsWritesAndRankBeyondTheReturnedRows) {
    json writes = json::array();
    for (int i = 0; i < 6; ++i) writes.push_back(Update("w" + std::to_string(i), "p" + std::to_string(i), std::to_string(10 - i)));
    writes.push_back({{"requestType", "getLeaderboardQuiz"}, {"type", "17"}, {"userId", "p5"}, {"id", "read"}});
    json answer = Batch(writes);
    const json& read = answer.back();
    ASSERT_EQ(read["id"], "read");
    ASSERT_EQ(read["data"]["result"].size(), 3u);  // the configured row limit
    EXPECT_EQ(read["data"]["result"][0]["userId"], "p0");
    EXPECT_EQ(read["data"]["result"][0]["amount"], 10);
    EXPECT_TRUE(read["data"]["result"][0]["amount"].is_number());
    EXPECT_EQ(read["data"]["result"][0]["country"], "FR");
    EXPECT_EQ(read["data"]["result"][0]["metadata"], R"({"user_name":"n","is_vip":"True"})");
    EXPECT_EQ(read["data"]["userResult"], 5);
}

}  // namespace
}  // namespace server
