#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// One row of a leaderboard list.
struct LeaderBoardPlayerStats {
    std::int32_t stars = 0;
    std::string userName;
    std::string countryCode;
    // The name is drawn in gold.
    bool isVIP = false;
    bool isUser = false;
    // An empty spacer row, so the last rows can scroll above the pinned row.
    bool isHelpCell = false;
};

// One of the six lists (world or country, week, month or all time) as the server last sent it.
struct LeaderBoardObject {
    // Rows at or below this many stars keep the gold flag their player sent.
    static constexpr std::int32_t kGoldNamesAbove = 20;
    static constexpr int kSpacerRows = 2;

    // The rows, best first.
    std::vector<LeaderBoardPlayerStats> LeaderBoard;
    // The player's own row, pinned at the bottom.
    LeaderBoardPlayerStats playerStats;
    // The player's position from the server, from 0; -1 for none.
    std::int32_t userPlace = -1;
    // The player's row in `LeaderBoard`, or -1.
    std::int32_t userIndex = -1;

    // Fills the list from a leaderboard answer element (its "data" → "result" and "userResult"), `own` becoming the
    // pinned row. A row whose metadata does not parse shows under the name "user". False (logged, the list left as
    // it was) for an answer without the fields of their types.
    bool ReadAnswer(const nlohmann::json& element, std::string_view playerId, std::string_view goldNames,
                    LeaderBoardPlayerStats own);
    bool Empty() const { return LeaderBoard.empty(); }
    void Clear() { *this = LeaderBoardObject{}; }
};

}  // namespace game
