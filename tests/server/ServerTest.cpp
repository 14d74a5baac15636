/*
 * Starts real server processes and checks over HTTP how they handle leaderboard batches,
 * documents, push messages, pictures, country lookups, studio pages and metrics. Small builders
 * make the JSON requests, Launch starts a process on the test's database with a fixed clock, Post
 * sends a batch, and ById pairs the answers with their requests. The server's clock is set through
 * a file and stands still between writes, which lets week changes and raise limits be checked with
 * exact numbers. The suite is instantiated for SQLite and for PostgreSQL, and SetUp skips a
 * database that is not available.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/server/ServerProcess.h"
#include "tests/server/TestDatabase.h"

namespace server {
namespace {

using nlohmann::json;
using test::ServerProcess;
using test::TestDatabase;

constexpr std::int64_t kSundayLate = 1798415999;  // 2026-12-27 23:59:59 UTC, last second of 2026-W52
constexpr std::int64_t kMonday = 1798416000;      // 2026-12-28 00:00:00 UTC, first of 2026-W53
// This is JSON text carried as a plain string. The boards are expected to return it unchanged, so
// tests compare it as a string and not as a parsed object.
const std::string kMetadata = R"({"user_name":"Ann","is_vip":"True"})";

// Builds one score report. The type selects the board and must agree with the period: "16" goes
// with "all", "17" with a week such as "2026-W53" and "18" with a month such as "2026-12". The
// defaults give a weekly report from France.
json Update(const std::string& id, const std::string& user, int amount, const std::string& period,
            const std::string& country = "FR", const std::string& type = "17") {
    // Each inner pair starts with a string, which makes nlohmann::json build an object from the
    // list and not an array. The amount travels as a string, although the boards return it as a
    // number.
    return {{"requestType", "updateLeaderboardQuiz"}, {"type", type}, {"userId", user},
            {"amount", std::to_string(amount)}, {"seconderyAmount", "50"}, {"country", country},
            {"metadata", kMetadata}, {"leaderboardId", period}, {"id", id}};
}

// Asks for a board without naming a period, so the server's clock decides which week is read. The
// user only determines userResult, the zero-based position of that user, or -1 when the user has
// no row.
json World(const std::string& id, const std::string& user, const std::string& type = "17") {
    return {{"requestType", "getLeaderboardQuiz"}, {"type", type}, {"userId", user}, {"id", id}};
}

// Like World but limited to one country and fixed to the weekly type. Positions are then counted
// among the rows of that country alone.
json Local(const std::string& id, const std::string& user, const std::string& country) {
    return {{"requestType", "getLocalLeaderboardQuiz"}, {"type", "17"}, {"userId", user}, {"country", country},
            {"id", id}};
}

// Extra arguments are appended after the standard ones in ServerProcess::Start. Everything else
// keeps its default, and Launch fills in the database address.
ServerProcess::Options Arguments(std::vector<std::string> arguments) {
    ServerProcess::Options options;
    options.extraArguments = std::move(arguments);
    return options;
}

class ServerTest : public ::testing::TestWithParam<TestDatabase::Kind> {
protected:
    // GTEST_SKIP in SetUp also keeps the test body from running, so no test launches a server on a
    // database that is not there.
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam());
        if (!database->Available()) GTEST_SKIP() << "BREVANTA_PG_URL is not set; PostgreSQL run skipped";
    }

    // Starts a server on this test's database, its clock at `now`.
    std::unique_ptr<ServerProcess> Launch(ServerProcess::Options options = {}, std::int64_t now = kMonday) {
        // Replaces whatever address the caller set. Two Launch calls in one test therefore share
        // one database while each process has its own folder and port.
        options.databaseUrl = database->Url();
        auto server = std::make_unique<ServerProcess>(std::move(options));
        // The clock file is written before the start, so the server can find the chosen time from
        // its first moment.
        server->SetTime(now);
        // EXPECT is needed here because the ASSERT macros return without a value, which a function
        // with a return type cannot do. The server's log is printed as the reason for a failed
        // start.
        EXPECT_TRUE(server->Start()) << server->LogText();
        return server;
    }

    // Wraps the requests in the envelope of a batch and returns the parsed array of answers. A
    // transport error or a status other than 200 marks the test as failed and yields an empty
    // array, so callers check the size before they rely on an element.
    static json Post(const ServerProcess& server, const json& requests) {
        json body{{"packageName", "ANDROID_test"}, {"version", "1.0"}, {"playerId", "p"},
                  {"userType", "regular"}, {"countryCode", "FR"}, {"requests", requests}};
        auto answer = server.Client()->Post("/", body.dump(), "application/json");
        if (!answer || answer->status != 200) {
            ADD_FAILURE() << "batch failed: " << (answer ? answer->body : "no answer");
            return json::array();
        }
        return json::parse(answer->body);
    }

    // Lets a test look up an answer without assuming an order. Each element must carry a string
    // id, and a repeated id overwrites the earlier element, so a size check on the map shows both
    // lost and doubled answers.
    static std::map<std::string, json> ById(const json& answer) {
        std::map<std::string, json> elements;
        for (const json& element : answer) elements[element["id"].get<std::string>()] = element;
        return elements;
    }

    // Takes the token from the settings of the process itself, so the header still matches when a
    // test changes the options.
    static httplib::Headers Studio(const ServerProcess& server) {
        return {{"Authorization", "Bearer " + server.Settings().token}};
    }

    // Created in SetUp and owned by the fixture. Servers are local to the test bodies, so they are
    // stopped before the database object is destroyed.
    std::unique_ptr<TestDatabase> database;
};

TEST_P(ServerTest, BatchAnswersEveryRequestByIdAndRefusesNonBatches) {
    auto server = Launch();
    // One batch mixes good and bad requests to show that a failure stays with its own element.
    // Request 9 reads after report 7 in the same batch and must already see its amount of 3, while
    // the negative report 10 must not change it.
    json answer = Post(*server, json::array({
        Update("7", "ann", 3, "2026-W53"),
        {{"requestType", "noSuchRequest"}, {"type", "17"}, {"id", "8"}},
        World("9", "ann"),
        Update("10", "ann", -5, "2026-W53"),
    }));
    auto elements = ById(answer);
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_FALSE(elements["7"].contains("errorId"));
    EXPECT_TRUE(elements["8"].contains("errorId"));
    EXPECT_TRUE(elements["10"].contains("errorId"));
    // Positions count from zero, so the only player on the board is at 0.
    EXPECT_EQ(elements["9"]["data"]["userResult"], 0);
    EXPECT_EQ(elements["9"]["data"]["result"][0]["amount"], 3);

    auto client = server->Client();
    // The three bodies are broken JSON, an object whose "requests" is not an array, and 70,000
    // bytes of blanks.
    for (const std::string& body : {std::string("not json"), std::string(R"({"requests": 5})"),
                                    std::string(70000, ' ')}) {
        auto refused = client->Post("/", body, "application/json");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 400);
        // With exceptions turned off, parse returns a discarded value for text that is not JSON.
        // Such a value is not an array either, so a plain-text error passes while anything that
        // looks like a batch answer fails.
        EXPECT_FALSE(json::parse(refused->body, nullptr, false).is_array());
    }
}

TEST_P(ServerTest, AWeekRollsOverAtMondayMidnightUtc) {
    // Starts in the last second of week 52, so moving the clock by a single second crosses the
    // boundary while the same process keeps running.
    auto server = Launch({}, kSundayLate);
    // Ann reports to the weekly board and to the all-time board. Only the first should be replaced
    // by an empty one when the week changes.
    json before = Post(*server, json::array({Update("1", "ann", 5, "2026-W52"),
                                             Update("2", "ann", 5, "all", "FR", "16")}));
    ASSERT_EQ(before.size(), 2u);
    EXPECT_FALSE(before[0].contains("errorId"));

    server->SetTime(kMonday);
    auto time = server->Client()->Get("/get_time");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->body, std::to_string(kMonday));

    // All four requests arrive in week 53. The late report and the id request still name week 52,
    // and both answers must give the current week so that the game can correct itself.
    auto after = ById(Post(*server, json::array({
        Update("3", "ann", 6, "2026-W52"),
        {{"requestType", "getLeaderboardIdService"}, {"type", "17"}, {"leaderboardId", "2026-W52"}, {"id", "4"}},
        World("5", "ann"),
        World("6", "ann", "16"),
    })));
    // The refusal is read from the data of the answer, where the game gets the message together
    // with the new id.
    EXPECT_EQ(after["3"]["data"]["message"], "wrong leaderboard id");
    EXPECT_EQ(after["3"]["data"]["leaderboardId"], "2026-W53");
    EXPECT_EQ(after["4"]["data"]["leaderboardId"], "2026-W53");
    EXPECT_TRUE(after["5"]["data"]["result"].empty());  // a new week starts empty
    EXPECT_EQ(after["5"]["data"]["userResult"], -1);
    EXPECT_EQ(after["6"]["data"]["result"].size(), 1u);  // all-time carries on

    // The old week is still there for the studio.
    auto old = server->Client()->Get("/studio/leaderboard?type=17&period=2026-W52", Studio(*server));
    ASSERT_TRUE(old);
    ASSERT_EQ(old->status, 200) << old->body;
    json board = json::parse(old->body);
    EXPECT_EQ(board["leaderboardId"], "2026-W52");
    ASSERT_EQ(board["rows"].size(), 1u);
    // It is still 5: the report of 6 that arrived after midnight did not reach the closed week.
    EXPECT_EQ(board["rows"][0]["amount"], 5);
}

TEST_P(ServerTest, RanksTiesByArrivalAndCountsPositionsBeyondTheReturnedRows) {
    // With a limit of 2, four players are enough to push one beyond the returned rows and see
    // whether that player's position is still counted.
    auto server = Launch(Arguments({"--leaderboard-limit", "2"}));
    // Separate batches so that arrival order is certain.
    Post(*server, json::array({Update("1", "first", 10, "2026-W53", "FR")}));
    Post(*server, json::array({Update("2", "second", 10, "2026-W53", "GB")}));
    Post(*server, json::array({Update("3", "top", 12, "2026-W53", "FR")}));
    Post(*server, json::array({Update("4", "last", 1, "2026-W53", "FR")}));
    // Reporting the same amount again keeps the place won first.
    Post(*server, json::array({Update("5", "first", 10, "2026-W53", "FR")}));

    // The world order is top 12, first 10, second 10, last 1, which puts "last" at position 3.
    // France leaves out "second", so the same player is at position 2 there.
    auto reads = ById(Post(*server, json::array({World("w", "last"), Local("l", "last", "FR"), Local("g", "top", "GB"),
                                                 World("n", "nobody")})));
    const json& world = reads["w"]["data"];
    ASSERT_EQ(world["result"].size(), 2u);
    EXPECT_EQ(world["result"][0]["userId"], "top");
    // "first" and "second" both have 10. The earlier arrival wins, even though "first" reported
    // its 10 again after "second" had come in.
    EXPECT_EQ(world["result"][1]["userId"], "first");
    EXPECT_EQ(world["result"][1]["metadata"], kMetadata);
    EXPECT_EQ(world["userResult"], 3);
    const json& france = reads["l"]["data"];
    ASSERT_EQ(france["result"].size(), 2u);
    EXPECT_EQ(france["result"][0]["userId"], "top");
    EXPECT_EQ(france["result"][1]["userId"], "first");
    EXPECT_EQ(france["userResult"], 2);
    // The one row is that of "second", the only player who reported from GB.
    EXPECT_EQ(reads["g"]["data"]["result"].size(), 1u);
    EXPECT_EQ(reads["g"]["data"]["userResult"], -1);  // "top" has no row in GB
    EXPECT_EQ(reads["n"]["data"]["userResult"], -1);
}

TEST_P(ServerTest, ARaiseOverTheBoundIsRefusedAndShownToTheStudio) {
    // At the first second of the week a limit of 10 leaves room for the opening 5 but not for a
    // jump to 500.
    auto server = Launch(Arguments({"--max-raise-per-minute", "10"}));
    Post(*server, json::array({Update("1", "cheat", 5, "2026-W53")}));
    json answer = Post(*server, json::array({Update("2", "cheat", 500, "2026-W53")}));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(answer[0].contains("errorId"));
    auto flagged = server->Client()->Get("/studio/flagged", Studio(*server));
    ASSERT_TRUE(flagged);
    ASSERT_EQ(flagged->status, 200);
    json list = json::parse(flagged->body);
    // A single entry means the opening report of 5 was not flagged along with the raise.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["userId"], "cheat");
    EXPECT_EQ(list[0]["amount"], 500);
    EXPECT_EQ(list[0]["previousAmount"], 5);
    json read = Post(*server, json::array({World("3", "cheat")}));
    // The refused 500 left the stored amount alone. It appears in the studio's list but not on the
    // board.
    EXPECT_EQ(read[0]["data"]["result"][0]["amount"], 5);
}

// +60 per report, 50 reports a batch, batch after batch: the allowance is spent
// by the first steps and the rest are refused, however many there are.
TEST_P(ServerTest, ManySmallRaisesCannotBeatTheBound) {
    auto server = Launch({}, kMonday + 3600);  // the clock stands still
    // An hour and a minute into the week: 3,660 allowed, 3,560 left after this.
    Post(*server, json::array({Update("0", "stepper", 100, "2026-W53")}));
    int amount = 100;
    int refused = 0;
    for (int batch = 0; batch < 10; ++batch) {
        json requests = json::array();
        for (int i = 0; i < 50; ++i) {
            // The amount keeps climbing after a refusal, as it would in a game that goes on
            // counting. It ends at 100 + 500 × 60 = 30,100.
            amount += 60;
            requests.push_back(Update(std::to_string(batch * 50 + i), "stepper", amount, "2026-W53"));
        }
        // A successful element has no errorId, so value returns the empty default and the
        // comparison adds 0. Counting just this one error keeps other failures from passing as
        // refusals by the limit.
        for (const json& element : Post(*server, requests)) refused += element.value("errorId", "") == "raise_over_limit";
    }
    // 3,560 / 60 gives 59 whole steps. The 59th reaches 3,640, and the next asks for 3,700, which
    // is over 3,660. With the clock still, every later and larger amount is refused too.
    EXPECT_EQ(refused, 500 - 59);
    json read = Post(*server, json::array({World("r", "stepper")}));
    ASSERT_EQ(read[0]["data"]["result"].size(), 1u);
    EXPECT_EQ(read[0]["data"]["result"][0]["amount"], 100 + 59 * 60);
}

// The first report of a week may carry what the week's time allows; a larger
// one is stored (nothing older contradicts it) but shown to the studio.
TEST_P(ServerTest, AFirstReportAboveThePeriodsTimeIsStoredButFlagged) {
    // One minute into the week, with the same extra minute as above, the allowance is 2 × 10 = 20.
    // The report of 20 sits exactly on the bound and must not be flagged, while 5,000 is far above
    // it.
    auto server = Launch(Arguments({"--max-raise-per-minute", "10"}), kMonday + 60);
    json answer = Post(*server, json::array({Update("1", "early", 5000, "2026-W53"), Update("2", "fair", 20, "2026-W53")}));
    ASSERT_EQ(answer.size(), 2u);
    for (const json& element : answer) EXPECT_FALSE(element.contains("errorId")) << element.dump();
    auto flagged = server->Client()->Get("/studio/flagged", Studio(*server));
    ASSERT_TRUE(flagged);
    json list = json::parse(flagged->body);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["userId"], "early");
    // Tells the studio that this amount is on the board, unlike a refused raise that is listed as
    // well.
    EXPECT_EQ(list[0]["stored"], true);
    json read = Post(*server, json::array({World("3", "early")}));
    EXPECT_EQ(read[0]["data"]["result"][0]["amount"], 5000);
}

TEST_P(ServerTest, DocumentsNeedTheTokenToChangeButNotToRead) {
    auto server = Launch();
    auto client = server->Client();
    const std::string document = R"({"generalDBVersion":3})";
    // The attempts run in order from no header to the right one. The third carries the correct
    // token under the wrong scheme, which shows that the server looks at "Bearer" and not just at
    // the token.
    const std::pair<httplib::Headers, int> writes[] = {
        {{}, 401},
        {{{"Authorization", "Bearer wrong"}}, 401},
        {{{"Authorization", "Basic " + server->Settings().token}}, 401},
        {Studio(*server), 204},
    };
    for (const auto& [headers, status] : writes) {
        auto put = client->Put("/documents/General/generalData", headers, document, "application/json");
        ASSERT_TRUE(put);
        EXPECT_EQ(put->status, status);
    }
    auto get = client->Get("/documents/General/generalData");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(json::parse(get->body)["generalDBVersion"], 3);
    // Reading one document is open to anyone, so a missing one is a plain 404. Listing the
    // collection below needs the token.
    EXPECT_EQ(client->Get("/documents/General/data_worldwide")->status, 404);
    // The body is valid JSON, but a document has to be an object, so an array is refused even with
    // the right token.
    EXPECT_EQ(client->Put("/documents/General/x", Studio(*server), "[1,2]", "application/json")->status, 400);
    EXPECT_EQ(client->Get("/documents/General")->status, 401);
    auto list = client->Get("/documents/General", Studio(*server));
    ASSERT_TRUE(list);
    EXPECT_EQ(json::parse(list->body)[0]["id"], "generalData");
    // The log has by now seen right and wrong credentials, and the token must not have been copied
    // into it.
    EXPECT_EQ(server->LogText().find(server->Settings().token), std::string::npos);
}

TEST_P(ServerTest, TwoMessagesWithOneIdAreBothKeptAndStayPrivate) {
    auto server = Launch(Arguments({"--messages-per-minute", "3"}));
    auto client = server->Client();
    // The id is the time in seconds, so two players who write within the same second send the same
    // one.
    const std::string id = std::to_string(kMonday);
    for (const char* text : {"first", "second"}) {
        json message{{"Language", "en"}, {"Database", "data_worldwide"}, {"Text", text}};
        auto put = client->Put("/documents/WriteToUs/" + id, message.dump(), "application/json");
        ASSERT_TRUE(put);
        EXPECT_EQ(put->status, 204);
    }
    // The two bad requests sit between good ones on purpose. They must not use up the limit of 3 a
    // minute: the third sound message is still taken, and only the fourth gets 429.
    EXPECT_EQ(client->Put("/documents/WriteToUs/" + id, R"({"Text": 5})", "application/json")->status, 400);
    EXPECT_EQ(client->Put("/documents/WriteToUs/" + id, std::string(9000, 'x'), "application/json")->status, 413);
    json third{{"Language", "en"}, {"Database", "data_worldwide"}, {"Text", "third"}};
    EXPECT_EQ(client->Put("/documents/WriteToUs/" + id, third.dump(), "application/json")->status, 204);
    EXPECT_EQ(client->Put("/documents/WriteToUs/" + id, third.dump(), "application/json")->status, 429);

    // Writing needs no token but reading does, even for someone who knows the id.
    EXPECT_EQ(client->Get("/documents/WriteToUs/" + id)->status, 401);
    EXPECT_EQ(client->Get("/documents/WriteToUs")->status, 401);
    auto list = client->Get("/documents/WriteToUs", Studio(*server));
    ASSERT_TRUE(list);
    json messages = json::parse(list->body);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0]["id"], id);
    // The list is in order of arrival, and the second message did not replace the first although
    // their ids are equal.
    EXPECT_EQ(messages[0]["document"]["Text"], "first");
    EXPECT_EQ(messages[1]["document"]["Text"], "second");
    // The time of receipt comes from the server's clock, which has not moved since the launch.
    EXPECT_EQ(messages[1]["received"], kMonday);
}

TEST_P(ServerTest, ThePushQueueDeliversEachMessageUntilItsGameAcknowledgesIt) {
    auto server = Launch();
    auto client = server->Client();
    // Tokens here are 32 lowercase hexadecimal characters. Further down, a short token and one in
    // capitals are refused.
    const std::string game(32, '7'), other(32, 'e');
    auto post = [&](const std::string& path, const json& body) {
        auto answer = client->Post(path, body.dump(), "application/json");
        EXPECT_TRUE(answer) << path;
        // When no answer came, the pair holds status 0, so the caller's comparison fails in the
        // normal way and no empty result is read.
        return answer ? std::pair(answer->status, answer->body) : std::pair(0, std::string());
    };
    auto queue = [&](const json& body, httplib::Headers headers) {
        auto answer = client->Put("/push/messages", headers, body.dump(), "application/json");
        EXPECT_TRUE(answer);
        return answer ? std::pair(answer->status, answer->body) : std::pair(0, std::string());
    };
    auto fetch = [&](const std::string& token) {
        auto [status, body] = post("/push/fetch", {{"token", token}});
        EXPECT_EQ(status, 200) << body;
        return json::parse(body, nullptr, false)["messages"];
    };
    EXPECT_EQ(post("/push/register", {{"token", game}}).first, 204);
    EXPECT_EQ(post("/push/register", {{"token", other}}).first, 204);

    // Only the studio queues, and only sound gifts.
    EXPECT_EQ(queue({{"type", "coins"}, {"amount", 50}, {"to", game}}, {}).first, 401);
    EXPECT_EQ(queue({{"type", "coins"}, {"amount", 50}, {"to", game}}, {{"Authorization", "Bearer wrong"}}).first,
              401);
    // Each entry breaks one rule: an unknown type, amounts that are zero, negative, one above the
    // 32-bit maximum of 2,147,483,647, not numeric or fractional, then no receiver, two kinds of
    // receiver at once, and a malformed token.
    const json refused[] = {
        {{"type", "gems"}, {"amount", 5}, {"all", true}},
        {{"type", "coins"}, {"amount", 0}, {"all", true}},
        {{"type", "coins"}, {"amount", -5}, {"all", true}},
        {{"type", "coins"}, {"amount", 2147483648LL}, {"all", true}},
        {{"type", "coins"}, {"amount", "12abc"}, {"all", true}},
        {{"type", "coins"}, {"amount", 1.5}, {"all", true}},
        {{"type", "coins"}, {"amount", 5}},
        {{"type", "coins"}, {"amount", 5}, {"all", true}, {"to", game}},
        {{"type", "coins"}, {"amount", 5}, {"to", "../../etc"}},
    };
    for (const json& body : refused) EXPECT_EQ(queue(body, Studio(*server)).first, 400) << body;
    // This token has the right form but was never registered, so the answer is 404 and not 400.
    EXPECT_EQ(queue({{"type", "coins"}, {"amount", 5}, {"to", std::string(32, '0')}}, Studio(*server)).first, 404);
    EXPECT_TRUE(fetch(game).empty()) << "nothing refused was queued";

    auto [one, oneBody] = queue({{"type", "coins"}, {"amount", 50}, {"to", game}}, Studio(*server));
    EXPECT_EQ(one, 200);
    EXPECT_EQ(json::parse(oneBody)["queued"], 1);
    // A gift to all is queued once for each registered game, which makes 2 here. The first game
    // then holds two messages and the other one.
    auto [all, allBody] = queue({{"type", "hints"}, {"amount", 3}, {"all", true}}, Studio(*server));
    EXPECT_EQ(all, 200);
    EXPECT_EQ(json::parse(allBody)["queued"], 2);

    // Const access beyond the end of a json array is undefined, so the size must be asserted
    // before any element is read.
    const json messages = fetch(game);
    ASSERT_EQ(messages.size(), 2u) << messages;
    EXPECT_EQ(messages[0]["type"], "coins");
    EXPECT_EQ(messages[0]["data"], "50");
    EXPECT_EQ(messages[1]["data"], "3");
    EXPECT_EQ(fetch(game), messages) << "fetched again until acknowledged";
    // The acknowledgement is answered with 204 although the id belongs to another game. The next
    // fetch is what proves that nothing was removed.
    EXPECT_EQ(post("/push/ack", {{"token", other}, {"ids", {messages[0]["id"]}}}).first, 204);
    EXPECT_EQ(fetch(game).size(), 2u) << "another game cannot remove this one's messages";
    EXPECT_EQ(post("/push/ack", {{"token", game}, {"ids", {messages[0]["id"], messages[1]["id"]}}}).first, 204);
    EXPECT_TRUE(fetch(game).empty());
    // The first game's acknowledgement leaves the other game's copy of the shared gift in its
    // queue.
    EXPECT_EQ(fetch(other).size(), 1u);

    // Hostile requests are refused whole.
    for (const auto& [path, body] : std::vector<std::pair<std::string, std::string>>{
             {"/push/fetch", "not json"},
             {"/push/fetch", R"({"token": "short"})"},
             {"/push/register", R"({"token": "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"})"},
             {"/push/ack", R"({"token": ")" + game + R"(", "ids": ["1"]})"},
             {"/push/ack", R"({"token": ")" + game + R"(", "ids": 5})"},
         }) {
        auto answer = client->Post(path, body, "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 400) << path << " " << body;
    }
    EXPECT_EQ(client->Get("/push/fetch")->status, 404);
    EXPECT_EQ(server->LogText().find(server->Settings().token), std::string::npos);
}

TEST_P(ServerTest, PicturesStayInTheirFolder) {
    auto server = Launch();
    auto client = server->Client();
    // The file lies in the process folder, one level above the images folder that the server is
    // given, so a single ".." would reach it.
    std::ofstream(server->Folder() / "secret.txt") << "outside";
    // The length of 8 is given for the signature, and 100 zero bytes follow. Comparing the whole
    // body later shows that binary data is not cut at a zero byte.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0');
    EXPECT_EQ(client->Put("/images/messi.png", png, "image/png")->status, 401);
    EXPECT_EQ(client->Put("/images/messi.png", Studio(*server), png, "image/png")->status, 204);
    auto get = client->Get("/images/messi.png");
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 200);
    EXPECT_EQ(get->body, png);
    EXPECT_EQ(get->get_header_value("Content-Type"), "image/png");
    EXPECT_EQ(client->Get("/images/missing.png")->status, 404);
    // The same climb is tried with plain and encoded dots and slashes, through a subfolder and as
    // an absolute path. The exact status may differ between the forms, so the test asks only that
    // none succeeds or returns the file's text.
    for (const char* path : {"/images/..%2Fsecret.txt", "/images/%2e%2e%2fsecret.txt", "/images/../secret.txt",
                             "/images/a/../../secret.txt", "/images/..", "/images/%2Fetc%2Fpasswd"}) {
        auto refused = client->Get(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_NE(refused->status, 200) << path;
        EXPECT_EQ(refused->body.find("outside"), std::string::npos) << path;
    }
    EXPECT_EQ(client->Put("/images/..%2Fsecret.txt", Studio(*server), "x", "image/png")->status, 400);
    // Reads the file from disk to make sure that the refused upload did not overwrite it.
    std::ifstream secret(server->Folder() / "secret.txt");
    std::string content;
    secret >> content;
    EXPECT_EQ(content, "outside");
}

// Sends only the headers of a request whose body would be large; the answer
// must come without the body, so nothing is buffered for a refused request.
std::string FirstLineWithoutBody(int port, const std::string& head) {
    // A raw socket is used because an HTTP client would send the body that the headers announce.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // If the server waits for the body, recv gives up after 5 seconds. The line then stays empty
    // and the caller's comparison fails, so the test cannot hang here.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string line;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size())) {
        char buffer[256];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) line.assign(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Without a line break, find returns npos and substr keeps the whole text.
    return line.substr(0, line.find("\r\n"));
}

TEST_P(ServerTest, OversizedOrUnauthorisedBodiesAreRefusedFromTheirHeaders) {
    auto server = Launch();
    // Each head announces 10,000,000 bytes that never follow. The guarded paths answer 401 because
    // no token is sent, while the open message path has only its size limit to refuse by.
    const std::pair<const char*, const char*> cases[] = {
        {"POST / HTTP/1.1\r\nHost: t\r\nContent-Length: 10000000\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"PUT /images/a.png HTTP/1.1\r\nHost: t\r\nContent-Length: 10000000\r\n\r\n", "HTTP/1.1 401 Unauthorized"},
        {"PUT /documents/General/x HTTP/1.1\r\nHost: t\r\nContent-Length: 10000000\r\n\r\n",
         "HTTP/1.1 401 Unauthorized"},
        {"PUT /documents/WriteToUs/1 HTTP/1.1\r\nHost: t\r\nContent-Length: 10000000\r\n\r\n",
         "HTTP/1.1 413 Payload Too Large"},
    };
    for (const auto& [head, expected] : cases) EXPECT_EQ(FirstLineWithoutBody(server->Port(), head), expected) << head;
}

TEST_P(ServerTest, ASecondServerOnAPortInUseFailsToStart) {
    auto first = Launch();
    // The database address is left empty, so the second process uses a file in its own folder and
    // the port is all that the two compete for.
    ServerProcess::Options options;
    options.listen = "127.0.0.1:" + std::to_string(first->Port());
    ServerProcess second(options);
    // Start returns false as soon as it reaps the exited child. The log check then confirms that
    // the port was the cause.
    EXPECT_FALSE(second.Start());
    EXPECT_NE(second.LogText().find("cannot listen"), std::string::npos) << second.LogText();
}

TEST_P(ServerTest, TheCountryLookupWantsItsKey) {
    auto server = Launch();
    auto client = server->Client();
    auto right = client->Get("/country/?key=" + server->Settings().countryKey);
    ASSERT_TRUE(right);
    EXPECT_EQ(right->status, 200);
    EXPECT_EQ(right->body, "PT");
    for (const std::string& path : {std::string("/country/?key=wrong"), std::string("/country/")}) {
        auto wrong = client->Get(path);
        ASSERT_TRUE(wrong);
        EXPECT_EQ(wrong->status, 403);
        EXPECT_NE(wrong->body.size(), 2u);  // the game takes any two-letter body as a country
    }
}

TEST_P(ServerTest, WithoutSecretsTheGuardedEndpointsAreOff) {
    ServerProcess::Options options;
    // The secret files are still written to the folder. Only the arguments that name them are left
    // out, so the server runs without knowing either secret.
    options.withToken = false;
    options.withCountryKey = false;
    auto server = Launch(options);
    auto client = server->Client();
    // The status is 403 and not the 401 that a wrong token gets elsewhere, since no token could
    // open these paths.
    EXPECT_EQ(client->Get("/studio/periods", httplib::Headers{{"Authorization", "Bearer anything"}})->status, 403);
    EXPECT_EQ(client->Put("/documents/General/generalData", "{}", "application/json")->status, 403);
    auto country = client->Get("/country/?key=");
    ASSERT_TRUE(country);
    EXPECT_EQ(country->status, 503);
    EXPECT_NE(country->body.size(), 2u);
    std::string log = server->LogText();
    EXPECT_NE(log.find("no --token-file"), std::string::npos);
    EXPECT_NE(log.find("no --country-key-file"), std::string::npos);
}

TEST_P(ServerTest, StudioSeesPeriodsAndBoardsAndMetricsCount) {
    auto server = Launch();
    // Type "18" is the monthly board, and December 2026 is its current period under the default
    // clock.
    Post(*server, json::array({Update("1", "ann", 4, "2026-12", "FR", "18"), Update("2", "bob", 9, "2026-12", "GB", "18")}));
    auto client = server->Client();
    auto periods = client->Get("/studio/periods", Studio(*server));
    ASSERT_TRUE(periods);
    EXPECT_EQ(json::parse(periods->body), json({{"16", "all"}, {"17", "2026-W53"}, {"18", "2026-12"}}));
    EXPECT_EQ(client->Get("/studio/periods")->status, 401);
    // The board is asked for by the word "month" here and by number elsewhere.
    auto board = client->Get("/studio/leaderboard?type=month&country=FR", Studio(*server));
    ASSERT_TRUE(board);
    json rows = json::parse(board->body)["rows"];
    ASSERT_EQ(rows.size(), 1u);
    // Bob leads the world with 9, but the filter leaves only France, where Ann's rank starts again
    // at 0.
    EXPECT_EQ(rows[0], json({{"rank", 0}, {"userId", "ann"}, {"amount", 4}, {"country", "FR"}, {"metadata", kMetadata}}));
    EXPECT_EQ(client->Get("/studio/leaderboard?type=19", Studio(*server))->status, 400);
    auto metrics = client->Get("/metrics");
    ASSERT_TRUE(metrics);
    // Both reports came in one HTTP request, so a count of 2 shows that this metric counts the
    // requests inside a batch.
    EXPECT_NE(metrics->body.find(
                  "brevanta_leaderboard_requests_total{request_type=\"updateLeaderboardQuiz\",outcome=\"ok\"} 2"),
              std::string::npos)
        << metrics->body;
    EXPECT_NE(metrics->body.find("brevanta_http_request_duration_seconds_bucket{route=\"batch\""), std::string::npos);
    // Only SQLite answers before it applies reports to the boards' table.
    EXPECT_EQ(metrics->body.find("\nbrevanta_reports_unfolded ") != std::string::npos,
              GetParam() == TestDatabase::Kind::Sqlite);
}

// Several instances on one database answer alike within a second.
TEST_P(ServerTest, AnotherInstanceShowsAReportWithinASecond) {
    if (GetParam() == TestDatabase::Kind::Sqlite) GTEST_SKIP() << "instances share PostgreSQL, not a SQLite file";
    auto first = Launch();
    auto second = Launch();
    Post(*first, json::array({Update("1", "ann", 7, "2026-W53")}));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    json seen;
    // Reads at least once and then about every 20 ms until the report shows up. The processes are
    // started with a poll interval of 100 ms, so a second leaves room for several polls.
    do {
        seen = Post(*second, json::array({World("2", "ann")}));
        if (!seen.empty() && seen[0]["data"]["userResult"] == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    // Post returns an empty array on failure, so the size is asserted before the element is read.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["data"]["userResult"], 0);
    EXPECT_EQ(seen[0]["data"]["result"][0]["amount"], 7);
}

// With the ranking in Redis there is no feed to wait for: a report answered by
// one instance is in the next read of any other, world and country alike.
TEST_P(ServerTest, InstancesOnRedisAnswerOneRankingAtOnce) {
    if (GetParam() == TestDatabase::Kind::Sqlite) GTEST_SKIP() << "instances share PostgreSQL, not a SQLite file";
    std::string url = test::RedisUrl();
    if (url.empty()) GTEST_SKIP() << "BREVANTA_REDIS_URL is not set; Redis run skipped";
    std::vector<std::unique_ptr<ServerProcess>> instances;
    // All three share the PostgreSQL database and the Redis address, and each has its own port.
    for (int i = 0; i < 3; ++i) instances.push_back(Launch(Arguments({"--rank", url})));
    for (int i = 0; i < 9; ++i) {
        // The reports go round the instances, and each amount is one higher than the last, so the
        // newest player always leads.
        Post(*instances[static_cast<std::size_t>(i) % 3],
             json::array({Update(std::to_string(i), "p" + std::to_string(i), 10 + i, "2026-W53", i % 2 ? "GB" : "FR")}));
        for (const auto& instance : instances) {
            // There is no waiting or retry here: all instances, including the two that did not
            // take the report, must show it on the first read.
            json read = Post(*instance, json::array({World("w", "p0"), Local("l", "p" + std::to_string(i), "GB")}));
            ASSERT_EQ(read.size(), 2u);
            auto byId = ById(read);
            ASSERT_EQ(byId["w"]["data"]["result"].size(), static_cast<std::size_t>(i + 1));
            EXPECT_EQ(byId["w"]["data"]["result"][0]["userId"], "p" + std::to_string(i));
            // Each new leader pushes p0 down by one. After i = 3 the world order is p3, p2, p1,
            // p0, so p0 is at position 3.
            EXPECT_EQ(byId["w"]["data"]["userResult"], i);
            // Odd players report from GB and lead there at once, as p3 with 13 does over p1 with
            // 11. Even players are in France and have no row in GB.
            EXPECT_EQ(byId["l"]["data"]["userResult"], i % 2 ? 0 : -1);
        }
    }
}

// Runs each test once per database kind, with DatabaseName supplying the suffix that tells the two
// runs apart in the test's name.
INSTANTIATE_TEST_SUITE_P(Databases, ServerTest,
                         ::testing::Values(TestDatabase::Kind::Sqlite, TestDatabase::Kind::Postgres),
                         test::DatabaseName);

}  // namespace
}  // namespace server
