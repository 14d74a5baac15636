#pragma once

#include "game/kit/PopUp.h"
#include "game/services/Languagecontroller.h"

namespace engine {
class Node;
}

namespace game {

// A popup that a later feature fills (settings, rate us, no video, notifications, quitting the
// champions quiz): its title and a close button, so every id the game opens is registered.
class PopUpPlaceholder : public PopUp {
public:
    static PopUp& Build(engine::Node& node, const Languagecontroller::Translations& title);
};

}  // namespace game
