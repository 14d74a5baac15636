#pragma once

#include <array>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace game {

// The rate-us strip: five stars in a band at the top of the level map or in gameplay. A good
// rating goes to the store page, a low one opens the rate-us popup; the close button keeps the
// strip away for the rest of the run.
class FlowingRateUs : public engine::Component {
public:
    static constexpr int kStarCount = 5;

    // Builds the strip (a node "RateUs" of `size`, placed by the caller) into `parent`.
    static FlowingRateUs& Build(engine::Node& parent, engine::Vec2 size, bool isGameplay);

    explicit FlowingRateUs(bool gameplay) : isGameplay(gameplay) {}

    void StarClick(int starAmount);
    void CloseClick();
    void OpenRateUsPopUp();
    // Gives the level list its regular top edge back, when there is one, and hides the strip.
    void FadeOutSpaceInMenu();

    bool isGameplay;
    std::array<engine::Node*, kStarCount> stars{};
    std::array<engine::Image*, kStarCount> filledStars{};

protected:
    void OnEnable() override;
};

}  // namespace game
