/*
 * Charges the profile for one hint, free hints first and coins second; a failed payment returns
 * before the usage counter, leaving the profile unchanged.
 */
#include "game/gameplay/HintPayment.h"

namespace game {

HintPaid PayForHint(GameData& profile, int hintCost) {
    HintPaid paid = HintPaid::freeHint;
    if (profile.freeHintsAmount > 0) {
        --profile.freeHintsAmount;
    } else if (profile.coins < hintCost) {
        return HintPaid::needsStore;
    } else {
        profile.coins -= hintCost;
        profile.totalCoinsSpend += hintCost;
        paid = HintPaid::coins;
    }
    ++profile.totalHintUsed;
    return paid;
}

}  // namespace game
