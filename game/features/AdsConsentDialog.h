#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace game {

class KitButton;

// Asks, once, whether the game may show the studio's videos for rewards. It stands above every
// scene and popup, as a system's consent form does, so a reward button inside a popup can ask;
// it has the look of the game's popups and closes only through its two buttons. The answer goes
// to the ad controller. Lives on the boot scene's persistent managers, hidden until asked.
class AdsConsentDialog : public engine::Component {
public:
    AdsConsentDialog();
    ~AdsConsentDialog() override;

    // The dialog, or null.
    static AdsConsentDialog* instance;

    // Builds the hidden dialog under `parent` (a node spanning the screen).
    static AdsConsentDialog& Build(engine::Node& parent);

    void Open();
    void Answer(bool allowed);
    bool IsOpen() const { return open; }

    KitButton* allowButton = nullptr;
    KitButton* declineButton = nullptr;

    void OnFocusLost() override;

private:
    bool open = false;
};

}  // namespace game
