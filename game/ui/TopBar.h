#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Node;
}

namespace game {

class MainMenuController;

// The bar over every screen of the main scene: back (on every screen but the level map), settings
// (on the level map only), and the coin and star counters that rewards fly to. A tap on the coins
// opens the store.
class TopBar : public engine::Component {
public:
    static constexpr float kHeight = 170;

    // Builds the bar along the top of `parent` and wires it into `menu`.
    static TopBar& Build(engine::Node& parent, MainMenuController& menu);
};

}  // namespace game
