/*
 * Checks how a Unix time becomes a period id and where that period starts. One table of times at
 * year, month and leap-day edges drives both: each time must give its expected week and month ids,
 * and the start found for it must carry the same id. A separate walk over many times checks that
 * later periods get greater ids.
 */
#include <gtest/gtest.h>

#include "server/Periods.h"

namespace server {
namespace {

using protocol::LeaderboardType;

struct PeriodCase {
    const char* when;
    std::int64_t unix;
    // The year is that of the week's Thursday: Monday 2024-12-30 belongs to 2025-W01 because its
    // Thursday is 2025-01-02.
    const char* week;
    const char* month;
};

// Year ends are where ISO weeks and calendar months disagree.
const PeriodCase kCases[] = {
    {"1970-01-01 Thu", 0, "1970-W01", "1970-01"},
    {"2024-12-29 Sun 23:59:59", 1735516799, "2024-W52", "2024-12"},
    {"2024-12-30 Mon 00:00", 1735516800, "2025-W01", "2024-12"},
    {"2025-01-01 00:00", 1735689600, "2025-W01", "2025-01"},
    {"2026-12-27 Sun 23:59:59", 1798415999, "2026-W52", "2026-12"},
    {"2026-12-28 Mon 00:00", 1798416000, "2026-W53", "2026-12"},
    {"2027-01-03 Sun 23:59:59", 1799020799, "2026-W53", "2027-01"},
    {"2027-01-04 Mon 00:00", 1799020800, "2027-W01", "2027-01"},
    {"2028-02-29 12:00 leap day", 1835438400, "2028-W09", "2028-02"},
    {"2028-03-01 00:00", 1835481600, "2028-W09", "2028-03"},
    {"1969-12-31 23:59:59", -1, "1970-W01", "1969-12"},
};

TEST(Periods, WeekAndMonthIdsAtTheirBoundaries) {
    for (const PeriodCase& c : kCases) {
        EXPECT_EQ(Periods::CurrentId(LeaderboardType::Week, c.unix), c.week) << c.when;
        EXPECT_EQ(Periods::CurrentId(LeaderboardType::Month, c.unix), c.month) << c.when;
        EXPECT_EQ(Periods::CurrentId(LeaderboardType::AllTime, c.unix), "all") << c.when;
    }
}

TEST(Periods, IdsSortInTimeOrder) {
    // Retiring old boards relies on this.
    for (std::int64_t t = 1700000000; t < 1900000000; t += 86400 * 3) {
        // Seven days on is always the next week, so the id must grow; a day on is often the same
        // month, so equal ids pass.
        EXPECT_LT(Periods::CurrentId(LeaderboardType::Week, t), Periods::CurrentId(LeaderboardType::Week, t + 86400 * 7));
        EXPECT_LE(Periods::CurrentId(LeaderboardType::Month, t), Periods::CurrentId(LeaderboardType::Month, t + 86400));
    }
}

TEST(Periods, APeriodStartsAtTheFirstSecondOfItsId) {
    EXPECT_FALSE(Periods::StartOf(LeaderboardType::AllTime, 1798416000));
    for (const PeriodCase& c : kCases) {
        for (LeaderboardType type : {LeaderboardType::Week, LeaderboardType::Month}) {
            auto start = Periods::StartOf(type, c.unix);
            ASSERT_TRUE(start) << c.when;
            EXPECT_LE(*start, c.unix) << c.when;
            EXPECT_EQ(Periods::CurrentId(type, *start), Periods::CurrentId(type, c.unix)) << c.when;
            // A different id one second earlier pins the exact boundary: for time 0 the week must
            // start on Monday 1969-12-29, at -259200.
            EXPECT_NE(Periods::CurrentId(type, *start - 1), Periods::CurrentId(type, c.unix)) << c.when;
        }
    }
}

}  // namespace
}  // namespace server
