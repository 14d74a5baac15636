#pragma once

#include "game/kit/PopUp.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class KitButton;

// Announces the level the player's stars just opened (the main menu's `nextUnlockedLevel`), then
// moves the menu on to the next locked level.
class PopUpNewLevel : public PopUp {
public:
    static PopUp& Build(engine::Node& node);

    // Closes the popup.
    void LetsGoClick();

    engine::Text* levelTitle = nullptr;
    KitButton* letsGoButton = nullptr;

protected:
    void OnFirstShown() override;
};

}  // namespace game
