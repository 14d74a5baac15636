/*
 * Turns pointer events into clicks and keeps the target graphic's tint in step with the pressed
 * and interactable flags. State changes end in RefreshTint, which derives the tint afresh from
 * those flags.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"

namespace engine {

void Button::SetInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    // Without this, a press held while disabling would show again once the button is re-enabled.
    if (!value) pressed = false;
    RefreshTint();
}

bool Button::IsInteractable() const { return interactable && OpacityGroup::AllowsInteraction(GetNode()); }

void Button::SetTargetGraphic(Image* graphic) {
    // The old graphic goes back to white, or it would keep the tint of this button's last state.
    if (target != nullptr) target->SetStateTint(Color::White());
    target = graphic;
    RefreshTint();
}

void Button::Click() {
    if (IsLive() && IsInteractable()) onClick.Emit();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed = true;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed = false;
    RefreshTint();
}

void Button::OnPointerCancel() {
    pressed = false;
    RefreshTint();
}

// Goes through Click, so a tap and a call from code pass the same checks.
void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::OnEnable() { RefreshTint(); }

void Button::OnDisable() {
    pressed = false;
    RefreshTint();
}

void Button::RefreshTint() {
    if (target == nullptr) return;
    if (!interactable) {
        target->SetStateTint(disabledTint);
    } else {
        target->SetStateTint(pressed ? pressedTint : normalTint);
    }
}

}  // namespace engine
