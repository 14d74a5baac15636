/*
 * Builds a key of the on-screen keyboard as a square secondary KitButton and switches its look.
 * BuildKey adds a strike image and an opacity group to the button and hands both to a KeyView,
 * whose SetLook drives them together with the button's colours. The KeyView holds references to
 * these parts, so they must live as long as it does.
 */
#include "game/kit/KeyView.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/KitArt.h"
#include "game/kit/Palette.h"
#include "game/kit/Style.h"

namespace game {

KeyView::KeyView(KitButton& keyButton, engine::OpacityGroup& opacity, engine::Image& strikeImage)
    : button(keyButton), group(opacity), strike(strikeImage) {}

void KeyView::SetLook(KeyLook newLook) {
    look = newLook;
    const bool grey = look == KeyLook::grey;
    button.SetRole(grey ? Role::miss : Role::surfaceRaised);
    strike.GetNode().SetActive(grey);
    // Grey only dims the key, which still takes taps; hidden also leaves hit testing, but the node
    // stays active.
    group.SetAlpha(look == KeyLook::hidden ? 0.0f : grey ? 0.6f : 1.0f);
    group.SetBlocksRaycasts(look != KeyLook::hidden);
    group.SetInteractable(look != KeyLook::hidden);
}

void KeyView::SetLetter(std::string letter) {
    if (engine::Text* text = button.LabelText()) text->SetText(std::move(letter));
}

KeyView& BuildKey(engine::Node& parent, std::string name, std::string letter, float size) {
    KitButton& button = BuildRawButton(parent, std::move(name), ButtonKind::secondary, std::move(letter), {size, size});
    for (engine::Image* image : {button.GetNode().GetComponent<engine::Image>(), button.TargetGraphic()})
        KitArt::Apply(*image, KitArt::tile);
    if (engine::Text* text = button.LabelText()) {
        text->SetFontSize(Style::keyLetter);
        text->SetAutoSize(Style::caption, Style::keyLetter);
        // Replaces the 24 unit side insets of BuildRawButton: a key 120 wide leaves 108 for its
        // letter instead of 72.
        text->GetNode().SetTransform(engine::RectTransform::Stretch(6, 0, 6, 0));
    }
    engine::Image& strike = BuildIcon(button.Face(), "Strike", Icons::strike, size * 0.8f, Role::ink);
    strike.GetNode().SetActive(false);
    auto& group = button.GetNode().AddComponent<engine::OpacityGroup>();
    auto& key = button.GetNode().AddComponent<KeyView>(button, group, strike);
    key.SetLook(KeyLook::normal);
    return key;
}

}  // namespace game
