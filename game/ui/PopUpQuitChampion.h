#pragma once

#include "game/kit/PopUp.h"

namespace engine {
class Node;
}  // namespace engine

namespace game {

class KitButton;

// Asks before a champions question that can still be played is left: quitting costs one heart,
// shared by every question of the run, and goes back to the level map.
class PopUpQuitChampion : public PopUp {
public:
    static PopUp& Build(engine::Node& node);

    void QuitChampion();

    KitButton* quitButton = nullptr;
};

}  // namespace game
