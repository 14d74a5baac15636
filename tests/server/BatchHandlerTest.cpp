/*
 * Drives BatchHandler with JSON bodies over a SQLite test database and checks the replies element
 * by element. The fixture opens the storage, starts the ranking over it at a fixed time and hands
 * the ranking and the metrics to the handler. Tests build requests as JSON, send them, and match
 * answers to requests by id or by position. Those that need other limits, a caller's address or a
 * ranking that has loaded nothing yet build further handlers over the same storage and metrics.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "server/BatchHandler.h"
#include "server/Periods.h"
#include "tests/server/TestDatabase.h"

namespace server {
namespace {

using nlohmann::json;
using test::TestDatabase;

// In UTC this is midnight at the start of a Monday: one second less falls in 2026-W52, while the
// month stays 2026-12. The week just ended can thus serve as a stale id.
constexpr std::int64_t kNow = 1798416000;  // 2026-W53, 2026-12

// Members are destroyed in reverse order of declaration: the handler goes before the ranking and
// metrics it was built on, the ranking before its storage, the storage before the database. Keep
// that order when adding members.
class BatchHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage = database.Open();
        ASSERT_NE(storage, nullptr);
        leaderboards = std::make_unique<Leaderboards>(*storage, RaiseLimit{60}, 0);
        ASSERT_TRUE(leaderboards->Start(kNow));
        // At most three rows in an answer, and amounts up to 100000. Tests below rest on both: one
        // expects exactly three rows, another expects 100001 to fail.
        handler = std::make_unique<BatchHandler>(*leaderboards, metrics, BatchHandler::Limits{3, 100000});
    }

    json Batch(const json& requests) {
        json body{{"packageName", "ANDROID_x"}, {"version", "1.0"}, {"playerId", "p"},
                  {"userType", "regular"}, {"countryCode", "FR"}, {"requests", requests}};
        HttpReply reply = handler->Handle(body.dump(), kNow);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return json::parse(reply.body);
    }

    // Builds a report that is valid for the weekly board at kNow. The amounts and the type travel
    // as text, and the metadata is a JSON object written inside a string. Tests change or erase
    // one field of the result, so that field alone explains the answer.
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
    // The pad alone fills 64 KiB, so the keys around it push that body over. The 51 reports are
    // each well formed, so only their number is wrong. The last body is valid JSON, but its number
    // fits no 64-bit integer.
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"requests\": ["},
        {"an array", "[]"},
        {"no requests", R"({"playerId":"p"})"},
        {"requests not an array", R"({"requests":{}})"},
        {"over 64 KiB", json{{"requests", json::array()}, {"pad", std::string(64 * 1024, 'x')}}.dump()},
        {"51 requests", json{{"requests", fiftyOne}}.dump()},
        {"text after the object", R"({"requests":[]} {})"},
        {"invalid UTF-8", "{\"requests\":[],\"playerId\":\"\xff\"}"},
        {"an unpaired surrogate", R"({"requests":[],"playerId":"\ud800"})"},
        {"an integer past 64 bits", R"({"requests":[{"id":"1","type":99999999999999999999999}]})"},
    };
    for (const auto& [why, body] : cases) {
        HttpReply reply = handler->Handle(body, kNow);
        EXPECT_EQ(reply.status, 400) << why;
        // With exceptions off, text that is not JSON parses to a discarded value, which is no
        // array either. The check therefore accepts plain text or an error object and fails only
        // for a list of answers.
        EXPECT_FALSE(json::parse(reply.body, nullptr, false).is_array()) << why;
    }
    EXPECT_EQ(handler->Handle(json{{"requests", json::array()}}.dump(), kNow).body, "[]");
}

TEST_F(BatchHandlerTest, EachBadRequestGetsItsOwnErrorAndTheRestAreAnswered) {
    json metadataTooLong = Update("m", "u", "1");
    // The wrapping adds 16 characters, giving a valid JSON object of 1116 bytes: only its length
    // can be at fault.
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
    json numberAmount = Update("na", "u", "1");
    numberAmount["amount"] = 5;
    json secondaryPastSigned = Update("sp", "u", "1");
    // This value fits an unsigned 64-bit integer, so the body still parses and the batch goes on.
    // It is past the signed range, so this one report fails.
    secondaryPastSigned["seconderyAmount"] = std::numeric_limits<std::uint64_t>::max();

    // Seventeen elements go in and fourteen answers come out. The number 42, the bare text and the
    // last read carry no id, so they get no answer, yet they do not turn the batch into a 400.
    json answer = Batch(json::array({
        Update("ok", "good", "4"),
        {{"requestType", "somethingElse"}, {"type", "17"}, {"id", "unknown"}},
        Update("neg", "u", "-1"),
        Update("huge", "u", "100001"),
        Update("frac", "u", "1.5"),
        {{"requestType", "getLeaderboardQuiz"}, {"type", "19"}, {"userId", "u"}, {"id", "type19"}},
        metadataTooLong, metadataNotObject, numberType, badCountry, noUser, badSecondary, numberAmount,
        secondaryPastSigned, 42, "a request that is no object",
        {{"requestType", "getLeaderboardQuiz"}, {"type", "17"}, {"userId", "good"}},  // no id: cannot be answered
    }));
    ASSERT_TRUE(answer.is_array());
    std::map<std::string, json> byId;
    for (const json& element : answer) byId[element["id"].get<std::string>()] = element;
    // The map keeps one entry per id, so equal sizes prove that no id was answered twice.
    EXPECT_EQ(byId.size(), answer.size());
    const std::pair<const char*, bool> expected[] = {
        {"ok", false},  {"unknown", true}, {"neg", true}, {"huge", true}, {"frac", true}, {"type19", true},
        {"m", true},    {"o", true},       {"t", false},  {"c", true},    {"nu", true},  {"s", true},
        {"na", false},  {"sp", true},
    };
    ASSERT_EQ(byId.size(), std::size(expected));
    for (const auto& [id, failed] : expected) {
        ASSERT_TRUE(byId.count(id)) << id;
        EXPECT_EQ(byId[id].contains("errorId"), failed) << id << ": " << byId[id].dump();
        EXPECT_TRUE(byId[id]["data"].is_object()) << id;
    }
}

// A report and an id query with outdated ids get the same message, with the right id beside it.
// That id follows the type: 2026-W53 for 17 and 2026-12 for 18, while "all" is right for 16.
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
    // Reads see the earlier writes of their batch, so a stored row would show here. No rows and a
    // rank of -1 mean the stale report left nothing behind.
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
    // Ranks count from zero: five players stand above p5, so it gets 5 although only the first
    // three rows are returned.
    EXPECT_EQ(read["data"]["userResult"], 5);
}

TEST_F(BatchHandlerTest, IdsPast32BitsAreAnsweredWithAnErrorUnderTheirExactText) {
    struct Case {
        json id;
        const char* answeredAs;
        bool failed;
    };
    // The range is that of a signed 32-bit integer: 2147483647 passes, one more fails, and so does
    // one below the minimum. Digits in quotes are held to the same range. The longest id is sent
    // as text because, as a bare number past 64 bits, it would get the whole body a 400.
    const Case cases[] = {
        {2147483647, "2147483647", false},
        {"12", "12", false},
        {"w", "w", false},  // a text id is the caller's own business
        {2147483648LL, "2147483648", true},
        {-2147483649LL, "-2147483649", true},
        {json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615", true},
        {"4294967296", "4294967296", true},
        {"99999999999999999999999", "99999999999999999999999", true},
    };
    json requests = json::array();
    for (const Case& c : cases) {
        requests.push_back({{"requestType", "getLeaderboardIdService"}, {"type", "16"}, {"leaderboardId", "all"},
                            {"id", c.id}});
    }
    json answer = Batch(requests);
    ASSERT_EQ(answer.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(answer[i]["id"], cases[i].answeredAs);
        EXPECT_EQ(answer[i].contains("errorId"), cases[i].failed) << answer[i].dump();
    }
}

TEST_F(BatchHandlerTest, EachAddressHasAnAllowanceOfReportsAndOfNewPlayers) {
    BatchHandler limited(*leaderboards, metrics, BatchHandler::Limits{3, 100000, 7, 2});
    auto send = [&](const json& requests, std::string_view caller) {
        json body{{"requests", requests}};
        return json::parse(limited.Handle(body.dump(), kNow, caller).body);
    };
    auto errors = [](const json& answer) {
        std::vector<std::string> ids;
        for (const json& element : answer) ids.push_back(element.value("errorId", ""));
        return ids;
    };
    // Two new players from one address; a third is refused, while a known one still reports.
    EXPECT_EQ(errors(send(json::array({Update("1", "new1", "1"), Update("2", "new1", "2"), Update("3", "new2", "1")}), "10.0.0.1")),
              (std::vector<std::string>{"", "", ""}));
    // The refused id's second report of the batch is refused too.
    EXPECT_EQ(errors(send(json::array({Update("4", "new3", "1"), Update("4b", "new3", "2"), Update("5", "new1", "3")}),
                          "10.0.0.1")),
              (std::vector<std::string>{"too_many_new_players", "too_many_new_players", ""}));
    // Seven reports a minute: the seventh was the last.
    EXPECT_EQ(errors(send(json::array({Update("6", "new2", "2"), Update("7", "new2", "3")}), "10.0.0.1")),
              (std::vector<std::string>{"", "too_many_reports"}));
    // Another address, and the machine's own, have their own allowance.
    EXPECT_EQ(errors(send(json::array({Update("8", "new3", "1")}), "10.0.0.2")), (std::vector<std::string>{""}));
    json many = json::array();
    // Twenty new players in twenty reports would break both limits, yet none is refused from the
    // loopback address.
    for (int i = 0; i < 20; ++i) many.push_back(Update(std::to_string(i), "local" + std::to_string(i), "1"));
    for (const std::string& error : errors(send(many, "127.0.0.1"))) EXPECT_EQ(error, "");
}

// A batch of reads is answered at once on the calling thread when the ranking
// is in memory, and handed to a worker otherwise: whichever path and ranking
// served it, the answer must be the same bytes.
TEST_F(BatchHandlerTest, ReadsAnsweredAtOnceEqualTheWorkersAnswers) {
    const char* countries[] = {"FR", "GB", "DE"};
    const char* types[] = {"16", "17", "18"};
    std::vector<std::string> readBodies;  // one batch of reads per board
    for (const char* type : types) {
        const std::string period = Periods::CurrentId(*protocol::LeaderboardTypeFromNumber(std::stoi(type)), kNow);
        json writes = json::array();
        // The amounts cycle through ten values over 24 players, so p3, p13 and p23 all get 1 and
        // only the tie order separates their ranks. The countries take turns, eight players each.
        for (int i = 0; i < 24; ++i) {
            json update = Update(std::string(type) + "-" + std::to_string(i), "p" + std::to_string(i),
                                 std::to_string((i * 7) % 10), period);  // ties, in arrival order
            update["type"] = type;
            update["country"] = countries[i % 3];
            update["metadata"] = R"({"user_name":"n)" + std::to_string(i) + R"("})";
            writes.push_back(update);
        }
        Batch(writes);
        json reads = json::array();
        int id = 0;
        // Five users with one overall and three local reads each make the 20 answers checked
        // below. No player is from US and "nobody" never reported, so empty boards and missing
        // ranks are compared too.
        for (const char* user : {"p0", "p1", "p13", "p23", "nobody"}) {
            reads.push_back({{"requestType", "getLeaderboardQuiz"}, {"type", type}, {"userId", user},
                             {"id", std::to_string(id++)}});
            for (const char* country : {"FR", "GB", "US"}) {
                reads.push_back({{"requestType", "getLocalLeaderboardQuiz"}, {"type", type}, {"userId", user},
                                 {"country", country}, {"id", std::to_string(id++)}});
            }
        }
        readBodies.push_back(json{{"requests", reads}}.dump());
    }
    // Every answer of `batches`, and whether any went to a worker.
    auto answers = [&](BatchHandler& batches, bool& offloaded) {
        std::vector<std::string> bodies;
        offloaded = false;
        for (const std::string& body : readBodies) {
            std::optional<HttpReply> reply;
            batches.Handle(body, kNow, "", [&](HttpReply r) { reply = std::move(r); },
                           [&](const std::function<void()>& work) {
                               offloaded = true;
                               // Joining inside the callback finishes the work before control goes
                               // back to Handle, so reply can be read below without a lock.
                               std::thread(work).join();
                           });
            EXPECT_TRUE(reply) << "answered before the call returned";
            bodies.push_back(reply.value_or(HttpReply{}).Text());
        }
        return bodies;
    };
    bool offloaded = false;
    const std::vector<std::string> atOnce = answers(*handler, offloaded);
    EXPECT_FALSE(offloaded) << "the ranking is in memory: nothing waits";
    for (const std::string& body : atOnce) {
        json answer = json::parse(body);
        ASSERT_EQ(answer.size(), 20u);
        EXPECT_EQ(answer[0]["data"]["result"].size(), 3u) << body;
        EXPECT_EQ(answer.back()["data"]["userResult"], -1) << "nobody has no rank";
    }

    // The same database ranked afresh by an instance that has loaded nothing yet:
    // its batches wait for the loads, on a worker.
    Leaderboards fresh(*storage, RaiseLimit{60}, 0);
    BatchHandler freshHandler(fresh, metrics, BatchHandler::Limits{3, 100000});
    // The flag is reset on entry to answers() and set if one or more of the three batches went to
    // a worker, so it must be read only after this comparison.
    EXPECT_EQ(answers(freshHandler, offloaded), atOnce);
    EXPECT_TRUE(offloaded);

    const std::string redisUrl = test::RedisUrl();
    if (redisUrl.empty()) GTEST_SKIP() << "BREVANTA_REDIS_URL is not set; the Redis ranking is not compared";
    Leaderboards inRedis(*storage, RaiseLimit{60}, 0, redisUrl);
    ASSERT_TRUE(inRedis.Start(kNow));
    BatchHandler redisHandler(inRedis, metrics, BatchHandler::Limits{3, 100000});
    EXPECT_EQ(answers(redisHandler, offloaded), atOnce);
    EXPECT_TRUE(offloaded) << "Redis is a network round trip: a worker waits for it";
}

}  // namespace
}  // namespace server
