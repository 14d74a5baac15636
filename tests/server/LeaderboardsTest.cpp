#include <gtest/gtest.h>

#include <random>

#include "server/Leaderboards.h"
#include "server/Periods.h"
#include "server/RowsJson.h"
#include "tests/server/TestDatabase.h"

namespace server {
namespace {

using protocol::LeaderboardType;
using test::TestDatabase;

constexpr std::int64_t kNow = 1798416000;  // 2026-W53

// The prepared answer of a list is kept until a change reaches its rows: after
// any mix of changes it must equal the answer written afresh from the ranking.
TEST(Leaderboards, PreparedTopRowsFollowEveryChangeThatReachesThem) {
    TestDatabase database(TestDatabase::Kind::Sqlite);
    auto storage = database.Open();
    ASSERT_NE(storage, nullptr);
    Leaderboards boards(*storage, RaiseLimit{1000000}, 0);
    ASSERT_TRUE(boards.Start(kNow));
    const std::string week = Periods::CurrentId(LeaderboardType::Week, kNow);
    const char* countries[] = {"FR", "GB", "DE"};
    std::mt19937 random(7);
    constexpr std::size_t kDepth = 5;
    for (int round = 0; round < 400; ++round) {
        ScoreReport report;
        report.type = LeaderboardType::Week;
        report.period = week;
        report.userId = "p" + std::to_string(random() % 40);
        // Small amounts: many ties and moves in and out of the first rows.
        report.amount = static_cast<std::int64_t>(random() % 30);
        report.country = countries[random() % 3];
        report.metadata = R"({"user_name":"n)" + std::to_string(random() % 4) + R"("})";
        ASSERT_TRUE(boards.Report({report}, kNow));
        for (const char* list : {"", "FR", "GB", "DE"}) {
            std::string user = "p" + std::to_string(random() % 40);
            auto prepared = boards.ReadTop(LeaderboardType::Week, week, list, kDepth, user, kNow);
            auto fresh = boards.Read(LeaderboardType::Week, week, list, kDepth, user, kNow);
            ASSERT_TRUE(prepared && fresh);
            std::vector<RankedRow> rows;
            for (const ScoreRow& row : fresh->rows) rows.push_back({row.userId, row.amount, row.country, row.metadata});
            ASSERT_EQ(*prepared->rowsJson, RowsJson(rows)) << "round " << round << " list '" << list << "'";
            ASSERT_EQ(prepared->userRank, fresh->userRank) << "round " << round;
        }
    }
}

TEST(Leaderboards, AChangeBelowThePreparedRowsKeepsTheAnswerShared) {
    TestDatabase database(TestDatabase::Kind::Sqlite);
    auto storage = database.Open();
    ASSERT_NE(storage, nullptr);
    Leaderboards boards(*storage, RaiseLimit{1000000}, 0);
    ASSERT_TRUE(boards.Start(kNow));
    const std::string week = Periods::CurrentId(LeaderboardType::Week, kNow);
    auto report = [&](const std::string& user, std::int64_t amount) {
        ScoreReport r{LeaderboardType::Week, week, user, amount, 0, "FR", "{}"};
        ASSERT_TRUE(boards.Report({r}, kNow));
    };
    for (int i = 0; i < 10; ++i) report("p" + std::to_string(i), 100 - i);
    auto first = boards.ReadTop(LeaderboardType::Week, week, "", 3, "p9", kNow);
    ASSERT_TRUE(first);
    report("p9", 50);  // still tenth
    auto second = boards.ReadTop(LeaderboardType::Week, week, "", 3, "p9", kNow);
    ASSERT_TRUE(second);
    EXPECT_EQ(first->rowsJson.get(), second->rowsJson.get());
    report("p9", 1000);  // now first
    auto third = boards.ReadTop(LeaderboardType::Week, week, "", 3, "p9", kNow);
    ASSERT_TRUE(third);
    EXPECT_NE(third->rowsJson.get(), first->rowsJson.get());
    EXPECT_EQ(third->userRank, 0);
}

}  // namespace
}  // namespace server
