#pragma once

#include <cstdint>
#include <string>

#include "game/kit/BalanceCounter.h"

namespace engine {
class Node;
}

namespace game {

class GameData;

// A star counter on screen: the current database's stars (0 without one).
class StarController : public BalanceCounter {
public:
    StarController(engine::Text& starText, GameData& profile);
    ~StarController() override;

    // The last one created, or null.
    static StarController* Instance;

    void UpdateStars() { ShowBalance(); }
    void UpdateTextStarAnim(std::int64_t num) { AddShown(num); }

    static void RefreshAllShown();
    // Every counter on screen adds `num` (a star landed).
    static void AddToAllShown(std::int64_t num);

protected:
    std::int64_t Balance() const override;

private:
    GameData& profile;
};

// A star counter pill (icon and amount) whose number a StarController keeps.
StarController& BuildStarCounter(engine::Node& parent, std::string name, GameData& profile, float width = 300);

}  // namespace game
