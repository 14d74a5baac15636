#pragma once

#include <vector>

#include "game/gameplay/ILetter.h"

namespace game {

// The outcome of judging a full board.
struct JudgeResult {
    // Every tile is green.
    bool solved = false;
    // Keys to hand back to the keyboard, in board order (empty when solved).
    std::vector<ILetter*> keysToReturn;
};

}  // namespace game
