#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
#include "game/kit/PopUp.h"

namespace engine {
class Button;
class Image;
class Node;
class OpacityGroup;
class Text;
}  // namespace engine

namespace game {

class KitButton;

// "watch_video": rewarded videos for 25 coins each, filling a bar through tiers of 3, 5, 7 and 9
// videos; the last video of a tier also pays its bonus of coins and free hints. The progress
// starts again on the first opening of a later day.
//
// Nodes: watch_video/Dialog/Body/Description | Bar/Fill|Text|Present | Bubble | Timer | Watch | Block.
class PopUpWatchVideo : public PopUp {
public:
    static PopUp& Build(engine::Node& node);

    // The watch button: a rewarded video, and the button locked for a second.
    void WatchClick(engine::Button& button);
    // Shows the bonus of the tier in progress for two seconds.
    void BubbleActive();
    // What one watched video pays; then the bar moves.
    void OnRewardedAdFromVideo();
    // No video: the no-ads popup is already asked for; this one makes way and comes back after it.
    void OnRewardedAdsFail();

    // The tier in progress, from the profile.
    void CheckAmounts();

    std::int32_t currentIndex = 1;
    std::int32_t currentAmountPrize = 3;
    float currentAmount = 0;
    bool isFirstBubbleActive = false;

    engine::Text* videoText = nullptr;
    engine::Image* videoFillAmount = nullptr;
    engine::Node* blockImage = nullptr;
    engine::Node* bubble = nullptr;
    engine::Text* bubbleCoinText = nullptr;
    engine::Text* bubbleHintText = nullptr;
    engine::Node* presentPos = nullptr;
    KitButton* watchButton = nullptr;

protected:
    void OnFirstShown() override;

private:
    engine::Routine UpdateProgress();
    void DrawBar();
};

}  // namespace game
