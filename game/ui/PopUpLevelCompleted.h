#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
#include "game/kit/PopUp.h"

namespace engine {
class Node;
class OpacityGroup;
class Text;
}  // namespace engine

namespace game {

class KitButton;

// The reward for finishing a level: after a pause the amount shows, then the choice between taking
// it and watching a video for a multiple of it, then the no-thanks button.
class PopUpLevelCompleted : public PopUp {
public:
    // The video's multiple of the reward.
    static constexpr std::int32_t kClaimAmountMultiply = 3;
    static constexpr double kAmountDelay = 3;
    static constexpr double kClaimButtonsDelay = 0.5;
    static constexpr double kNoThanksDelay = 1;

    static PopUp& Build(engine::Node& node);

    std::int32_t claimAmountMultipy = kClaimAmountMultiply;
    std::int32_t coinsAnountPresent = 0;

    // Takes the reward as it is.
    void NoThanksClick();
    // Watches a video for `claimAmountMultipy` times the reward.
    void ClaimClick();
    // Pays `amount`, flies the coins to the counter and closes.
    void GetCoinsClaim(std::int32_t amount);

    engine::Node* claim = nullptr;
    engine::Text* amountText = nullptr;
    engine::Node* claimButtons = nullptr;
    KitButton* claimButton = nullptr;
    KitButton* noThanksButton = nullptr;
    engine::OpacityGroup* levelStrip = nullptr;

protected:
    void OnFirstShown() override;

private:
    engine::Routine Reveal();
    engine::RoutineId revealRoutine = 0;
    bool paid = false;
};

}  // namespace game
