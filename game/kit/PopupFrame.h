#pragma once

#include <string_view>

#include "engine/core/Geometry.h"
#include "game/services/Languagecontroller.h"

namespace engine {
class Animator;
class Button;
class Node;
class OpacityGroup;
class Text;
}  // namespace engine

namespace game {

class KitButton;

// The parts of a popup's frame that its builder fills.
struct PopupFrame {
    engine::Node& root;            // the popup's node, full screen
    engine::Button& backdrop;      // the dim behind the dialog (PopUp::closePopUpBlackButton)
    engine::Node& dialog;          // the card, scaled and faded by the animations
    engine::Node& body;            // the padded inside of the card, below the title
    engine::Text* title;           // null without a title key
    KitButton* close;              // the close button in the corner, when asked for
    engine::Animator& animator;    // "Show" (played by PopUp when it first shows) and "Hide"
};

struct PopupFrameOptions {
    engine::Vec2 dialogSize{920, 1100};
    const Languagecontroller::Translations* title = nullptr;
    bool closeButton = true;
};

// The frame every popup shares: the screen dimmed to 60 %, a card with a soft shadow that scales
// up from 0.9 and fades in over 200 ms (out-back), and leaves in 150 ms. Builds into the popup's
// node (given by the popup manager); the backdrop and the close button only click, the popup
// decides what they do.
PopupFrame BuildPopupFrame(engine::Node& popupNode, const PopupFrameOptions& options = {});

}  // namespace game
