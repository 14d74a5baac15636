/*
 * Puts a yes-or-no question in front of the player and passes the answer to AdController. Build
 * wires both buttons to Answer, Open shows the dialog and takes the focus, and Answer hides it
 * again. They share the `open` flag, which makes a repeated Open or Answer do nothing and tells
 * OnFocusLost whether the focus is still wanted.
 */
#include "game/features/AdsConsentDialog.h"

#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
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

AdsConsentDialog* AdsConsentDialog::instance = nullptr;

// Reachable while hidden: set when made, not when first shown.
AdsConsentDialog::AdsConsentDialog() {
    if (instance == nullptr) instance = this;
}

// Clearing the pointer is also how the check queued by OnFocusLost learns that the dialog is gone.
AdsConsentDialog::~AdsConsentDialog() {
    if (instance == this) instance = nullptr;
}

AdsConsentDialog& AdsConsentDialog::Build(engine::Node& parent) {
    constexpr engine::Vec2 kDialog{920, 1060};
    engine::Node& node = parent.CreateChild("AdsConsent", false);
    PopupFrame frame = BuildPopupFrame(
        node, {.dialogSize = kDialog, .title = &Languagecontroller::ads_consent_title, .closeButton = false});
    auto& dialog = node.AddComponent<AdsConsentDialog>();

    BuildIcon(frame.body, "Icon", Icons::video, 180)
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 10}, {180, 180}, {0.5f, 0}));
    engine::Text& description = BuildLabel(frame.body, "Description", Languagecontroller::ads_consent_description,
                                           {.size = Style::body, .wrap = true, .minSize = Style::caption});
    // The icon covers 10 to 190 from the top, so starting at 210 leaves a gap of 20 above the
    // text.
    description.GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 0}, {0, 210}, {kDialog.x - 2 * Style::margin, 330}, {0.5f, 0}));
    dialog.allowButton = &BuildButton(frame.body, "Allow", ButtonKind::primary, Languagecontroller::ads_consent_allow);
    // Both buttons hang from the bottom edge, where a negative offset moves up: this one sits a
    // button height plus 24 above Decline.
    dialog.allowButton->GetNode().SetTransform(RectTransform::Fixed(
        {0.5f, 1}, {0, -(Style::buttonHeight + 24)}, {640, Style::buttonHeight}, {0.5f, 1}));
    dialog.declineButton =
        &BuildButton(frame.body, "Decline", ButtonKind::secondary, Languagecontroller::ads_consent_decline);
    dialog.declineButton->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    dialog.allowButton->onClick.Connect([&dialog] { dialog.Answer(true); });
    dialog.declineButton->onClick.Connect([&dialog] { dialog.Answer(false); });
    return dialog;
}

void AdsConsentDialog::Open() {
    if (open) return;
    open = true;
    GetNode().SetActive(true);
    GetNode().SetAsLastSibling();
    // Holding the keyboard focus keeps the back key from leaving the screen behind the dialog.
    GetWorld().SetFocus(this);
    if (auto* animator = GetNode().GetComponent<engine::Animator>()) animator->SetTrigger("Show");
}

void AdsConsentDialog::Answer(bool allowed) {
    if (!open) return;
    // Cleared before hiding starts, so a second tap during the animation is ignored and
    // OnFocusLost no longer fetches the focus back.
    open = false;
    auto* animator = GetNode().GetComponent<engine::Animator>();
    engine::Node* node = &GetNode();
    // With a working animator the node stays active until the hide animation ends and the callback
    // switches it off; without one, or when the trigger is refused, it is switched off at once.
    if (animator == nullptr || !animator->SetTrigger("Hide", [node] { node->SetActive(false); }))
        GetNode().SetActive(false);
    if (AdController::instance) AdController::instance->ConsentAnswered(allowed);
}

// A tap takes the focus away before its button's click arrives, and the back key takes it too:
// neither is an answer, so the dialog takes it back.
void AdsConsentDialog::OnFocusLost() {
    if (!open) return;
    // Waiting for the end of the frame lets the tapped button's click arrive first; if that was an
    // answer, `open` is false and the focus stays where it is. The dialog may also have been
    // destroyed by then, so the static pointer is compared before any member is read.
    engine::FrameLoop::Current()->CallAtEndOfFrame([this, alive = &instance] {
        if (*alive == this && open && IsLive()) GetWorld().SetFocus(this);
    });
}

}  // namespace game
