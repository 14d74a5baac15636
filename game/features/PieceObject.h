#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/features/LuckyWheelController.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

// One piece of the lucky wheel: a 45° slice from the hub to the rim, pointing away from the hub,
// with the prize's icon near the rim and its amount below it.
class PieceObject : public engine::Component {
public:
    // Builds piece `index` (0 to 7) into `wheel`: named "Piece <index + 1>", its tip on the wheel's
    // centre, `radius` long, turned 45 × index degrees counter-clockwise.
    static PieceObject& Build(engine::Node& wheel, int index, float radius);

    // Draws the piece from its prize: colour, icon and amount.
    void SetValues(int pieceNo, const LuckyWheelController::PieceFeatures& features);
    // Draws the amount again (in the current language for a heart refill).
    void UpdateValues(const LuckyWheelController::PieceFeatures& features);

    engine::Image* backgroundImage = nullptr;
    engine::Image* rewardIcon = nullptr;
    engine::Text* rewardAmount = nullptr;
    LuckyWheelController::RewardEnum rewardCategory = LuckyWheelController::RewardEnum::Coins;
    std::int32_t index = 0;
};

}  // namespace game
