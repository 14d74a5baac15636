#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/LevelProgress.h"
#include "game/state/LevelsDataBase.h"

namespace game {

// Lookups over the level model that several screens share.

// The first database whose `dataBase` is `currentDataBase`, or null.
LevelsDataBase* FindDataBase(std::vector<LevelsDataBase>& dataBases, std::int32_t currentDataBase);

// Questions of the level whose `isDone` is set.
int CountSolvedQuestions(const LevelProgress& level);

// The first locked level in list order, or null.
LevelProgress* NextLevelToUnlock(LevelsDataBase& dataBase);

// A VIP level's own title in the language (its "en" title when that language has
// none); any other level is numbered: the localised level title, a space, its number.
std::string LevelTitle(const LevelProgress& level, const std::string& languageCode,
                       std::string_view localizedLevelTitle);

// The `hasFullLogo` of the level's first question with this picture; false when none has it.
bool CheckIfFinishLevelByImageNameHasFullLogo(std::string_view imageName, const LevelProgress& level);

}  // namespace game
