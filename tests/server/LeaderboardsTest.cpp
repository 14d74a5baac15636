#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <future>
#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "server/Leaderboards.h"
#include "server/Log.h"
#include "server/Periods.h"
#include "server/RowsJson.h"
#include "tests/server/TestDatabase.h"

namespace server {
namespace {

using protocol::LeaderboardType;
using test::TestDatabase;

constexpr std::int64_t kNow = 1798416000;  // 2026-W53

// A report of one of 40 players: small amounts, so many ties and moves in and out of the first rows.
ScoreReport RandomReport(std::mt19937& random, const std::string& period) {
    const char* countries[] = {"FR", "GB", "DE"};
    ScoreReport report;
    report.type = LeaderboardType::Week;
    report.period = period;
    report.userId = "p" + std::to_string(random() % 40);
    report.amount = static_cast<std::int64_t>(random() % 30);
    report.country = countries[random() % 3];
    report.metadata = R"({"user_name":"n)" + std::to_string(random() % 4) + R"("})";
    return report;
}

// A report of this week's board from FR.
ScoreReport WeekReport(const std::string& user, std::int64_t amount) {
    ScoreReport report;
    report.type = LeaderboardType::Week;
    report.period = Periods::CurrentId(LeaderboardType::Week, kNow);
    report.userId = user;
    report.amount = amount;
    report.country = "FR";
    report.metadata = "{}";
    return report;
}

// The prepared answer of a list is kept until a change reaches its rows: after
// any mix of changes, one or several between reads, read as deep as before or
// deeper, it must equal the answer written afresh from the ranking.
TEST(Leaderboards, PreparedTopRowsFollowEveryChangeThatReachesThem) {
    TestDatabase database(TestDatabase::Kind::Sqlite);
    auto storage = database.Open();
    ASSERT_NE(storage, nullptr);
    Leaderboards boards(*storage, RaiseLimit{1000000}, 0);
    ASSERT_TRUE(boards.Start(kNow));
    const std::string week = Periods::CurrentId(LeaderboardType::Week, kNow);
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        for (std::uint32_t change = 0, changes = 1 + random() % 3; change < changes; ++change) {
            ASSERT_TRUE(boards.Report({RandomReport(random, week)}, kNow));
        }
        for (const char* list : {"", "FR", "GB", "DE"}) {
            // Deeper reads start only halfway, so answers prepared shallower come first;
            // each list is read as deep as it happens, not as the others are.
            const std::size_t depth = round < 200 ? 3 : 3 + random() % 3;
            std::string user = "p" + std::to_string(random() % 40);
            auto prepared = boards.ReadTop(LeaderboardType::Week, week, list, depth, user, kNow);
            auto fresh = boards.Read(LeaderboardType::Week, week, list, depth, user, kNow);
            ASSERT_TRUE(prepared && fresh);
            std::vector<RankedRow> rows;
            for (const ScoreRow& row : fresh->rows) rows.push_back({row.userId, row.amount, row.country, row.metadata});
            ASSERT_EQ(*prepared->rowsJson, RowsJson(rows)) << "round " << round << " list '" << list << "'";
            ASSERT_EQ(prepared->userRank, fresh->userRank) << "round " << round;
        }
    }
}

// A board of several load batches, the last one partly filled: every row arrives.
TEST(Leaderboards, ALoadOfManyBatchesRanksEveryRow) {
    TestDatabase database(TestDatabase::Kind::Sqlite);
    auto storage = database.Open();
    ASSERT_NE(storage, nullptr);
    const std::string week = Periods::CurrentId(LeaderboardType::Week, kNow);
    std::vector<ScoreRow> rows;
    for (int i = 0; i < 10001; ++i) {
        ScoreRow row;
        row.userId = "s" + std::to_string(i);
        row.amount = (i * 7919) % 5000;
        row.country = i % 2 ? "FR" : "GB";
        row.metadata = "{}";
        row.reachedSeq = row.changeSeq = i + 1;
        rows.push_back(row);
    }
    ASSERT_TRUE(storage->InsertRows(LeaderboardType::Week, week, rows));
    Leaderboards boards(*storage, RaiseLimit{60}, 0);
    ASSERT_TRUE(boards.Start(kNow));
    std::sort(rows.begin(), rows.end(), [](const ScoreRow& a, const ScoreRow& b) {
        return a.amount != b.amount ? a.amount > b.amount : a.reachedSeq < b.reachedSeq;
    });
    for (std::size_t i = 0; i < rows.size(); i += 97) {
        auto ranked = boards.Read(LeaderboardType::Week, week, "", 3, rows[i].userId, kNow);
        ASSERT_TRUE(ranked);
        EXPECT_EQ(ranked->userRank, static_cast<std::int64_t>(i)) << rows[i].userId;
    }
    auto last = boards.Read(LeaderboardType::Week, week, "", 3, rows.back().userId, kNow);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->userRank, 10000);
    EXPECT_EQ(last->rows[0].userId, rows[0].userId);
}

// Two instances on one SQLite file: this one with its ranking, the feed polled by hand.
class TwoInstances : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mine && theirs);
        leaderboards = std::make_unique<Leaderboards>(*mine, RaiseLimit{60}, 0);
        ASSERT_TRUE(leaderboards->Start(kNow));
    }

    TestDatabase database{TestDatabase::Kind::Sqlite};
    std::unique_ptr<Storage> mine = database.Open();
    std::unique_ptr<Storage> theirs = database.Open();
    std::unique_ptr<Leaderboards> leaderboards;
};

// While this ranking is behind the other instance's folded rows, reports are
// judged by `scores`; once the feed brings them, by the ranking, with the same result.
TEST_F(TwoInstances, ARankingBehindAnotherInstancesFoldedRowIsNotWhatAReportIsJudgedBy) {
    Leaderboards& boards = *leaderboards;
    ASSERT_TRUE(boards.Report({WeekReport("a", 30)}, kNow + 60));
    auto raised = theirs->ApplyReports({WeekReport("a", 110)}, RaiseLimit{60}, kNow + 60);
    ASSERT_TRUE(raised && (*raised)[0].stored);
    const std::int64_t reached = (*raised)[0].row.changeSeq;
    for (bool polled : {false, true}) {
        if (polled) {
            ASSERT_TRUE(boards.PollOnce());
        }
        ASSERT_TRUE(theirs->Flagged(1));  // folds
        // Another player's report, answered: this instance's own are all in its ranking.
        ASSERT_TRUE(boards.Report({WeekReport("b", 1)}, kNow + 60));
        // The same amount keeps the change that reached it: the ranking without
        // the feed still says 30, and would number it anew.
        auto same = boards.Report({WeekReport("a", 110)}, kNow + 60);
        ASSERT_TRUE(same && (*same)[0].stored) << polled;
        EXPECT_EQ((*same)[0].row.reachedSeq, reached) << polled;
    }
}

// Ten players of one week's board, all in FR: p0 first with 100 down to p9 with 91.
class PreparedAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        storage = database.Open();
        ASSERT_NE(storage, nullptr);
        boards.emplace(*storage, RaiseLimit{1000000}, 0);
        ASSERT_TRUE(boards->Start(kNow));
        for (int i = 0; i < 10; ++i) Report("p" + std::to_string(i), 100 - i);
    }
    void Report(const std::string& user, std::int64_t amount) {
        ScoreReport report{LeaderboardType::Week, week, user, amount, 0, "FR", "{}"};
        ASSERT_TRUE(boards->Report({report}, kNow));
    }
    std::optional<RankedTop> Prepared(const std::string& list, std::size_t depth, const std::string& user = "") {
        return boards->ReadTop(LeaderboardType::Week, week, list, depth, user, kNow);
    }

    TestDatabase database{TestDatabase::Kind::Sqlite};
    std::unique_ptr<Storage> storage;
    std::optional<Leaderboards> boards;
    const std::string week = Periods::CurrentId(LeaderboardType::Week, kNow);
};

TEST_F(PreparedAnswers, AChangeBelowThePreparedRowsKeepsTheAnswerShared) {
    auto first = Prepared("", 3, "p9");
    ASSERT_TRUE(first);
    Report("p9", 50);  // still tenth
    auto second = Prepared("", 3, "p9");
    ASSERT_TRUE(second);
    EXPECT_EQ(first->rowsJson.get(), second->rowsJson.get());
    Report("p9", 1000);  // now first
    auto third = Prepared("", 3, "p9");
    ASSERT_TRUE(third);
    EXPECT_NE(third->rowsJson.get(), first->rowsJson.get());
    EXPECT_EQ(third->userRank, 0);
}

// A list's cutoff row was taken at a shallower depth than an answer prepared
// later for it, once another list raised the depth: changes between the two still count.
TEST_F(PreparedAnswers, AnAnswerDeeperThanItsListsCutoffSeesTheChangesBetween) {
    ASSERT_TRUE(Prepared("FR", 3));
    ASSERT_TRUE(Prepared("", 5));
    ASSERT_TRUE(Prepared("FR", 4));
    Report("p9", 98);  // fourth: level with the third row but later, inside the four
    auto prepared = Prepared("FR", 4);
    auto fresh = boards->Read(LeaderboardType::Week, week, "FR", 4, "", kNow);
    ASSERT_TRUE(prepared && fresh);
    std::vector<RankedRow> rows;
    for (const ScoreRow& row : fresh->rows) rows.push_back({row.userId, row.amount, row.country, row.metadata});
    EXPECT_EQ(*prepared->rowsJson, RowsJson(rows));
}

// A database whose boards are empty and whose change feed always fails.
class FeedlessStorage : public Storage {
public:
    std::optional<std::vector<ReportResult>> ApplyReports(const std::vector<ScoreReport>&, const RaiseLimit&,
                                                          std::int64_t) override {
        return std::nullopt;
    }
    bool ScanBoard(LeaderboardType, const std::string&, const std::function<void(const ScoreRow&)>&) override {
        return true;
    }
    std::optional<std::int64_t> ChangeCursor() override { return 0; }
    std::optional<ChangeFeed> ChangesSince(std::int64_t) override { return std::nullopt; }
    bool InsertRows(LeaderboardType, const std::string&, const std::vector<ScoreRow>&) override { return false; }
    std::optional<std::vector<FlaggedReport>> Flagged(std::size_t) override { return std::nullopt; }
    std::optional<std::optional<std::string>> GetDocument(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool PutDocument(const std::string&, const std::string&, const std::string&, std::int64_t) override {
        return false;
    }
    std::optional<std::vector<StoredDocument>> ListDocuments(const std::string&) override { return std::nullopt; }
    bool AddMessage(const std::string&, const std::string&, std::int64_t) override { return false; }
    std::optional<std::vector<StoredDocument>> ListMessages() override { return std::nullopt; }
    std::optional<std::optional<std::string>> GetMessage(const std::string&) override { return std::nullopt; }
    bool RegisterPushToken(const std::string&, std::int64_t) override { return false; }
    std::optional<std::int64_t> QueuePush(const std::optional<std::string>&, const std::string&, std::int64_t,
                                          std::int64_t) override {
        return std::nullopt;
    }
    std::optional<std::vector<PushMessage>> PendingPushes(const std::string&, std::size_t) override {
        return std::nullopt;
    }
    bool RemovePushes(const std::string&, const std::vector<std::int64_t>&) override { return false; }
};

// The feed polls a few times a second: a database away for minutes must not write a line each time.
TEST(Leaderboards, AFailingChangeFeedWritesAFewLinesAndACount) {
    FeedlessStorage storage;
    Leaderboards boards(storage, RaiseLimit{60}, 0);
    ASSERT_TRUE(boards.Start(kNow));
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    for (int i = 0; i < 40; ++i) EXPECT_FALSE(boards.PollOnce());
    Log::FlushSuppressed();
    Log::SetSink(previous);
    auto failures = std::count(lines.begin(), lines.end(), "leaderboards: change feed failed; retrying");
    EXPECT_EQ(failures, static_cast<std::ptrdiff_t>(Log::kThrottledPerMinute));
    const std::string summary = "suppressed 30 more \"change_feed\" warnings in the last minute";
    EXPECT_NE(std::find(lines.begin(), lines.end(), summary), lines.end());
}

// A report answered late, its row folded meanwhile, is not in the ranking yet:
// a later report of the same player is judged by `scores` until it is.
TEST_F(TwoInstances, AReportNotYetAnsweredIsNotMissedByTheNextOnesJudge) {
    Leaderboards& boards = *leaderboards;
    auto cursor = theirs->ChangeCursor();
    ASSERT_TRUE(cursor);
    auto first = boards.Report({WeekReport("b", 30)}, kNow + 60);
    ASSERT_TRUE(first && (*first)[0].stored);
    // The answers stop at the first of these until `release`, so b's 60 is stored but not shown.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<std::optional<std::vector<ReportResult>>> raised, again;
    boards.Report({WeekReport("a", 1)}, kNow + 60, [released](auto) { released.wait(); });
    boards.Report({WeekReport("b", 60)}, kNow + 60, [&raised](auto results) { raised.set_value(std::move(results)); });
    // The other instance sees what this one stored before it is answered.
    auto storedAfter = [&](std::int64_t after) -> std::int64_t {
        for (int i = 0; i < 500; ++i) {
            auto feed = theirs->ChangesSince(*cursor);
            if (!feed) return 0;
            for (const BoardRow& change : feed->rows) {
                if (change.row.userId == "b" && change.row.changeSeq > after) return change.row.changeSeq;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    };
    // Nothing returns early while the answers wait: they hold references to this frame.
    const std::int64_t raisedSeq = storedAfter((*first)[0].row.changeSeq);
    EXPECT_NE(raisedSeq, 0) << "b's 60 was not stored";
    EXPECT_TRUE(theirs->Flagged(1));  // folds
    // The feed brings every other change: only b's 60 is missing from the ranking.
    EXPECT_TRUE(boards.PollOnce());
    // Another player's group first, so that the next one prunes what was folded.
    boards.Report({WeekReport("c", 1)}, kNow + 60, [](auto) {});
    boards.Report({WeekReport("b", 60)}, kNow + 60, [&again](auto results) { again.set_value(std::move(results)); });
    // Judged while b's 60 is still not shown.
    EXPECT_NE(storedAfter(raisedSeq), 0) << "b's second 60 was not stored";
    release.set_value();
    auto raisedResults = raised.get_future().get();
    auto second = again.get_future().get();
    ASSERT_TRUE(raisedResults && second);
    ASSERT_TRUE((*second)[0].stored);
    EXPECT_EQ((*second)[0].row.reachedSeq, raisedSeq);
}

// Two instances on one file, each with its ranking, reporting in turn with folds
// and feed polls between at random: every report is judged as one database
// applying them in the same order would judge it, whether the row it replaces
// came from the report log, `scores` or a ranking.
TEST(Leaderboards, TwoInstancesJudgeEveryReportAsOneDatabaseInTheirOrderWould) {
    TestDatabase database(TestDatabase::Kind::Sqlite);
    std::unique_ptr<Storage> storages[] = {database.Open(), database.Open()};
    ASSERT_TRUE(storages[0] && storages[1]);
    const RaiseLimit limit{60};
    std::unique_ptr<Leaderboards> boards[2];
    for (int i = 0; i < 2; ++i) {
        boards[i] = std::make_unique<Leaderboards>(*storages[i], limit, 0);
        ASSERT_TRUE(boards[i]->Start(kNow));
    }
    std::map<std::string, ScoreRow> truth;
    std::mt19937 random(7);
    std::int64_t now = kNow;
    for (int step = 0; step < 600; ++step) {
        int instance = static_cast<int>(random() % 2);
        int roll = static_cast<int>(random() % 10);
        if (roll == 0) {
            ASSERT_TRUE(storages[instance]->Flagged(1));  // folds
            continue;
        }
        if (roll == 1) {
            ASSERT_TRUE(boards[instance]->PollOnce());
            continue;
        }
        now += static_cast<std::int64_t>(random() % 40);
        ScoreReport report = WeekReport("p" + std::to_string(random() % 6), 0);
        auto held = truth.find(report.userId);
        std::int64_t base = held == truth.end() ? 0 : held->second.amount;
        report.amount = std::max<std::int64_t>(0, base + static_cast<std::int64_t>(random() % 100) - 20);
        std::optional<ScoreRow> previous;
        if (held != truth.end()) previous = held->second;
        RaiseDecision expected = JudgeReport(limit, previous, report, now);
        auto results = boards[instance]->Report({report}, now);
        ASSERT_TRUE(results) << step;
        const ReportResult& result = (*results)[0];
        ASSERT_EQ(result.stored, expected.store) << "step " << step << " " << report.userId << " " << report.amount;
        if (!result.stored) continue;
        ScoreRow row = result.row;
        EXPECT_EQ(row.allowance, expected.allowance) << step;
        std::int64_t reached = previous && previous->amount == report.amount ? previous->reachedSeq : row.changeSeq;
        EXPECT_EQ(row.reachedSeq, reached) << step;
        truth[report.userId] = row;
    }
}

// Empty boards and a change feed of rows handed in, each read returning those past its cursor.
class ScriptedFeed final : public FeedlessStorage {
public:
    std::int64_t top = 0;  // what ChangeCursor says
    std::vector<BoardRow> rows;
    std::vector<std::int64_t> readFrom;

    std::optional<std::int64_t> ChangeCursor() override { return top; }
    std::optional<ChangeFeed> ChangesSince(std::int64_t cursor) override {
        readFrom.push_back(cursor);
        ChangeFeed feed{{}, std::max(cursor, top)};
        for (const BoardRow& row : rows) {
            if (row.row.changeSeq > cursor) feed.rows.push_back(row);
        }
        return feed;
    }
};

// A board loaded behind the feed, whose read began before a poll moved the feed
// on, gets the changes in between at the next poll, not only those after it.
TEST(Leaderboards, ABoardLoadedBehindTheFeedGetsWhatTheFeedReadMeanwhile) {
    ScriptedFeed storage;
    Leaderboards boards(storage, RaiseLimit{60}, 0);
    ASSERT_TRUE(boards.Start(kNow));
    const std::int64_t nextWeek = kNow + 7 * 24 * 3600;
    const std::string period = Periods::CurrentId(LeaderboardType::Week, nextWeek);
    // Another instance's report of next week, numbered 15, which the feed read at 20.
    BoardRow change{LeaderboardType::Week, period, {}};
    change.row.userId = "x";
    change.row.amount = 7;
    change.row.country = "FR";
    change.row.reachedSeq = change.row.changeSeq = 15;
    storage.rows.push_back(change);
    storage.top = 20;
    ASSERT_TRUE(boards.PollOnce());
    // Next week's board loads as of 10: its read began before that poll.
    storage.top = 10;
    auto before = boards.Read(LeaderboardType::Week, period, "", 10, "x", nextWeek);
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->rows.empty());
    storage.top = 30;
    ASSERT_TRUE(boards.PollOnce());
    EXPECT_EQ(storage.readFrom.back(), 10);
    auto after = boards.Read(LeaderboardType::Week, period, "", 10, "x", nextWeek);
    ASSERT_TRUE(after);
    ASSERT_EQ(after->rows.size(), 1u);
    EXPECT_EQ(after->rows[0].userId, "x");
    EXPECT_EQ(after->userRank, 0);
}

// The reference: the latest rows from the database, sorted the slow way.
std::vector<ScoreRow> Sorted(Storage& storage, const std::string& period, const std::string& country) {
    std::vector<ScoreRow> rows;
    auto board = storage.LoadBoard(LeaderboardType::Week, period);
    EXPECT_TRUE(board);
    for (ScoreRow& row : board.value_or(std::vector<ScoreRow>{})) {
        if (country.empty() || row.country == country) rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(), [](const ScoreRow& a, const ScoreRow& b) {
        return a.amount != b.amount ? a.amount > b.amount : a.reachedSeq < b.reachedSeq;
    });
    return rows;
}

void ExpectRanking(Leaderboards& boards, Storage& storage, const std::string& period, const std::string& user,
                   const std::string& why) {
    for (const char* list : {"", "FR", "GB"}) {
        std::vector<ScoreRow> expected = Sorted(storage, period, list);
        auto ranked = boards.Read(LeaderboardType::Week, period, list, 10, user, kNow);
        ASSERT_TRUE(ranked) << why;
        ASSERT_EQ(ranked->rows.size(), std::min<std::size_t>(10, expected.size())) << why;
        for (std::size_t i = 0; i < ranked->rows.size(); ++i) {
            EXPECT_EQ(ranked->rows[i].userId, expected[i].userId) << why << " list '" << list << "' #" << i;
            EXPECT_EQ(ranked->rows[i].amount, expected[i].amount) << why;
            EXPECT_EQ(ranked->rows[i].metadata, expected[i].metadata) << why;
        }
        std::int64_t rank = -1;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (expected[i].userId == user) rank = static_cast<std::int64_t>(i);
        }
        EXPECT_EQ(ranked->userRank, rank) << why << " list '" << list << "'";
    }
}

// Two instances on one database and one Redis: whichever takes a report, both
// answer the same ranking, and it is the database's.
TEST(LeaderboardsInRedis, InstancesShareOneRankingThatMatchesTheDatabase) {
    std::string url = test::RedisUrl();
    if (url.empty()) GTEST_SKIP() << "BREVANTA_REDIS_URL is not set; Redis tests skipped";
    TestDatabase database(TestDatabase::Kind::Sqlite);
    auto storageA = database.Open();
    auto storageB = database.Open();
    ASSERT_TRUE(storageA && storageB);
    Leaderboards a(*storageA, RaiseLimit{1000000}, 0, url);
    Leaderboards b(*storageB, RaiseLimit{1000000}, 0, url);
    ASSERT_TRUE(a.Start(kNow));
    ASSERT_TRUE(b.Start(kNow));
    const std::string week = Periods::CurrentId(LeaderboardType::Week, kNow);
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        ASSERT_TRUE((round % 2 ? a : b).Report({RandomReport(random, week)}, kNow));
        if (round % 30 != 29) continue;
        std::string user = "p" + std::to_string(random() % 40);
        ExpectRanking(a, *storageA, week, user, "instance a, round " + std::to_string(round));
        ExpectRanking(b, *storageA, week, user, "instance b, round " + std::to_string(round));
    }
}

TEST(LeaderboardsInRedis, ABoardRedisLostIsRebuiltFromTheDatabase) {
    std::string url = test::RedisUrl();
    if (url.empty()) GTEST_SKIP() << "BREVANTA_REDIS_URL is not set; Redis tests skipped";
    TestDatabase database(TestDatabase::Kind::Sqlite);
    auto storage = database.Open();
    ASSERT_NE(storage, nullptr);
    const std::string week = Periods::CurrentId(LeaderboardType::Week, kNow);
    std::mt19937 random(5);
    {
        Leaderboards memory(*storage, RaiseLimit{1000000}, 0);  // writes the database only
        ASSERT_TRUE(memory.Start(kNow));
        for (int i = 0; i < 100; ++i) ASSERT_TRUE(memory.Report({RandomReport(random, week)}, kNow));
    }
    // Redis has never seen these rows: the start builds them in.
    Leaderboards boards(*storage, RaiseLimit{1000000}, 0, url);
    ASSERT_TRUE(boards.Start(kNow));
    ExpectRanking(boards, *storage, week, "p1", "after the start");

    // Redis loses the board while the instance runs (a restart without its files).
    std::string space = url.substr(url.rfind('/') + 1);
    std::string host = url.substr(8, url.rfind(':') - 8);
    int port = std::stoi(url.substr(url.rfind(':') + 1));
    redisContext* redis = redisConnect(host.c_str(), port);
    ASSERT_TRUE(redis != nullptr && redis->err == 0);
    std::string prefix = "brevanta:" + space + ":17:" + week + ":";
    for (std::string key : {prefix + "loaded", prefix + "w", prefix + "c:FR", prefix + "r"}) {
        freeReplyObject(redisCommand(redis, "DEL %b", key.data(), key.size()));
    }
    redisFree(redis);
    ASSERT_TRUE(boards.Report({RandomReport(random, week)}, kNow));
    ExpectRanking(boards, *storage, week, "p2", "after Redis lost the board");
}

// A redis-server of this test's own, on a free loopback port, that it can stop
// and start again (empty: it keeps nothing on disk).
class OwnRedis {
public:
    OwnRedis() {
        int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        ::close(probe);
    }
    ~OwnRedis() { Stop(); }
    OwnRedis(const OwnRedis&) = delete;
    OwnRedis& operator=(const OwnRedis&) = delete;

    bool Start() {
        std::string portText = std::to_string(port);
        pid = ::fork();
        if (pid == 0) {
            ::execlp("redis-server", "redis-server", "--bind", "127.0.0.1", "--port", portText.c_str(), "--save", "",
                     "--appendonly", "no", "--loglevel", "warning", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int attempt = 0; attempt < 200; ++attempt) {
            redisContext* redis = redisConnect("127.0.0.1", port);
            bool up = redis != nullptr && redis->err == 0;
            if (redis) redisFree(redis);
            if (up) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void Stop() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port); }

private:
    int port = 0;
    pid_t pid = -1;
};

// Redis goes away and comes back empty: reports are still stored and answered
// (the database is the record), reads fail plainly meanwhile, and once Redis is
// back the board is rebuilt with every answered report in it.
TEST(LeaderboardsInRedis, AnOutageOfRedisLosesNoAnsweredReport) {
    if (test::RedisUrl().empty()) GTEST_SKIP() << "BREVANTA_REDIS_URL is not set; Redis tests skipped";
    OwnRedis redis;
    ASSERT_TRUE(redis.Start());
    TestDatabase database(TestDatabase::Kind::Sqlite);
    auto storage = database.Open();
    ASSERT_NE(storage, nullptr);
    Leaderboards boards(*storage, RaiseLimit{1000000}, 0, redis.Url());
    ASSERT_TRUE(boards.Start(kNow));
    const std::string week = Periods::CurrentId(LeaderboardType::Week, kNow);
    std::mt19937 random(9);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(boards.Report({RandomReport(random, week)}, kNow));

    redis.Stop();
    for (int i = 0; i < 20; ++i) {
        auto stored = boards.Report({RandomReport(random, week)}, kNow);
        ASSERT_TRUE(stored) << "a report the database took must be answered";
        EXPECT_TRUE((*stored)[0].stored);
    }
    EXPECT_FALSE(boards.Read(LeaderboardType::Week, week, "", 10, "p1", kNow));

    ASSERT_TRUE(redis.Start());
    ExpectRanking(boards, *storage, week, "p3", "after Redis came back empty");
}

}  // namespace
}  // namespace server
