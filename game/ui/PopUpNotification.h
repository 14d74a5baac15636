#pragma once

#include <cstdint>

#include "game/kit/PopUp.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class KitButton;

// The come-back bonus ("notifications"): on opening it credits every due reminder bonus and the
// coins and hints received by push, all at once, and shows the sum; its button flies the coins
// to the counter and closes it. The credit happens on opening, so closing any way pays nothing
// twice.
class PopUpNotification : public PopUp {
public:
    static PopUp& Build(engine::Node& node);

    // The collect button: the coin flight, then closing.
    void CollectClick();

    std::int32_t coinsToCollect = 0;
    std::int32_t hintsToCollent = 0;

    engine::Image* coinSprite = nullptr;
    engine::Image* hintsSprite = nullptr;
    engine::Text* amountText = nullptr;
    KitButton* collectButton = nullptr;

protected:
    void OnFirstShown() override;

private:
    // Adds the due bonuses and the pending push amounts to what this popup collects, clearing them.
    void TakeDueAmounts();
    void Credit();
};

}  // namespace game
