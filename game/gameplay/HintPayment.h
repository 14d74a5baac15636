#pragma once

#include "game/state/GameData.h"

namespace game {

enum class HintPaid {
    freeHint,   // one of the free hints
    coins,      // `hintCost` coins
    needsStore, // neither: nothing was taken, the coin store should open
};

// Pays for one hint: a free hint while there are any, otherwise `hintCost` coins (counted as
// spent). The hint itself is counted only when paid.
HintPaid PayForHint(GameData& profile, int hintCost);

}  // namespace game
