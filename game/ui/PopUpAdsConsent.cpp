/*
 * Shows a dialog with two answers and passes the chosen one to the ad controller. Build lays out
 * the icon, the text and the buttons, and both buttons lead to Answer, which reports the choice
 * and then closes the popup.
 */
#include "game/ui/PopUpAdsConsent.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/features/AdController.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"

namespace game {

using engine::RectTransform;

PopUp& PopUpAdsConsent::Build(engine::Node& node) {
    constexpr engine::Vec2 kDialog{920, 1180};
    PopupFrame frame = BuildPopupFrame(
        node, {.dialogSize = kDialog, .title = &Languagecontroller::ads_consent_title, .closeButton = false});
    auto& popup = node.AddComponent<PopUpAdsConsent>();
    // Together with the missing close button in the frame, this leaves the two answers as the way
    // out.
    popup.canClosePopUp = false;
    popup.closePopUpBlackButton = &frame.backdrop;

    BuildIcon(frame.body, "Icon", Icons::video, 180)
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 10}, {180, 180}, {0.5f, 0}));
    engine::Text& description = BuildLabel(frame.body, "Description", Languagecontroller::ads_consent_description,
                                           {.size = Style::body, .wrap = true, .minSize = Style::caption});
    // The icon ends at 10 + 180 = 190, so the text starting at 220 leaves a gap of 30 below it.
    description.GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 0}, {0, 220}, {kDialog.x - 2 * Style::margin, 400}, {0.5f, 0}));
    KitButton& allow = BuildButton(frame.body, "Allow", ButtonKind::primary, Languagecontroller::ads_consent_allow);
    // Both buttons hang from the bottom edge; raising this one by a button's height plus 24 puts
    // it above Decline with a gap of 24.
    allow.GetNode().SetTransform(RectTransform::Fixed(
        {0.5f, 1}, {0, -(Style::buttonHeight + 24)}, {640, Style::buttonHeight}, {0.5f, 1}));
    KitButton& decline =
        BuildButton(frame.body, "Decline", ButtonKind::secondary, Languagecontroller::ads_consent_decline);
    decline.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    for (KitButton* button : {&allow, &decline}) button->tapSound.clear();  // closing plays the click
    allow.onClick.Connect([&popup] { popup.Answer(true); });
    decline.onClick.Connect([&popup] { popup.Answer(false); });
    return popup;
}

void PopUpAdsConsent::Answer(bool allowed) {
    // Ignores a second tap while the popup is closing, so the controller gets one answer.
    if (IsClosing()) return;
    if (AdController::instance) AdController::instance->ConsentAnswered(allowed);
    ClosePopUp();
}

}  // namespace game
