/*
 * Pays for five hints in a row from one profile to check the order in which the means of payment
 * are used up.
 */
#include "game/gameplay/HintPayment.h"

#include <vector>

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(HintPayment, FreeHintsFirstThenCoinsThenTheStore) {
    // Two free hints and enough coins for one paid hint, at 50 coins each.
    GameData profile;
    profile.freeHintsAmount = 2;
    profile.coins = 70;
    // The third hint takes 70 down to 20. That is below the price of 50, so later requests ask for
    // the store and change nothing.
    const std::vector<HintPaid> expected{HintPaid::freeHint, HintPaid::freeHint, HintPaid::coins,
                                         HintPaid::needsStore, HintPaid::needsStore};
    const std::vector<int> coinsAfter{70, 70, 20, 20, 20};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(PayForHint(profile, 50), expected[i]) << i;
        EXPECT_EQ(profile.coins, coinsAfter[i]) << i;
    }
    EXPECT_EQ(profile.freeHintsAmount, 0);
    EXPECT_EQ(profile.totalCoinsSpend, 50);
    // Two free hints and one paid one; the refused requests are not counted.
    EXPECT_EQ(profile.totalHintUsed, 3);
}

}  // namespace
}  // namespace game
