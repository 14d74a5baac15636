#pragma once

#include <cstdint>

#include "game/kit/PopUp.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class KitButton;

// "out_of_hearts": the time to the next heart, a full refill for coins, and one heart for a video.
// It counts down with the heart timer and closes itself when the heart arrives.
class PopUpOutOfHearts : public PopUp {
public:
    // Coins for a full refill of the pool.
    static constexpr std::int32_t refillCost = 200;

    PopUpOutOfHearts(engine::Text& hearthTimer, engine::Text& refillCostText, KitButton& videoButton);

    // Builds the popup into the manager's node.
    static PopUpOutOfHearts& Build(engine::Node& node);

    void RefiellHearths();
    void Get1Heart();
    void ClosePopUp() override;

    // Seconds left to the next heart, as shown.
    std::int64_t time = 0;

protected:
    void OnFirstShown() override;

private:
    engine::Routine CountDown();
    void ShowTime();

    engine::Text& hearthTimer;
    engine::Text& refillCostText;
    KitButton& videoButton;
};

}  // namespace game
