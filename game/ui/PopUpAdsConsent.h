#pragma once

#include "game/kit/PopUp.h"

namespace engine {
class Node;
}

namespace game {

// Asks once, before the first ad is requested, whether the game may show the studio's videos for
// rewards. The answer goes to the ad controller, which keeps it in the profile; the popup only
// closes through one of its two buttons.
class PopUpAdsConsent : public PopUp {
public:
    static PopUp& Build(engine::Node& node);

    void Answer(bool allowed);
};

}  // namespace game
