#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace studio {

// Turns the server's studio answers into text for the terminal. Each returns
// none when the answer does not have the expected shape.
class ServerReports {
public:
    // The `WriteToUs` documents, oldest first.
    static std::optional<std::string> Messages(std::string_view body);
    static std::optional<std::string> Leaderboard(std::string_view body);
    static std::optional<std::string> Periods(std::string_view body);
    // Accepts 16/17/18 or allTime/week/month; none for anything else.
    static std::optional<std::string> LeaderboardType(std::string_view given);
};

}  // namespace studio
