#pragma once

#include <cstdint>

#include "game/state/LevelProgress.h"

namespace game {

// The champions quiz of the day. Its questions are copies, never the levels' own.
struct ChampionObject {
    std::int32_t questionSolved = 0;
    LevelProgress levelProgress;
    bool needsToTakePrize = false;
    bool isFromVideo = false;
    bool needsToDelete = false;

    bool operator==(const ChampionObject&) const = default;
};

}  // namespace game
