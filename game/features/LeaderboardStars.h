#pragma once

#include <cstdint>
#include <string>

#include "game/state/GameData.h"
#include "protocol/LeaderboardProtocol.h"

namespace game::Utilities {

// The database with the most `stars`, the first in list order on a tie; null with none.
const LevelsDataBase* GetDataBaseWithMostStars(const GameData& profile);

// The enum name of a database ("data_worldwide"); its number as text when it names no member.
std::string DataBaseEnumName(const LevelsDataBase& dataBase);

// The stars reported for a period: the most over the databases of `weekStars`, `monthStars` or `stars`; 0 with no
// database. For all time it also copies each database's `stars` into `allTimeStars`.
std::int32_t GetLeaderBoardMostStars(GameData& profile, protocol::LeaderboardType type);

// A new period began: the week or month counts start again at 0. For all time every database's `allTimeStars`
// becomes the current database's, so no star is lost.
void ResetStarsInAlldataBases(GameData& profile, protocol::LeaderboardType type);

// The period id the player last stored for `type` (`allTimeId`, `weekId`, `monthId`).
std::string& StoredLeaderboardId(GameData& profile, protocol::LeaderboardType type);

}  // namespace game::Utilities
