/*
 * Maps a Unix time to the id and the start of the leaderboard period that holds it, in UTC. Times
 * are first reduced to a day number counted from 1970-01-01, and FromDays and ToDays convert
 * between that number and a calendar date. CurrentId formats the id through IdOf and remembers
 * recent answers per thread, while StartOf computes its result on each call.
 */
#include "server/Periods.h"

#include <cstdio>
#include <iterator>
#include <vector>

namespace server {
namespace {

struct CivilDate {
    std::int64_t year;
    int month;  // 1..12
    int day;    // 1..31
};

// Plain division rounds toward zero and would put the second before 1970 into day 0; this gives -1
// for -1 / 86400.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Days since 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's algorithm).
CivilDate FromDays(std::int64_t days) {
    // Counts from March 1 of year 0, so that the leap day ends a year, in eras of 400 years or
    // 146097 days. Day 0 becomes 719468: era 4, year 369 of it, day 306 of the year, mp 10, hence
    // January 1, 1970.
    days += 719468;
    std::int64_t era = FloorDiv(days, 146097);
    std::int64_t dayOfEra = days - era * 146097;
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    std::int64_t mp = (5 * dayOfYear + 2) / 153;
    int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// The inverse of FromDays: January and February count as months 10 and 11 of the year before, so
// 1970-01-01 gives 0 again.
std::int64_t ToDays(std::int64_t year, int month, int day) {
    year -= month <= 2 ? 1 : 0;
    std::int64_t era = FloorDiv(year, 400);
    std::int64_t yearOfEra = year - era * 400;
    std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::string IdOf(protocol::LeaderboardType type, std::int64_t days) {
    char text[32];
    switch (type) {
        case protocol::LeaderboardType::AllTime: return "all";
        case protocol::LeaderboardType::Month: {
            CivilDate date = FromDays(days);
            std::snprintf(text, sizeof text, "%04lld-%02d", static_cast<long long>(date.year), date.month);
            return text;
        }
        case protocol::LeaderboardType::Week: {
            // The ISO week belongs to the year of its Thursday.
            std::int64_t weekday = (days + 3) - FloorDiv(days + 3, 7) * 7;  // 1970-01-01 was a Thursday; Monday = 0
            // Friday 2027-01-01 has weekday 4, so its Thursday is 2026-12-31. That is 364 days
            // after January 1, 2026, and 364 / 7 + 1 gives "2026-W53".
            std::int64_t thursday = days - weekday + 3;
            std::int64_t isoYear = FromDays(thursday).year;
            std::int64_t week = (thursday - ToDays(isoYear, 1, 1)) / 7 + 1;
            std::snprintf(text, sizeof text, "%04lld-W%02lld", static_cast<long long>(isoYear),
                          static_cast<long long>(week));
            return text;
        }
    }
    return "all";
}

}  // namespace

std::string Periods::CurrentId(protocol::LeaderboardType type, std::int64_t unixSeconds) {
    std::int64_t days = FloorDiv(unixSeconds, 86400);
    // Every request of every batch asks, and the answer changes once a day at most.
    struct Known {
        protocol::LeaderboardType type;
        std::int64_t days;
        std::string id;
    };
    // One cache per thread needs no lock. The day is part of the key, so an entry cannot outlive
    // its day's answer.
    thread_local std::vector<Known> known;
    for (const Known& entry : known) {
        if (entry.type == type && entry.days == days) return entry.id;
    }
    std::string id = IdOf(type, days);
    // Room for one entry per type; the oldest goes first, which clears out past days.
    if (known.size() == std::size(protocol::kLeaderboardTypes)) known.erase(known.begin());
    known.push_back({type, days, id});
    return id;
}

std::optional<std::int64_t> Periods::StartOf(protocol::LeaderboardType type, std::int64_t unixSeconds) {
    std::int64_t days = FloorDiv(unixSeconds, 86400);
    switch (type) {
        case protocol::LeaderboardType::AllTime: return std::nullopt;
        case protocol::LeaderboardType::Month: {
            CivilDate date = FromDays(days);
            return ToDays(date.year, date.month, 1) * 86400;
        }
        case protocol::LeaderboardType::Week: {
            // Day 0 was a Thursday, so weekday is 3 and the week starts at day -3, Monday
            // 1969-12-29.
            std::int64_t weekday = (days + 3) - FloorDiv(days + 3, 7) * 7;  // Monday = 0
            return (days - weekday) * 86400;
        }
    }
    return std::nullopt;
}

std::string Periods::TypeName(protocol::LeaderboardType type) {
    switch (type) {
        case protocol::LeaderboardType::AllTime: return "allTime";
        case protocol::LeaderboardType::Week: return "week";
        case protocol::LeaderboardType::Month: return "month";
    }
    // For a value outside the cases above, in line with the "all" of IdOf.
    return "allTime";
}

}  // namespace server
