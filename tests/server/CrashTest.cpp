/*
 * Kills a running server under load, restarts it and checks that no report it had acknowledged is
 * lost. Four player threads post batches and note each accepted amount in a shared map under a
 * mutex. The main thread kills the server, stops and joins the players, then starts the same
 * server object again and compares its board with the map. Each test runs for SQLite and
 * PostgreSQL, once with no extra arguments and once with the ranking in Redis.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/server/ServerProcess.h"
#include "tests/server/TestDatabase.h"

namespace server {
namespace {

using nlohmann::json;
using test::ServerProcess;
using test::TestDatabase;

class CrashTest : public ::testing::TestWithParam<TestDatabase::Kind> {};

// Players report while the server is killed outright; every report it answered
// before dying is there after the restart.
void ExpectAnsweredReportsSurviveAKill(TestDatabase::Kind kind, std::vector<std::string> arguments) {
    TestDatabase database(kind);
    // The skip returns from this helper only. That is enough because the tests do nothing after
    // calling it.
    if (!database.Available()) GTEST_SKIP() << "BREVANTA_PG_URL is not set; PostgreSQL run skipped";
    ServerProcess::Options options;
    options.databaseUrl = database.Url();
    options.extraArguments = std::move(arguments);
    ServerProcess server(options);
    server.SetTime(1798416000);
    ASSERT_TRUE(server.Start()) << server.LogText();

    std::mutex mutex;
    std::map<std::string, int> answered;  // player → last amount answered as stored
    std::atomic<bool> stop{false};
    std::vector<std::thread> players;
    for (int t = 0; t < 4; ++t) {
        players.emplace_back([&, t] {
            auto client = server.Client();
            // Bounds the wait on a server that has died, so the join below is not held up for
            // long.
            client->set_read_timeout(2);
            for (int n = 1; n <= 5000 && !stop; ++n) {
                json requests = json::array();
                for (int p = 0; p < 3; ++p) {
                    // The thread number in the name keeps players apart, so no two threads raise
                    // the same one. Each batch moves on by one: crash0_3 reports 1, 2 and 3 in the
                    // first three batches, then 41. Amounts for a player thus only rise, and the
                    // last one noted is the highest.
                    std::string user = "crash" + std::to_string(t) + "_" + std::to_string((n + p) % 40);
                    requests.push_back({{"requestType", "updateLeaderboardQuiz"}, {"type", "16"}, {"userId", user},
                                        {"amount", std::to_string(n)}, {"seconderyAmount", "0"}, {"country", "FR"},
                                        {"metadata", "{}"}, {"leaderboardId", "all"}, {"id", user}});
                }
                auto reply = client->Post("/", json{{"requests", requests}}.dump(), "application/json");
                if (!reply || reply->status != 200) continue;  // killed mid-flight: not answered
                json answer = json::parse(reply->body, nullptr, false);
                if (!answer.is_array()) continue;
                std::lock_guard lock(mutex);
                for (const json& element : answer) {
                    if (!element.contains("errorId")) answered[element["id"].get<std::string>()] = n;
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // The kill comes before the stop flag, so that reports are still under way when the server
    // dies.
    server.Kill();
    stop = true;
    // After the joins the map can be read without the lock. They must also come before the next
    // ASSERT, since returning with joinable threads would end the process.
    for (std::thread& player : players) player.join();
    ASSERT_FALSE(answered.empty());

    ASSERT_TRUE(server.Start()) << server.LogText();
    // The threads use at most 4 × 40 = 160 players, so a limit of 1000 rows cannot cut one off.
    auto board = server.Client()->Get("/studio/leaderboard?type=16&limit=1000",
                                      httplib::Headers{{"Authorization", "Bearer " + server.Settings().token}});
    ASSERT_TRUE(board);
    ASSERT_EQ(board->status, 200);
    std::map<std::string, int> stored;
    json rows = json::parse(board->body)["rows"];
    for (const json& row : rows) stored[row["userId"].get<std::string>()] = row["amount"].get<int>();
    for (const auto& [user, amount] : answered) {
        ASSERT_TRUE(stored.count(user)) << user << " was answered but is gone";
        // A report sent after the last answer may have committed without its answer arriving.
        EXPECT_GE(stored[user], amount) << user;
    }
}

TEST_P(CrashTest, EveryAnsweredReportSurvivesAKill) { ExpectAnsweredReportsSurviveAKill(GetParam(), {}); }

// The same with the ranking in Redis: the restarted server reads it from there.
TEST_P(CrashTest, EveryAnsweredReportSurvivesAKillWithTheRankingInRedis) {
    std::string url = test::RedisUrl();
    if (url.empty()) GTEST_SKIP() << "BREVANTA_REDIS_URL is not set; Redis run skipped";
    ExpectAnsweredReportsSurviveAKill(GetParam(), {"--rank", url});
}

INSTANTIATE_TEST_SUITE_P(Databases, CrashTest,
                         ::testing::Values(TestDatabase::Kind::Sqlite, TestDatabase::Kind::Postgres),
                         test::DatabaseName);

}  // namespace
}  // namespace server
