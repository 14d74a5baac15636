#pragma once

#include <cstdint>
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

// The `hasFullLogo` of the level's first question with this picture; false when none has it.
bool CheckIfFinishLevelByImageNameHasFullLogo(std::string_view imageName, const LevelProgress& level);

}  // namespace game
