/*
 * Keeps a list of the existing coin counters so that one call can update those on screen.
 * Constructors add to the list and destructors remove from it, so it holds no dangling pointers.
 * Refreshing rereads the profile's coins, while adding changes only the shown numbers.
 */
#include "game/kit/CoinController.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Node.h"
#include "game/kit/Counter.h"
#include "game/kit/Icon.h"
#include "game/state/GameData.h"

namespace game {
namespace {

std::vector<CoinController*>& Live() {
    static std::vector<CoinController*> live;
    return live;
}

}  // namespace

CoinController* CoinController::Instance = nullptr;

CoinController::CoinController(engine::Text& coinText, GameData& gameData) : BalanceCounter(coinText), profile(gameData) {
    Instance = this;
    Live().push_back(this);
}

CoinController::~CoinController() {
    std::erase(Live(), this);
    // The newest surviving counter takes over. With A, B and C created in that order, destroying C
    // makes B the instance, while destroying A leaves C.
    if (Instance == this) Instance = Live().empty() ? nullptr : Live().back();
}

std::int64_t CoinController::Balance() const { return profile.coins; }

void CoinController::RefreshAllShown() {
    for (CoinController* counter : Live())
        if (counter->IsLive()) counter->UpdateCoins();
}

void CoinController::AddToAllShown(std::int64_t num) {
    for (CoinController* counter : Live())
        if (counter->IsLive()) counter->UpdateTextCoinsAnim(num);
}

CoinController& BuildCoinCounter(engine::Node& parent, std::string name, GameData& profile, float width) {
    const CounterParts parts = BuildCounter(parent, std::move(name), Icons::coin, width);
    return parts.node.AddComponent<CoinController>(parts.amount, profile);
}

}  // namespace game
