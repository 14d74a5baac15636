#pragma once

#include <array>

#include "game/kit/PopUp.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class KitButton;

// Five stars to rate the game. A good rating goes to the game's page in the store, a low one to
// the write-to-us popup; either way the game stops asking.
class PopUpRateUs : public PopUp {
public:
    static constexpr int kStarCount = 5;

    // Shows (or queues) the popup; its close buttons appear after `secToExitApear` seconds.
    static PopUpRateUs* Open(float secToExitApear);
    static PopUp& Build(engine::Node& node);

    // The rating flow both the popup and the strips end in. The desktop has no in-app review, so
    // the store page, where a rating is given, opens instead (false when it could not open).
    static bool InAppReview();
    // Star i shows filled for i < amount.
    static void FillStars(const std::array<engine::Image*, kStarCount>& filled, int amount);
    // With a right-to-left system language the row runs from the right: stars 0 and 4, 1 and 3
    // change places.
    static void MirrorStarsForTheSystemLanguage(const std::array<engine::Node*, kStarCount>& stars);

    void StarClick(int amount);
    void SubmitClick();

    int starAmount = 0;
    float secToExitApear = 0;
    std::array<engine::Node*, kStarCount> stars{};
    std::array<engine::Image*, kStarCount> filledStars{};
    KitButton* exitButton = nullptr;
    KitButton* notThanksButton = nullptr;
    KitButton* submitButton = nullptr;

protected:
    void OnFirstShown() override;
};

}  // namespace game
