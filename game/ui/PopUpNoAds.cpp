/*
 * Builds the notice that no video is available, a dialog that holds no state and whose buttons do
 * nothing but close it.
 */
#include "game/ui/PopUpNoAds.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"

namespace game {

using engine::RectTransform;

PopUp& PopUpNoAds::Build(engine::Node& node) {
    constexpr engine::Vec2 kDialog{920, 720};
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &Languagecontroller::no_ads_available_title});
    auto& popup = node.AddComponent<PopUpNoAds>();
    // Hands the backdrop to the base popup as its closing button; unlike the reward popups, this
    // one leaves canClosePopUp alone, since closing loses nothing.
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });

    BuildIcon(frame.body, "Icon", Icons::video, 200)
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 20}, {200, 200}, {0.5f, 0}));
    KitButton& button = BuildButton(frame.body, "TryAgain", ButtonKind::primary, Languagecontroller::no_ads_available_button);
    button.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    button.tapSound.clear();  // closing plays the click
    // Despite the node's name, no new video is requested here: the player has to start one again
    // from where it was offered.
    button.onClick.Connect([&popup] { popup.ClosePopUp(); });
    return popup;
}

}  // namespace game
