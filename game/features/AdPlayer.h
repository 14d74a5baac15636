#pragma once

#include <functional>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "game/features/AdInventory.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class KitButton;

// Plays one house ad over everything, popups included: the clip (a picture or a looping sprite
// sheet) with a countdown; when it reaches zero the reward is earned and a close button appears.
// The back key closes it at any time, early or not. A tap on the clip opens its web address.
// Lives on the boot scene's persistent managers, hidden between ads.
class AdPlayer : public engine::Component {
public:
    struct Showing {
        engine::Sprite sheet;
        HouseAdClip clip;
        // Runs once when the countdown ends; empty for an ad without a reward.
        std::function<void()> rewardEarned;
        // Runs once when the viewer closes the ad (the close button or the back key).
        std::function<void()> closed;
    };

    AdPlayer();
    ~AdPlayer() override;

    // The player, or null.
    static AdPlayer* instance;

    // Builds the hidden overlay under `parent` (a node spanning the screen).
    static AdPlayer& Build(engine::Node& parent);

    // False when an ad is already playing.
    bool Play(Showing showing);
    // Takes the ad off the screen without calling anything back (its ad is gone).
    void Stop();
    // The close button, and the back key.
    void Close();
    bool IsPlaying() const { return playing; }
    // Whole seconds left, as the countdown shows them.
    int SecondsLeft() const;

    engine::Image* clipImage = nullptr;
    engine::Node* countdown = nullptr;
    engine::Text* seconds = nullptr;
    KitButton* closeButton = nullptr;

    unsigned PointerHandling() const override { return HandlesPress; }
    bool IsRaycastTarget() const override { return true; }
    void OnPointerClick(const engine::PointerEvent& event) override;
    void OnFocusLost() override;

protected:
    void Update(double deltaTime) override;

private:
    void ShowFrame();
    void Hide();

    Showing current;
    bool playing = false;
    bool earned = false;
    double remaining = 0;
    double played = 0;
};

}  // namespace game
