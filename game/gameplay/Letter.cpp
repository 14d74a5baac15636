/*
 * Ties a key's state to its view: taps go to the gameplay screen, and Refresh must be called after
 * a state change because the state setters do not draw.
 */
#include "game/gameplay/Letter.h"

#include "game/gameplay/Gameplay.h"
#include "game/kit/KeyView.h"
#include "game/kit/KitButton.h"

namespace game {

Letter::Letter(KeyView& keyView) : view(keyView) {
    view.Button().onClick.Connect([this] { OnClick(); });
}

void Letter::OnClick() {
    if (Gameplay::Instance) Gameplay::Instance->OnLetterClick(*this);
}

void Letter::Refresh() {
    if (!IsKeyBoard()) {
        view.SetLook(KeyLook::hidden);
    } else {
        view.SetLook(GetColorState() == ColorLetterState::disable ? KeyLook::grey : KeyLook::normal);
    }
    // A decoy is on the keyboard yet not interactable, so both conditions are needed.
    view.Button().SetInteractable(IsInteractable() && IsKeyBoard());
}

}  // namespace game
