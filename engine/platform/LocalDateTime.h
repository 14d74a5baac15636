#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A wall-clock date and time in the player's time zone. Reminders are kept in this form so
// one set for 10:50 still fires at 10:50 after a daylight-saving change or a move abroad.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to the month's length
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const LocalDateTime&) const = default;

    // "2026-12-23 18:05:00".
    std::string ToText() const;
    // Nothing for any other shape or a field out of range (13th month, 30 February, 24:00).
    static std::optional<LocalDateTime> Parse(std::string_view text);

    static LocalDateTime FromUnix(long long unixSeconds);
    static LocalDateTime Now();
};

}  // namespace engine
