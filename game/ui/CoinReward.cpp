/*
 * Adds the coins to the balance first and only then picks how to show them, so the payment does
 * not depend on the menu.
 */
#include "game/ui/CoinReward.h"

#include "game/kit/CoinController.h"
#include "game/kit/Utilities.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"

namespace game {

void PayCoins(std::int32_t amount, const engine::Node& from) {
    // Zero and negative amounts change nothing.
    if (amount <= 0) return;
    GameData::Instance().coins += amount;
    MainMenuController* menu = MainMenuController::instance;
    if (menu && menu->coinAnimTarget && menu->mainCanvas) {
        Utilities::Animation(from, *menu->mainCanvas, *menu->coinAnimTarget, amount);
    } else {
        CoinController::RefreshAllShown();
    }
}

}  // namespace game
