#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/state/ChampionObject.h"
#include "game/state/LevelProgress.h"
#include "game/state/QuestionProgress.h"

namespace game {

// One content database with the player's progress in it. Fields in save order.
struct LevelsDataBase {
    std::vector<LevelProgress> levelProgresses;
    std::int32_t dataBase = 0;
    std::int32_t version = 0;
    std::int32_t stars = 0;
    std::int32_t questionSolved = 0;
    std::int32_t allTimeStars = 0;
    std::int32_t weekStars = 0;
    std::int32_t monthStars = 0;
    std::optional<ChampionObject> championObject;
    std::int32_t championQuestionSolvedDay = 0;
    // Questions not yet drawn for a champions quiz; only their content fields are read.
    std::optional<std::vector<QuestionProgress>> championObjectQuestionList;

    bool operator==(const LevelsDataBase&) const = default;
};

}  // namespace game
