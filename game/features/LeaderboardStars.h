#pragma once

#include <string>

#include "game/state/GameData.h"

namespace game::Utilities {

// The database with the most `stars`, the first in list order on a tie; null with none.
const LevelsDataBase* GetDataBaseWithMostStars(const GameData& profile);

// The enum name of a database ("data_worldwide"); its number as text when it names no member.
std::string DataBaseEnumName(const LevelsDataBase& dataBase);

}  // namespace game::Utilities
