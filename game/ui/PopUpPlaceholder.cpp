/*
 * Assembles a minimal popup in one call: a framed dialog with the caller's title, whose backdrop
 * and close button are tied to a component added to the node.
 */
#include "game/ui/PopUpPlaceholder.h"

#include "engine/scene/Node.h"
#include "game/kit/KitButton.h"
#include "game/kit/PopupFrame.h"

namespace game {

PopUp& PopUpPlaceholder::Build(engine::Node& node, const Languagecontroller::Translations& title) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = {920, 600}, .title = &title});
    auto& popup = node.AddComponent<PopUpPlaceholder>();
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });
    return popup;
}

}  // namespace game
