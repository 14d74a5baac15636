#pragma once

#include "game/kit/PopUp.h"

namespace engine {
class Node;
}

namespace game {

// Tells the player that no video can be shown just now; its button closes it.
class PopUpNoAds : public PopUp {
public:
    static PopUp& Build(engine::Node& node);
};

}  // namespace game
