// SQLite answers reports from its report log and folds the log into `scores`
// later: what was answered is what every reader finds, before and after a
// fold, across a crash at either side of one, and in databases written before
// the log existed.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sqlite3.h>
#include <sched.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

#include "server/Migrations.h"
#include "server/Periods.h"
#include "server/SqliteStorage.h"
#include "server/Storage.h"

namespace server {
namespace {

using protocol::LeaderboardType;

constexpr std::int64_t kNow = 1798416000;  // 2026-12-28, Monday of 2026-W53
const RaiseLimit kLimit{60};

ScoreReport Report(std::string user, std::int64_t amount, LeaderboardType type = LeaderboardType::Week,
                   std::string country = "FR") {
    ScoreReport report;
    report.type = type;
    report.period = Periods::CurrentId(type, kNow);
    report.userId = std::move(user);
    report.amount = amount;
    report.secondaryAmount = amount * 3;
    report.country = std::move(country);
    report.metadata = R"({"user_name":")" + report.userId + R"("})";
    return report;
}

// One batch and the time it arrives.
struct Batch {
    std::vector<ScoreReport> reports;
    std::int64_t at = kNow;
};

using Key = std::tuple<LeaderboardType, std::string, std::string>;

std::string Describe(const ScoreRow& row) {
    return row.userId + " amount " + std::to_string(row.amount) + "/" + std::to_string(row.secondaryAmount) + " " +
           row.country + " " + row.metadata + " reached " + std::to_string(row.reachedSeq) + " change " +
           std::to_string(row.changeSeq) + " at " + std::to_string(row.updatedAt) + " allowance " +
           std::to_string(row.allowance);
}

// What the answers said: the latest stored row of each key, and how many reports were flagged.
struct Answered {
    std::map<Key, ScoreRow> rows;
    std::size_t flagged = 0;
};

class ReportLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("brevanta-report-log-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        url = "sqlite:" + (folder / "server.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::unique_ptr<Storage> Open() const {
        auto storage = Storage::Open(url);
        EXPECT_NE(storage, nullptr);
        return storage;
    }

    // Applies the batches one by one and keeps what their answers said.
    static Answered Apply(Storage& storage, const std::vector<Batch>& batches) {
        Answered answered;
        for (const Batch& batch : batches) {
            auto results = storage.ApplyReports(batch.reports, kLimit, batch.at);
            EXPECT_TRUE(results);
            if (!results) continue;
            for (std::size_t i = 0; i < results->size(); ++i) {
                const ScoreReport& report = batch.reports[i];
                const ReportResult& result = (*results)[i];
                if (result.stored) answered.rows[{report.type, report.period, report.userId}] = result.row;
            }
        }
        return answered;
    }

    // Every board's rows as a load finds them, against the answers, field by
    // field: read beside the log, then again once the review's read has folded it.
    static void ExpectStored(Storage& storage, const Answered& answered, const std::string& when) {
        ExpectBoards(storage, answered, when + ", beside the log");
        auto flagged = storage.Flagged(1000);
        ASSERT_TRUE(flagged) << when;
        EXPECT_EQ(flagged->size(), answered.flagged) << when;
        ExpectBoards(storage, answered, when + ", folded");
    }

    static void ExpectBoards(Storage& storage, const Answered& answered, const std::string& when) {
        for (std::size_t parts : {1, 3}) {
            std::map<Key, ScoreRow> stored;
            for (LeaderboardType type : protocol::kLeaderboardTypes) {
                std::string period = Periods::CurrentId(type, kNow);
                std::vector<std::vector<ScoreRow>> shares(parts);
                ASSERT_TRUE(storage.ScanBoardInParts(type, period, parts, [&shares](std::size_t part, const ScoreRow& row) {
                    shares.at(part).push_back(row);
                })) << when;
                for (const auto& share : shares) {
                    for (const ScoreRow& row : share) {
                        EXPECT_TRUE(stored.emplace(Key{type, period, row.userId}, row).second)
                            << when << ": " << row.userId << " read twice";
                    }
                }
            }
            ASSERT_EQ(stored.size(), answered.rows.size()) << when;
            for (const auto& [key, row] : answered.rows) {
                auto found = stored.find(key);
                ASSERT_NE(found, stored.end()) << when << ": " << std::get<2>(key) << " was answered but is gone";
                EXPECT_EQ(Describe(found->second), Describe(row)) << when;
            }
        }
    }

    std::filesystem::path folder;
    std::string url;
};

struct FoldCase {
    const char* name;
    std::vector<Batch> batches;
    std::size_t flagged;
};

// The fold's result is what the answers said, whatever the sequence of reports.
TEST_F(ReportLogTest, TheFoldedBoardsHoldExactlyWhatWasAnswered) {
    const std::vector<FoldCase> cases = {
        {"raised in steps over several batches",
         {{{Report("a", 10)}, kNow + 60}, {{Report("a", 50)}, kNow + 120}, {{Report("a", 90)}, kNow + 180}},
         0},
        {"an equal amount keeps the change that reached it",
         {{{Report("a", 30), Report("b", 30)}, kNow + 60}, {{Report("a", 30, LeaderboardType::Week, "GB")}, kNow + 70}},
         0},
        {"a lower amount counts",
         {{{Report("a", 40)}, kNow + 60}, {{Report("a", 5)}, kNow + 61}},
         0},
        {"one player twice in one batch: the second is judged against the first",
         {{{Report("a", 20), Report("a", 25), Report("b", 1)}, kNow + 60}},
         0},
        {"a raise over the bound is refused and kept aside",
         {{{Report("a", 10)}, kNow + 60}, {{Report("a", 100000)}, kNow + 61}},
         1},
        {"a first report over what the period allows is stored and kept aside",
         {{{Report("a", 500000)}, kNow + 60}, {{Report("b", 1)}, kNow + 60}},
         1},
        {"one player on every board",
         {{{Report("a", 7, LeaderboardType::AllTime), Report("a", 8, LeaderboardType::Week),
            Report("a", 9, LeaderboardType::Month)},
           kNow + 60},
          {{Report("a", 1, LeaderboardType::Month)}, kNow + 90}},
         0},
    };
    for (const FoldCase& fold : cases) {
        SCOPED_TRACE(fold.name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto storage = Open();
        ASSERT_NE(storage, nullptr);
        Answered answered = Apply(*storage, fold.batches);
        answered.flagged = fold.flagged;
        ExpectStored(*storage, answered, "folded while open");
        // A report after the fold is judged against the folded rows and numbered after them.
        auto later = storage->ApplyReports({Report("a", 0)}, kLimit, kNow + 3600);
        ASSERT_TRUE(later && (*later)[0].stored);
        for (const auto& [key, row] : answered.rows) EXPECT_GT((*later)[0].row.changeSeq, row.changeSeq);
        answered.rows[{LeaderboardType::Week, Periods::CurrentId(LeaderboardType::Week, kNow), "a"}] = (*later)[0].row;
        storage.reset();
        storage = Open();
        ASSERT_NE(storage, nullptr);
        ExpectStored(*storage, answered, "reopened");
    }
}

// What a child process answered before it died, as lines of text.
std::string Serialize(const Answered& answered) {
    std::string text;
    for (const auto& [key, row] : answered.rows) {
        text += std::to_string(static_cast<int>(std::get<0>(key))) + ' ' + std::get<1>(key) + ' ' + row.userId + ' ' +
                std::to_string(row.amount) + ' ' + std::to_string(row.secondaryAmount) + ' ' + row.country + ' ' +
                row.metadata + ' ' + std::to_string(row.reachedSeq) + ' ' + std::to_string(row.changeSeq) + ' ' +
                std::to_string(row.updatedAt) + ' ' + std::to_string(row.allowance) + '\n';
    }
    return text;
}

Answered Deserialize(const std::string& text) {
    Answered answered;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        char period[32], user[64], country[8], metadata[128];
        int type = 0;
        ScoreRow row;
        long long amount, secondary, reached, change, updated, allowance;
        if (std::sscanf(text.substr(at, end - at).c_str(), "%d %31s %63s %lld %lld %7s %127s %lld %lld %lld %lld", &type,
                        period, user, &amount, &secondary, country, metadata, &reached, &change, &updated,
                        &allowance) == 11) {
            row.userId = user;
            row.amount = amount;
            row.secondaryAmount = secondary;
            row.country = country;
            row.metadata = metadata;
            row.reachedSeq = reached;
            row.changeSeq = change;
            row.updatedAt = updated;
            row.allowance = allowance;
            answered.rows[{static_cast<LeaderboardType>(type), period, user}] = row;
        }
        at = end + 1;
    }
    return answered;
}

// A process that answers reports and dies without closing anything, as a
// power cut or kill -9 would leave the files; `foldFirst`: after a fold, before
// the log rows it applied are deleted.
Answered AnswerAndDie(const std::string& url, const std::vector<Batch>& batches, bool foldFirst) {
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        auto storage = Storage::Open(url);
        if (storage == nullptr) ::_exit(1);
        Answered answered;
        for (const Batch& batch : batches) {
            auto results = storage->ApplyReports(batch.reports, kLimit, batch.at);
            if (!results) ::_exit(2);
            for (std::size_t i = 0; i < results->size(); ++i) {
                const ScoreReport& report = batch.reports[i];
                if ((*results)[i].stored) answered.rows[{report.type, report.period, report.userId}] = (*results)[i].row;
            }
        }
        if (foldFirst && !storage->Flagged(1)) ::_exit(3);
        std::string text = Serialize(answered);
        if (::write(pipe[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) ::_exit(4);
        ::_exit(0);  // no destructor: nothing is folded or tidied on the way out
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return Deserialize(text);
}

// A crash on either side of a fold: the next start applies each answered
// report once, neither losing one nor applying one twice.
TEST_F(ReportLogTest, ACrashBeforeOrAfterAFoldReplaysEachReportOnce) {
    const std::vector<Batch> batches = {
        {{Report("a", 10), Report("b", 20), Report("c", 5, LeaderboardType::Month)}, kNow + 60},
        {{Report("a", 40), Report("b", 20, LeaderboardType::Week, "GB")}, kNow + 90},
        {{Report("a", 900000)}, kNow + 91},  // over the bound: kept aside once
        {{Report("d", 700000, LeaderboardType::AllTime)}, kNow + 92},  // a first report stored and kept aside
    };
    for (bool foldFirst : {false, true}) {
        SCOPED_TRACE(foldFirst ? "died after a fold" : "died before any fold");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Answered answered = AnswerAndDie(url, batches, foldFirst);
        ASSERT_EQ(answered.rows.size(), 4u);
        answered.flagged = 2;
        auto storage = Open();
        ASSERT_NE(storage, nullptr);
        ExpectStored(*storage, answered, "after the crash");
        // Numbering goes on past what the dead process handed out.
        auto next = storage->ApplyReports({Report("e", 1)}, kLimit, kNow + 120);
        ASSERT_TRUE(next && (*next)[0].stored);
        for (const auto& [key, row] : answered.rows) EXPECT_GT((*next)[0].row.changeSeq, row.changeSeq);
        answered.rows[{LeaderboardType::Week, Periods::CurrentId(LeaderboardType::Week, kNow), "e"}] = (*next)[0].row;
        storage.reset();
        storage = Open();
        ASSERT_NE(storage, nullptr);
        ExpectStored(*storage, answered, "after a second start");
    }
}

// Two instances on one file: a report is judged against the other's latest
// row while that row is still only in the log.
TEST_F(ReportLogTest, AnotherInstancesLoggedRowIsWhatAReportIsJudgedAgainst) {
    auto mine = Open();
    auto theirs = Open();
    ASSERT_TRUE(mine && theirs);
    auto first = theirs->ApplyReports({Report("a", 30)}, kLimit, kNow + 60);
    ASSERT_TRUE(first && (*first)[0].stored);
    // The same amount again keeps the change that reached it, which only the other instance logged.
    auto same = mine->ApplyReports({Report("a", 30)}, kLimit, kNow + 70);
    ASSERT_TRUE(same && (*same)[0].stored);
    EXPECT_EQ((*same)[0].row.reachedSeq, (*first)[0].row.changeSeq);
    // A jump far past the bound from that row is refused, not taken for a first report.
    auto jump = mine->ApplyReports({Report("a", 30 + 100000)}, kLimit, kNow + 71);
    ASSERT_TRUE(jump);
    EXPECT_FALSE((*jump)[0].stored);
    EXPECT_EQ((*jump)[0].row.amount, 30);
}

// The metrics' count of answered reports the folder has not applied: what the
// log holds past the folded mark, none once folded.
TEST_F(ReportLogTest, TheUnfoldedCountIsWhatTheLogHoldsPastTheFoldedMark) {
    auto storage = Open();
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->UnfoldedReports(), 0);
    ASSERT_TRUE(storage->ApplyReports({Report("a", 10), Report("b", 20)}, kLimit, kNow));
    ASSERT_TRUE(storage->ApplyReports({Report("a", 30)}, kLimit, kNow));
    EXPECT_EQ(storage->UnfoldedReports(), 3);
    ASSERT_TRUE(storage->Flagged(1));  // folds
    EXPECT_EQ(storage->UnfoldedReports(), 0);
}

// A ranking that tells what the test says, to show when the storage believes it.
class ToldRows final : public HeldRows {
public:
    std::optional<Held> told;
    std::optional<Held> Find(LeaderboardType, const std::string&, const std::string&) const override { return told; }
};

// A row `scores` holds is judged by the ranking's copy only when that copy has
// every change `scores` may hold, and not once the ranking is withdrawn.
TEST_F(ReportLogTest, AHeldRowIsJudgedByOnlyWhenItHasEveryChangeScoresMayHold) {
    auto storage = Open();
    ASSERT_NE(storage, nullptr);
    struct Case {
        const char* what;
        std::int64_t behindTop;  // how far below the top of `scores` the ranking says it is complete
        std::int64_t rowAhead;   // how far the told row's number is past it
        bool held = true;
        bool rowThere = true;
        bool withdrawn = false;
        bool stored;
    } cases[] = {
        {"complete through the top", 0, -5, true, true, false, true},
        {"complete through the top, without the player", 0, 0, true, false, false, true},
        {"one change short", 1, -5, true, true, false, false},
        {"a row newer than anything folded", 0, 1, true, true, false, false},
        {"not held", 0, -5, false, true, false, false},
        {"withdrawn", 0, -5, true, true, true, false},
    };
    // Each case's player has 50 in `scores`, with 10 left to raise by; the told row says 80.
    std::vector<ScoreReport> firsts;
    for (std::size_t i = 0; i < std::size(cases); ++i) firsts.push_back(Report("p" + std::to_string(i), 50));
    auto stored = storage->ApplyReports(firsts, kLimit, kNow);
    ASSERT_TRUE(stored);
    ASSERT_TRUE(storage->Flagged(1));  // folds
    const std::int64_t top = stored->back().row.changeSeq;
    ToldRows ranking;
    storage->JudgeBy(&ranking);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        if (c.withdrawn) storage->JudgeBy(nullptr);
        ranking.told.reset();
        if (c.held) {
            ranking.told = HeldRows::Held{top - c.behindTop, std::nullopt};
            if (c.rowThere) ranking.told->row = JudgedRow{80, 1, kNow, 0, top + c.rowAhead};
        }
        // From 50 a raise to 80 is over the bound; from the told 80 it is no raise,
        // and without a row it is a first report, stored.
        auto result = storage->ApplyReports({Report("p" + std::to_string(i), 80)}, kLimit, kNow);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ((*result)[0].stored, c.stored) << c.what;
    }
}

// A feed that fell behind a fold finds the folded rows in `scores`, and the
// rows logged since in the log, with nothing between them lost.
TEST_F(ReportLogTest, AFeedBehindAFoldFindsFoldedAndLoggedRows) {
    auto writer = Open();
    auto reader = Open();
    ASSERT_TRUE(writer && reader);
    auto cursor = reader->ChangeCursor();
    ASSERT_TRUE(cursor);
    ASSERT_TRUE(writer->ApplyReports({Report("folded1", 1), Report("folded2", 2)}, kLimit, kNow));
    ASSERT_TRUE(writer->Flagged(1));  // folds
    // The next group deletes what was folded from the log.
    ASSERT_TRUE(writer->ApplyReports({Report("logged", 3)}, kLimit, kNow));
    auto feed = reader->ChangesSince(*cursor);
    ASSERT_TRUE(feed);
    std::map<std::string, std::int64_t> seen;
    for (const BoardRow& change : feed->rows) seen[change.row.userId] = change.row.amount;
    EXPECT_EQ(seen, (std::map<std::string, std::int64_t>{{"folded1", 1}, {"folded2", 2}, {"logged", 3}}));
    auto again = reader->ChangesSince(feed->cursor);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->rows.empty());
}

// The number of rows in one table of one database file, read beside the server's connections.
std::int64_t CountRows(const std::filesystem::path& file, const std::string& table) {
    sqlite3* db = nullptr;
    std::int64_t count = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table).c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// Past its limit of unfolded rows the commit thread folds before it commits,
// without the idle folder: the log stays within the limit and loses nothing.
TEST_F(ReportLogTest, CommitsFoldThemselvesPastTheUnfoldedLimit) {
    constexpr std::size_t kLimitRows = 8;
    auto storage = SqliteStorage::Open(folder / "server.db", kLimitRows);
    ASSERT_NE(storage, nullptr);
    std::vector<Batch> batches;
    for (int i = 0; i < 40; ++i) {
        std::string user = "p" + std::to_string(i % 30);  // some players again, over rows already folded
        batches.push_back({{Report(user, 10 + i, i % 2 == 0 ? LeaderboardType::Week : LeaderboardType::Month)},
                           kNow + 60 + i});
    }
    Answered answered = Apply(*storage, batches);
    ASSERT_EQ(answered.rows.size(), 30u);
    // The idle folder waits far longer than these commits took, so whatever is in `scores` the commits folded.
    std::int64_t logged = CountRows(folder / "server.db.reports", "report_log");
    EXPECT_GE(logged, 0);
    EXPECT_LE(logged, static_cast<std::int64_t>(kLimitRows) + 1) << "the log grew past its limit";
    EXPECT_GE(CountRows(folder / "server.db", "scores"), 30 - static_cast<std::int64_t>(kLimitRows) - 1);
    ExpectStored(*storage, answered, "after the commits folded");
}

// A fold that ends between two reports of one player leaves the later one to judge by.
TEST_F(ReportLogTest, AFoldEndingBetweenTwoReportsOfAPlayerLeavesTheLaterOneToJudgeBy) {
    constexpr std::size_t kCommitsFold = 4096;  // the oldest rows a commit past the limit folds
    auto storage = SqliteStorage::Open(folder / "server.db", kCommitsFold + 100);
    ASSERT_NE(storage, nullptr);
    Batch first{{Report("a", 10)}, kNow + 60};
    for (std::size_t i = 0; i < kCommitsFold; ++i) first.reports.push_back(Report("p" + std::to_string(i), 1));
    Batch second{{Report("a", 20)}, kNow + 120};
    for (std::size_t i = 0; i < 200; ++i) second.reports.push_back(Report("q" + std::to_string(i), 1));
    Answered answered = Apply(*storage, {first, second});
    const ScoreRow raised = answered.rows.at({LeaderboardType::Week, Periods::CurrentId(LeaderboardType::Week, kNow), "a"});

    // Past the limit: this commit first folds the first batch, "a"'s first row with it.
    auto again = storage->ApplyReports({Report("a", 20)}, kLimit, kNow + 180);
    ASSERT_TRUE(again && (*again)[0].stored);
    EXPECT_EQ(CountRows(folder / "server.db.reports", "report_log"),
              static_cast<std::int64_t>(first.reports.size() + second.reports.size() + 1 - kCommitsFold))
        << "the commit did not fold its batch";
    EXPECT_EQ((*again)[0].row.reachedSeq, raised.reachedSeq) << "judged against the folded row, not the later one";
}

// Whether some connection holds the database's write lock.
bool WriteLockHeld(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    bool held = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_BUSY;
        if (!held) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return held;
}

// Whether this process may give an idle thread its normal share back.
bool MayLeaveIdleTime() {
    bool may = false;
    std::thread probe([&may] {
        sched_param priority{};
        may = sched_setscheduler(0, SCHED_IDLE, &priority) == 0 && sched_setscheduler(0, SCHED_OTHER, &priority) == 0;
    });
    probe.join();
    return may;
}

// The folder folds in idle time while holding the database's write lock. On a
// core the answers keep busy it gets no time at all, so a document write that
// waited for it ran out of time; the writer has it finish its batch first.
TEST_F(ReportLogTest, AWriterDoesNotWaitForAnIdleFoldThatGetsNoProcessorTime) {
    if (!MayLeaveIdleTime()) GTEST_SKIP() << "this process may not leave idle time (no CAP_SYS_NICE, RLIMIT_NICE below 20)";
    // One core for every thread of the storage and of this test, which inherit it;
    // the tests after this one get every core back, whichever way it ends.
    struct OneCore {
        cpu_set_t all;
        bool pinned = false;
        OneCore() {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            pinned = sched_getaffinity(0, sizeof all, &all) == 0 && sched_setaffinity(0, sizeof one, &one) == 0;
        }
        ~OneCore() {
            if (pinned) sched_setaffinity(0, sizeof all, &all);
        }
    } core;
    ASSERT_TRUE(core.pinned);
    {
        auto storage = Open();
        ASSERT_TRUE(storage);
        // Enough to wake the folder, which folds them in several batches.
        constexpr int kPlayers = 65536 + 4096;
        for (int first = 0; first < kPlayers; first += 4096) {
            std::vector<ScoreReport> reports;
            for (int i = first; i < first + 4096; ++i) reports.push_back(Report("p" + std::to_string(i), 10));
            ASSERT_TRUE(storage->ApplyReports(reports, kLimit, kNow + 60));
        }
        bool folding = false;
        for (int tries = 0; tries < 10000 && !folding; ++tries) {
            folding = WriteLockHeld(folder / "server.db");
            if (!folding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(folding) << "the folder never began";
        std::atomic<bool> busy{true};
        std::thread answers([&busy] {
            while (busy.load()) {
            }
        });
        EXPECT_TRUE(storage->PutDocument("Settings", "main", R"({"a":1})", kNow));
        busy = false;
        answers.join();
    }
}

// A database as the server wrote it before the report log: every migration
// up to then, rows with their numbers. It opens with its rows and goes on from them.
TEST_F(ReportLogTest, ADatabaseFromBeforeTheLogOpensWithItsRows) {
    std::string path = (folder / "server.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    auto run = [db](const std::string& sql) {
        char* error = nullptr;
        int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(code, SQLITE_OK) << (error ? error : "") << " in " << sql;
        sqlite3_free(error);
    };
    run("PRAGMA journal_mode=WAL");
    run("CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY)");
    for (const Migration& step : Migrations()) {
        if (step.version > 14) break;
        if (step.dialect != Dialect::PostgresOnly) run(std::string(step.sql));
        run("INSERT INTO schema_migrations (version) VALUES (" + std::to_string(step.version) + ")");
    }
    std::string week = Periods::CurrentId(LeaderboardType::Week, kNow);
    run("INSERT INTO scores (board_type, period, user_id, amount, secondary_amount, country, metadata, reached_seq, "
        "change_seq, updated_at, allowance, written_by) VALUES "
        "(17, '" + week + "', 'old1', 50, 1, 'FR', '{}', 3, 7, " + std::to_string(kNow) + ", 0, 99), "
        "(17, '" + week + "', 'old2', 80, 2, 'GB', '{}', 9, 9, " + std::to_string(kNow) + ", 0, 99)");
    run("INSERT INTO flagged_reports (seq, board_type, period, user_id, amount, previous_amount, previous_at, country, "
        "metadata, received, stored) VALUES (4, 17, '" + week + "', 'old1', 999999, 50, 0, 'FR', '{}', 0, 0)");
    sqlite3_close(db);

    auto storage = Open();
    ASSERT_NE(storage, nullptr);
    auto rows = storage->LoadBoard(LeaderboardType::Week, week);
    ASSERT_TRUE(rows);
    std::map<std::string, std::int64_t> amounts;
    for (const ScoreRow& row : *rows) amounts[row.userId] = row.amount;
    EXPECT_EQ(amounts, (std::map<std::string, std::int64_t>{{"old1", 50}, {"old2", 80}}));
    // A report is judged against the old row and numbered after every old change.
    auto same = storage->ApplyReports({Report("old1", 50)}, kLimit, kNow + 60);
    ASSERT_TRUE(same && (*same)[0].stored);
    EXPECT_EQ((*same)[0].row.reachedSeq, 3);
    EXPECT_GT((*same)[0].row.changeSeq, 9);
    auto jump = storage->ApplyReports({Report("old2", 900000)}, kLimit, kNow + 61);
    ASSERT_TRUE(jump);
    EXPECT_FALSE((*jump)[0].stored);
    auto flagged = storage->Flagged(10);
    ASSERT_TRUE(flagged);
    ASSERT_EQ(flagged->size(), 2u);
    EXPECT_EQ((*flagged)[0].userId, "old2") << "newest first, numbered after the old one";
    EXPECT_EQ((*flagged)[1].userId, "old1");
}

}  // namespace
}  // namespace server
