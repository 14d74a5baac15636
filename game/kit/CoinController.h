#pragma once

#include <cstdint>
#include <string>

#include "game/kit/BalanceCounter.h"

namespace engine {
class Node;
}

namespace game {

class GameData;

// A coin counter on screen: the profile's coins.
class CoinController : public BalanceCounter {
public:
    CoinController(engine::Text& coinText, GameData& profile);
    ~CoinController() override;

    // The last one created, or null.
    static CoinController* Instance;

    void UpdateCoins() { ShowBalance(); }
    void UpdateTextCoinsAnim(std::int64_t num) { AddShown(num); }

    // Every counter on screen shows the balance again (after coins are spent).
    static void RefreshAllShown();
    // Every counter on screen adds `num` (a coin landed).
    static void AddToAllShown(std::int64_t num);

protected:
    std::int64_t Balance() const override;

private:
    GameData& profile;
};

// A coin counter pill (icon and amount) whose number a CoinController keeps.
CoinController& BuildCoinCounter(engine::Node& parent, std::string name, GameData& profile, float width = 300);

}  // namespace game
