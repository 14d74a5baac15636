/*
 * Converts between wall-clock fields, their fixed 19-character text and Unix seconds. Parse is the
 * strict reverse of ToText for years 0 to 9999, so a valid value written out reads back equal.
 * FromUnix keeps to the same ranges: Parse refuses second 60, so a leap second has to be folded
 * into 59 before it is written.
 */
#include "engine/platform/LocalDateTime.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table starts at January, so `month` must already be 1 to 12. Leap years follow the
    // century rule: February has 28 days in 1900 but 29 in 2000.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads exactly `digits` decimal digits at `position`.
std::optional<int> ReadNumber(std::string_view text, std::size_t position, std::size_t digits) {
    if (position + digits > text.size()) return std::nullopt;
    int value = 0;
    const char* first = text.data() + position;
    const char* last = first + digits;
    // Each character is checked first because from_chars would accept "-5" and would stop quietly
    // after the 1 in "1x".
    for (const char* c = first; c != last; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
    }
    std::from_chars(first, last, value);
    return value;
}

}  // namespace

std::string LocalDateTime::ToText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    const auto year = ReadNumber(text, 0, 4);
    const auto month = ReadNumber(text, 5, 2);
    const auto day = ReadNumber(text, 8, 2);
    const auto hour = ReadNumber(text, 11, 2);
    const auto minute = ReadNumber(text, 14, 2);
    const auto second = ReadNumber(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    // The month is tested before the day, so DaysInMonth never indexes its table with month 0 or
    // 13.
    if (*month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) || *hour > 23 ||
        *minute > 59 || *second > 59)
        return std::nullopt;
    return LocalDateTime{*year, *month, *day, *hour, *minute, *second};
}

LocalDateTime LocalDateTime::FromUnix(long long unixSeconds) {
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    ::localtime_r(&time, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
            local.tm_sec > 59 ? 59 : local.tm_sec};  // a leap second counts as the one before
}

LocalDateTime LocalDateTime::Now() { return FromUnix(static_cast<long long>(std::time(nullptr))); }

}  // namespace engine
