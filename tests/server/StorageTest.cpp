/*
 * Exercises Storage, and Leaderboards on top of it, against real SQLite and PostgreSQL databases,
 * running each test body once per database. The fixture makes a fresh database and opens one
 * Storage on it; tests that need a second instance or a restart open the same database again.
 * Reports take their period from kNow, while the time handed to ApplyReports says when they
 * arrive, so tests move that time to gain or withhold raise allowance. Checks look both at the
 * returned results and at the state read back through boards, the flagged list, the change feed
 * and the push queue.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "server/BatchHandler.h"
#include "server/Leaderboards.h"
#include "server/Periods.h"
#include "tests/server/TestDatabase.h"

namespace server {
namespace {

using protocol::LeaderboardType;
using test::TestDatabase;

// Exactly midnight UTC, so the week is zero seconds old at kNow and an offset is also the week's
// age: kNow + 60 is one minute in. The month is still December, which matches the literal periods
// used further down.
constexpr std::int64_t kNow = 1798416000;  // 2026-12-28, Monday of 2026-W53

// The period comes from kNow, whatever time the test later passes to ApplyReports. A report
// applied at kNow + 510 therefore still lands on the week board the tests load. Reports for
// another board have to name the type.
ScoreReport Report(std::string user, std::int64_t amount, std::string country = "FR",
                   LeaderboardType type = LeaderboardType::Week) {
    ScoreReport report;
    report.type = type;
    report.period = Periods::CurrentId(type, kNow);
    report.userId = std::move(user);
    report.amount = amount;
    report.country = std::move(country);
    report.metadata = R"({"user_name":"x","is_vip":"True"})";
    return report;
}

// When SetUp skips, storage stays null, but GoogleTest then leaves out the test body, so bodies
// use storage without checking it.
class StorageTest : public ::testing::TestWithParam<TestDatabase::Kind> {
protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>(GetParam());
        if (!database->Available()) GTEST_SKIP() << "BREVANTA_PG_URL is not set; PostgreSQL tests skipped";
        storage = database->Open();
        ASSERT_NE(storage, nullptr);
    }

    // Declared before storage so that it is destroyed after it: the store closes first, then the
    // SQLite folder is deleted or the schema dropped. Swapping the two members would remove the
    // database under an open store.
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<Storage> storage;
};

TEST_P(StorageTest, TheLatestReportCountsAndAnEqualAmountKeepsItsPlace) {
    RaiseLimit limit{60};
    // Results come back in the order of the reports, so index 0 is "a" and index 1 is "b".
    auto first = storage->ApplyReports({Report("a", 5), Report("b", 5)}, limit, kNow);
    ASSERT_TRUE(first);
    ASSERT_TRUE((*first)[0].stored && (*first)[1].stored);
    // "a" reports 5 again later: it reached 5 first and keeps that.
    auto again = storage->ApplyReports({Report("a", 5, "GB")}, limit, kNow + 10);
    ASSERT_TRUE(again && (*again)[0].stored);
    // A row carries two numbers. reachedSeq stays while the amount is unchanged, which keeps the
    // place in a tie; changeSeq still moves past b's earlier number, because the row was rewritten
    // with a new country and time.
    EXPECT_EQ((*again)[0].row.reachedSeq, (*first)[0].row.reachedSeq);
    EXPECT_GT((*again)[0].row.changeSeq, (*first)[1].row.changeSeq);
    // A lower report counts too: the latest one wins.
    auto lower = storage->ApplyReports({Report("b", 3)}, limit, kNow + 20);
    ASSERT_TRUE(lower && (*lower)[0].stored);

    auto rows = storage->LoadBoard(LeaderboardType::Week, Periods::CurrentId(LeaderboardType::Week, kNow));
    ASSERT_TRUE(rows);
    // Four reports from two players leave two rows, one per player and period.
    ASSERT_EQ(rows->size(), 2u);
    for (const ScoreRow& row : *rows) {
        if (row.userId == "a") {
            EXPECT_EQ(row.amount, 5);
            EXPECT_EQ(row.country, "GB");
            EXPECT_EQ(row.updatedAt, kNow + 10);
        } else {
            EXPECT_EQ(row.amount, 3);
        }
    }
    // Other periods are apart.
    auto month = storage->LoadBoard(LeaderboardType::Month, Periods::CurrentId(LeaderboardType::Month, kNow));
    ASSERT_TRUE(month);
    EXPECT_TRUE(month->empty());
}

TEST_P(StorageTest, AReportOverTheRaiseBoundIsKeptAsideNotStored) {
    RaiseLimit limit{60};
    // At kNow the allowance is 60, so 10 passes unflagged and leaves 50. Thirty seconds later
    // about 80 is available, far below the raise of 490, so the stored 10 has to survive.
    ASSERT_TRUE(storage->ApplyReports({Report("c", 10)}, limit, kNow));
    auto fast = storage->ApplyReports({Report("c", 500), Report("d", 500)}, limit, kNow + 30);
    ASSERT_TRUE(fast);
    EXPECT_FALSE((*fast)[0].stored);
    EXPECT_EQ((*fast)[0].row.amount, 10);  // the row as it stays
    // A first report is stored, but 500 half a minute into the week is more than
    // the week's time allows: kept for review too.
    EXPECT_TRUE((*fast)[1].stored);
    auto flagged = storage->Flagged(10);
    ASSERT_TRUE(flagged);
    ASSERT_EQ(flagged->size(), 2u);
    // The newest entry comes first: "d" was second in the batch and so leads. Its previousAmount
    // is 0 because it had no row yet, while "c" shows the 10 it still has.
    EXPECT_EQ((*flagged)[0].userId, "d");
    EXPECT_TRUE((*flagged)[0].stored);
    EXPECT_EQ((*flagged)[0].previousAmount, 0);
    EXPECT_EQ((*flagged)[1].userId, "c");
    EXPECT_FALSE((*flagged)[1].stored);
    EXPECT_EQ((*flagged)[1].amount, 500);
    EXPECT_EQ((*flagged)[1].previousAmount, 10);
    EXPECT_EQ((*flagged)[1].received, kNow + 30);
    // Within the bound, later: accepted.
    auto slow = storage->ApplyReports({Report("c", 500)}, limit, kNow + 30 + 8 * 60);
    ASSERT_TRUE(slow);
    EXPECT_TRUE((*slow)[0].stored);
}

TEST_P(StorageTest, ManySmallRaisesSpendOneAllowance) {
    RaiseLimit limit{60};
    // A minute into the week: 120 allowed, 20 left after the first report.
    ASSERT_TRUE(storage->ApplyReports({Report("s", 100)}, limit, kNow + 60));
    std::vector<ScoreReport> steps;
    // Amounts run 160, 220 and so on up to 3100. A refused step leaves the stored amount at 160,
    // so the following ones ask for ever larger raises, 120, 180 and up, against the 20 left.
    for (int i = 1; i <= 50; ++i) steps.push_back(Report("s", 100 + 60 * i));
    // A minute later 80 are allowed: the first step of the batch, no more.
    auto batch = storage->ApplyReports(steps, limit, kNow + 120);
    ASSERT_TRUE(batch);
    EXPECT_TRUE((*batch)[0].stored);
    for (std::size_t i = 1; i < batch->size(); ++i) EXPECT_FALSE((*batch)[i].stored) << i;
    // One step a second for a minute: the 20 left plus 40 s of accrual pay for one.
    int accepted = 0;
    // The amount advances on acceptance alone, so a refused step is tried again with the same
    // amount a second later. The raise of 60 becomes affordable at kNow + 160, when 20 + 40 = 60.
    // By kNow + 180 just 20 has built up again, so 280 is not reached.
    std::int64_t amount = 160;
    for (std::int64_t t = kNow + 121; t <= kNow + 180; ++t) {
        auto step = storage->ApplyReports({Report("s", amount + 60)}, limit, t);
        ASSERT_TRUE(step);
        if ((*step)[0].stored) {
            ++accepted;
            amount += 60;
        }
    }
    EXPECT_EQ(accepted, 1);
    auto rows = storage->LoadBoard(LeaderboardType::Week, Periods::CurrentId(LeaderboardType::Week, kNow));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].amount, 220);
    auto flagged = storage->Flagged(1000);
    ASSERT_TRUE(flagged);
    // Each refusal is flagged, even when it repeats an amount: 49 of the batch of 50 and 59 of the
    // 60 single steps. The first report of 100 was under its 120 and adds none. Asking for 1000
    // leaves room for all 108.
    EXPECT_EQ(flagged->size(), 49u + 59u);
}

// Two batches naming the same players in opposite orders, many times at once:
// each waits for the other's rows instead of deadlocking.
TEST_P(StorageTest, BatchesOverTheSameRowsInOppositeOrdersAllCommit) {
    std::vector<ScoreReport> forward;
    // The amount stays 1 in all rounds, so nothing is raised and the raise limit plays no part in
    // the outcome.
    for (int i = 0; i < 20; ++i) forward.push_back(Report("p" + std::to_string(i), 1, "FR", LeaderboardType::AllTime));
    std::vector<ScoreReport> backward(forward.rbegin(), forward.rend());
    // Creates the 20 rows before the threads start, so both threads contend for existing rows from
    // their first round on.
    ASSERT_TRUE(storage->ApplyReports(forward, RaiseLimit{60}, kNow));
    std::atomic<int> failures{0};
    auto run = [&](const std::vector<ScoreReport>& batch) {
        for (int round = 0; round < 30; ++round) {
            // A batch that returns no result counts as a failure; a refused report inside a
            // returned batch would not. Both threads share the counter, hence the atomic.
            if (!storage->ApplyReports(batch, RaiseLimit{60}, kNow)) ++failures;
        }
    };
    std::thread one(run, std::cref(forward));
    std::thread other(run, std::cref(backward));
    one.join();
    other.join();
    EXPECT_EQ(failures, 0);
}

TEST_P(StorageTest, TheFeedLeavesOutAnInstancesOwnWrites) {
    auto other = database->Open();
    ASSERT_NE(other, nullptr);
    // Taken before the first write, so the empty feed below shows that own rows are filtered out,
    // not that they lie before the cursor.
    auto cursor = storage->ChangeCursor();
    ASSERT_TRUE(cursor);
    ASSERT_TRUE(storage->ApplyReports({Report("mine", 1), Report("mine2", 2)}, RaiseLimit{60}, kNow));
    auto own = storage->ChangesSince(*cursor);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->rows.empty());
    // Another instance's write shows, and so does its overwrite of one of ours.
    ASSERT_TRUE(other->ApplyReports({Report("theirs", 3), Report("mine", 4)}, RaiseLimit{60}, kNow));
    ASSERT_TRUE(storage->ApplyReports({Report("mine3", 5)}, RaiseLimit{60}, kNow));
    // Continues from own->cursor. "mine" was first written here but last by the other instance, so
    // it has to show; "mine3" falls in the same range and must not. Collecting into a set makes
    // order and repeats irrelevant.
    auto feed = storage->ChangesSince(own->cursor);
    ASSERT_TRUE(feed);
    std::set<std::string> users;
    for (const BoardRow& change : feed->rows) users.insert(change.row.userId);
    EXPECT_EQ(users, (std::set<std::string>{"theirs", "mine"}));
    auto again = storage->ChangesSince(feed->cursor);
    ASSERT_TRUE(again);
    // Rows of the other instance may come a second time here. What must hold is that the own write
    // does not slip through once the cursor has moved on.
    for (const BoardRow& change : again->rows) EXPECT_NE(change.row.userId, "mine3");
}

TEST_P(StorageTest, DocumentsReplaceAndMessagesWithOneIdAreAllKept) {
    // An optional inside an optional: the outer one is empty when the read failed, the inner one
    // when there is no such document. Hence the two separate checks, and the double dereference
    // further down.
    auto absent = storage->GetDocument("General", "generalData");
    ASSERT_TRUE(absent);
    EXPECT_FALSE(*absent);
    ASSERT_TRUE(storage->PutDocument("General", "generalData", R"({"v":1})", kNow));
    ASSERT_TRUE(storage->PutDocument("General", "generalData", R"({"v":2})", kNow + 1));
    auto present = storage->GetDocument("General", "generalData");
    ASSERT_TRUE(present && *present);
    EXPECT_EQ(**present, R"({"v":2})");
    auto list = storage->ListDocuments("General");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 1u);

    // Both messages share id and time, so insertion order alone tells them apart: the list keeps
    // that order and GetMessage picks the later one.
    ASSERT_TRUE(storage->AddMessage("1798416000", R"({"Text":"first"})", kNow));
    ASSERT_TRUE(storage->AddMessage("1798416000", R"({"Text":"second"})", kNow));
    auto messages = storage->ListMessages();
    ASSERT_TRUE(messages);
    ASSERT_EQ(messages->size(), 2u);
    EXPECT_EQ((*messages)[0].body, R"({"Text":"first"})");
    EXPECT_EQ((*messages)[1].body, R"({"Text":"second"})");
    auto latest = storage->GetMessage("1798416000");
    ASSERT_TRUE(latest && *latest);
    EXPECT_EQ(**latest, R"({"Text":"second"})");
}

TEST_P(StorageTest, PushMessagesWaitPerTokenUntilRemoved) {
    const std::string first(32, 'a'), second(32, 'b'), stranger(32, 'c');
    ASSERT_TRUE(storage->RegisterPushToken(first, kNow));
    ASSERT_TRUE(storage->RegisterPushToken(first, kNow + 5)) << "registering again changes nothing";
    ASSERT_TRUE(storage->RegisterPushToken(second, kNow));

    // QueuePush returns how many messages it queued. With nullopt that is one per registered
    // token, 2 here, since registering the first token twice counts once.
    EXPECT_EQ(storage->QueuePush(first, "coins", 50, kNow), 1);
    EXPECT_EQ(storage->QueuePush(std::nullopt, "hints", 3, kNow), 2) << "one message per registered game";
    EXPECT_EQ(storage->QueuePush(stranger, "coins", 9, kNow), 0) << "no message for a token never registered";

    auto pending = storage->PendingPushes(first, 100);
    ASSERT_TRUE(pending);
    ASSERT_EQ(pending->size(), 2u);
    EXPECT_EQ((*pending)[0].type, "coins");
    EXPECT_EQ((*pending)[0].amount, 50);
    EXPECT_EQ((*pending)[1].type, "hints");
    EXPECT_LT((*pending)[0].id, (*pending)[1].id) << "oldest first";
    auto limited = storage->PendingPushes(first, 1);
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->size(), 1u);

    // Another game's ids remove nothing of this one's.
    ASSERT_TRUE(storage->RemovePushes(second, {(*pending)[0].id, (*pending)[1].id}));
    EXPECT_EQ(storage->PendingPushes(first, 100)->size(), 2u);
    EXPECT_EQ(storage->PendingPushes(second, 100)->size(), 1u);
    // An id that is not in the queue, like 999999, does not make the removal fail. The hints
    // message of the second token stays, because each token got a message of its own.
    ASSERT_TRUE(storage->RemovePushes(first, {(*pending)[0].id, (*pending)[1].id, 999999}));
    EXPECT_TRUE(storage->PendingPushes(first, 100)->empty());
    EXPECT_EQ(storage->PendingPushes(second, 100)->size(), 1u);
    EXPECT_TRUE(storage->PendingPushes(stranger, 100)->empty());
}

TEST_P(StorageTest, ReopeningKeepsDataAndRunsNoMigrationTwice) {
    ASSERT_TRUE(storage->ApplyReports({Report("e", 7)}, RaiseLimit{60}, kNow));
    // Closes the store before opening the database again, so the second Open finds existing tables
    // and data rather than a live first instance.
    storage.reset();
    storage = database->Open();
    ASSERT_NE(storage, nullptr);
    auto rows = storage->LoadBoard(LeaderboardType::Week, Periods::CurrentId(LeaderboardType::Week, kNow));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ((*rows)[0].amount, 7);
}

// Two instances on one database: what one accepts, the other shows after its feed runs.
TEST_P(StorageTest, AnotherInstanceSeesAcceptedReportsThroughTheFeed) {
    auto otherStorage = database->Open();
    ASSERT_NE(otherStorage, nullptr);
    Leaderboards writer(*storage, RaiseLimit{60}, 0);
    Leaderboards reader(*otherStorage, RaiseLimit{60}, 0);
    // Both start while the database holds no reports, so the rows the reader shows later cannot
    // have been loaded at its start.
    ASSERT_TRUE(writer.Start(kNow));
    ASSERT_TRUE(reader.Start(kNow));
    std::string week = Periods::CurrentId(LeaderboardType::Week, kNow);

    ASSERT_TRUE(writer.Report({Report("f", 9), Report("g", 4, "GB")}, kNow));
    // An empty country reads the world board. Ranks count from 0: with "f" at 9 and "g" at 4, "g"
    // has rank 1 here, and rank 0 on the GB board below, where it is alone.
    auto mine = writer.Read(LeaderboardType::Week, week, "", 10, "g", kNow);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->rows.size(), 2u);  // the writer shows its own at once
    EXPECT_EQ(mine->userRank, 1);

    ASSERT_TRUE(reader.PollOnce());
    auto theirs = reader.Read(LeaderboardType::Week, week, "GB", 10, "g", kNow);
    ASSERT_TRUE(theirs);
    ASSERT_EQ(theirs->rows.size(), 1u);
    EXPECT_EQ(theirs->rows[0].userId, "g");
    EXPECT_EQ(theirs->userRank, 0);

    // A later change replaces the row on the reader too, and polling twice changes nothing.
    ASSERT_TRUE(writer.Report({Report("g", 20, "GB")}, kNow + 60));
    ASSERT_TRUE(reader.PollOnce());
    ASSERT_TRUE(reader.PollOnce());
    auto world = reader.Read(LeaderboardType::Week, week, "", 10, "g", kNow + 60);
    ASSERT_TRUE(world);
    ASSERT_EQ(world->rows.size(), 2u);
    EXPECT_EQ(world->rows[0].userId, "g");
    EXPECT_EQ(world->rows[0].amount, 20);
}

TEST_P(StorageTest, SeededRowsLoadAsTheyWereWritten) {
    std::vector<ScoreRow> rows;
    for (int i = 0; i < 2500; ++i) {
        ScoreRow row;
        row.userId = "seed" + std::to_string(i);
        row.amount = i % 100;
        row.country = i % 2 ? "FR" : "BR";
        row.metadata = "{}";
        // The rows bring their own numbers, 1 to 2500. Numbering has to go on after the highest of
        // them, or a new change would share its number with a seeded row.
        row.reachedSeq = row.changeSeq = i + 1;
        rows.push_back(row);
    }
    ASSERT_TRUE(storage->InsertRows(LeaderboardType::AllTime, "all", rows));
    auto loaded = storage->LoadBoard(LeaderboardType::AllTime, "all");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), rows.size());
    // New reports are numbered after the seeded ones.
    auto next = storage->ApplyReports({Report("new", 1, "FR", LeaderboardType::AllTime)}, RaiseLimit{60}, kNow);
    ASSERT_TRUE(next && (*next)[0].stored);
    EXPECT_GT((*next)[0].row.changeSeq, 2500);
}

// A board read in shares on several threads: every row in exactly one share,
// however many shares, and interleaved with another board's rows.
TEST_P(StorageTest, TheSharesOfABoardHoldEachRowOnce) {
    std::vector<ScoreRow> rows;
    for (int i = 0; i < 1000; ++i) {
        ScoreRow row;
        row.userId = "seed" + std::to_string(i);
        row.amount = i;
        row.country = "FR";
        row.metadata = "{}";
        row.reachedSeq = row.changeSeq = i + 1;
        rows.push_back(row);
    }
    // Two boards written in turns, so neither's rows are one run of the table.
    for (std::size_t start = 0; start < rows.size(); start += 100) {
        // Takes exactly 100 rows, so the row count must stay a multiple of 100; otherwise the last
        // slice would reach past the end of rows.
        std::vector<ScoreRow> slice(rows.begin() + static_cast<std::ptrdiff_t>(start),
                                    rows.begin() + static_cast<std::ptrdiff_t>(start + 100));
        ASSERT_TRUE(storage->InsertRows(LeaderboardType::AllTime, "all", slice));
        // The month board gets the same user ids, so a scan that let its rows in would count
        // players twice and fail the checks below.
        ASSERT_TRUE(storage->InsertRows(LeaderboardType::Month, "2026-12", slice));
    }
    // 3 and 7 do not divide 1000 evenly (7 * 142 = 994 leaves 6 over), so a slip at the border
    // between shares would show as a lost or doubled row.
    for (std::size_t parts : {1, 2, 3, 7}) {
        // One list per share: each share is visited from one thread.
        std::vector<std::vector<std::string>> shares(parts);
        ASSERT_TRUE(storage->ScanBoardInParts(LeaderboardType::AllTime, "all", parts,
                                              [&shares](std::size_t part, const ScoreRow& row) {
                                                  // at() throws for a share number outside 0 to parts
                                                  // - 1 instead of writing past the vector.
                                                  shares.at(part).push_back(row.userId);
                                              }));
        // A multiset keeps duplicates that a set would hide. The total and the count per user
        // together rule out lost, doubled and foreign rows.
        std::multiset<std::string> seen;
        for (const auto& share : shares) seen.insert(share.begin(), share.end());
        ASSERT_EQ(seen.size(), rows.size()) << parts << " shares";
        for (const ScoreRow& row : rows) EXPECT_EQ(seen.count(row.userId), 1u) << row.userId << ", " << parts;
    }
    // Atomic because the callback may run on several threads at once.
    std::atomic<std::size_t> none{0};
    EXPECT_TRUE(storage->ScanBoardInParts(LeaderboardType::Week, "2026-W53", 3,
                                          [&none](std::size_t, const ScoreRow&) { ++none; }));
    EXPECT_EQ(none, 0u) << "an empty board has empty shares";
}

// Reports handed over without waiting and the store closed at once: each is
// still committed and answered, and what was answered stored is there on reopening.
TEST_P(StorageTest, ReportsQueuedAtCloseAreCommittedAndAnswered) {
    constexpr int kBatches = 200;
    std::vector<int> answered(kBatches, 0);
    std::atomic<int> stored{0};
    for (int b = 0; b < kBatches; ++b) {
        // Each batch is the first report of a new player, so it is stored even where the amount,
        // up to 199, exceeds the 60 allowed at kNow; that lets stored reach kBatches. The loop
        // moves on without waiting, so b is captured by value.
        storage->ApplyReportsThen({Report("q" + std::to_string(b), b)}, RaiseLimit{60}, kNow,
                                  [&, b](std::optional<std::vector<ReportResult>> results) {
                                      // Counts instead of setting a flag, so a callback that ran
                                      // twice would show as 2. Each callback has a slot of its
                                      // own.
                                      ++answered[static_cast<std::size_t>(b)];
                                      if (results && (*results)[0].stored) ++stored;
                                  });
    }
    // Closing has to wait for the outstanding callbacks: they refer to local variables of this
    // test, and the plain ints in answered are read right after it.
    storage.reset();
    for (int b = 0; b < kBatches; ++b) EXPECT_EQ(answered[static_cast<std::size_t>(b)], 1) << "batch " << b;
    EXPECT_EQ(stored, kBatches);
    storage = database->Open();
    ASSERT_NE(storage, nullptr);
    auto rows = storage->LoadBoard(LeaderboardType::Week, Periods::CurrentId(LeaderboardType::Week, kNow));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), static_cast<std::size_t>(kBatches));
}

// Batches from many threads at once (SQLite commits them in groups): each
// caller gets the results of its own reports, and the numbering stays unique.
TEST_P(StorageTest, ConcurrentBatchesEachGetTheirOwnResults) {
    constexpr int kThreads = 8;
    constexpr int kBatches = 40;
    // Sized up front, so each thread writes to its own slots without a lock and the vector does
    // not reallocate. Thread 2, batch 5 uses slot 2 * 40 + 5 = 85.
    std::vector<std::vector<ReportResult>> results(kThreads * kBatches);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int b = 0; b < kBatches; ++b) {
                std::string user = "t" + std::to_string(t);
                // Each thread has two players of its own, whose amounts climb by 1 per batch. No
                // allowance accrues at a fixed kNow, and the highest amount, 40, stays within 60;
                // with more than 60 batches reports would be refused.
                auto result = storage->ApplyReports({Report(user, b, "FR"), Report(user + "x", b + 1, "GB")},
                                                    RaiseLimit{60}, kNow);
                if (!result) {
                    // A fatal assertion here would leave just the lambda, so failures are counted
                    // and asserted after the joins, before a slot left empty could be read.
                    ++failures;
                    continue;
                }
                results[static_cast<std::size_t>(t * kBatches + b)] = std::move(*result);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(failures, 0);
    std::set<std::int64_t> numbers;
    for (int t = 0; t < kThreads; ++t) {
        for (int b = 0; b < kBatches; ++b) {
            const auto& batch = results[static_cast<std::size_t>(t * kBatches + b)];
            ASSERT_EQ(batch.size(), 2u);
            EXPECT_EQ(batch[0].row.userId, "t" + std::to_string(t));
            EXPECT_EQ(batch[0].row.amount, b);
            EXPECT_EQ(batch[1].row.amount, b + 1);
            // insert gives false for a number already seen, so the 640 results need 640 different
            // changeSeq values across all threads.
            for (const ReportResult& result : batch) EXPECT_TRUE(numbers.insert(result.row.changeSeq).second);
        }
    }
    auto rows = storage->LoadBoard(LeaderboardType::Week, Periods::CurrentId(LeaderboardType::Week, kNow));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), static_cast<std::size_t>(kThreads * 2));
    // The last batch has b = 39, so plain players end at 39 and those with an "x" at 40.
    for (const ScoreRow& row : *rows) EXPECT_EQ(row.amount, row.userId.ends_with("x") ? kBatches : kBatches - 1);
}

// Runs the whole suite for both kinds, with DatabaseName supplying the ending of each test's name.
INSTANTIATE_TEST_SUITE_P(Databases, StorageTest,
                         ::testing::Values(TestDatabase::Kind::Sqlite, TestDatabase::Kind::Postgres),
                         test::DatabaseName);

}  // namespace
}  // namespace server
