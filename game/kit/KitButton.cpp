/*
 * Builds the kit's buttons and moves them under the finger. The builders share one node pair: an
 * outer node whose image is the lip, and a Face child that covers it except for a strip. Pointer
 * down, up and cancel go to engine::Button first and then to Press, which shifts the face and
 * scales the whole node. Colours follow a Role, taken from the kind at build time and replaced
 * later through SetRole.
 */
#include "game/kit/KitButton.h"

#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/kit/Icon.h"
#include "game/kit/KitArt.h"
#include "game/kit/Label.h"
#include "game/kit/Style.h"
#include "game/services/SoundController.h"

namespace game {
namespace {

// The face covers the button but for the lip along its lower edge.
engine::RectTransform FaceTransform(bool pressed) {
    // The top and bottom insets always add up to Style::lip, so the face moves without changing
    // height. With a lip of 10 they go from 0 and 10 at rest to 10 and 0 when pressed.
    const float sink = pressed ? Style::lip : 0;
    return engine::RectTransform::Stretch(0, sink, 0, Style::lip - sink);
}

engine::Node& MakeButtonNodes(engine::Node& parent, std::string name, ButtonKind kind, engine::Vec2 size,
                              engine::Image*& face) {
    const Role role = FaceRole(kind);
    const std::string_view shape = kind == ButtonKind::icon ? KitArt::disc : KitArt::button;
    engine::Node& node = parent.CreateChild(std::move(name));
    node.SetSize(size);
    auto& lip = node.AddComponent<engine::Image>(Palette::Lip(role));
    KitArt::Apply(lip, shape);
    engine::Node& faceNode = node.CreateChild("Face");
    faceNode.SetTransform(FaceTransform(false));
    face = &faceNode.AddComponent<engine::Image>(Palette::Fill(role));
    // Taps are left to the lip image, which spans the whole button, so the strip below the face
    // counts too.
    face->SetRaycastTarget(false);
    KitArt::Apply(*face, shape);
    return node;
}

LabelStyle ButtonLabelStyle(ButtonKind kind) {
    // The face role's number is the index into the palette, so Palette::All() must keep its
    // entries in the order of Role.
    return {.size = Style::body, .color = Palette::All()[static_cast<std::size_t>(FaceRole(kind))].textOn,
            .bold = true, .minSize = Style::caption};
}

}  // namespace

Role FaceRole(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::primary: return Role::pitch;
        case ButtonKind::danger: return Role::danger;
        case ButtonKind::reward: return Role::gold;
        case ButtonKind::secondary:
        case ButtonKind::icon: break;
    }
    return Role::surfaceRaised;
}

KitButton::KitButton(engine::Image& face, engine::Node& faceNodeRef, ButtonKind buttonKind)
    : engine::Button(&face), faceNode(faceNodeRef), kind(buttonKind) {
    // The sinking face says "pressed"; a light tint is enough on top of it.
    pressedTint = {0.9f, 0.9f, 0.9f, 1};
    disabledTint = {0.6f, 0.6f, 0.6f, 0.6f};
}

engine::Text* KitButton::LabelText() const {
    engine::Node* label = faceNode.Find("Label");
    return label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
}

// Recolours face, lip and label together so the text stays readable on the new fill. An icon on
// the face keeps its tint.
void KitButton::SetRole(Role role) {
    if (TargetGraphic() != nullptr) TargetGraphic()->SetColor(Palette::Fill(role));
    if (auto* lip = GetNode().GetComponent<engine::Image>()) lip->SetColor(Palette::Lip(role));
    if (engine::Text* text = LabelText()) text->SetColor(Palette::TextOn(role));
}

// A call that changes nothing returns early, so a release followed by a cancel starts a single
// tween. The face jumps at once; only the scale is animated, and without a frame loop it is left
// alone.
void KitButton::Press(bool sink) {
    if (down == sink) return;
    down = sink;
    faceNode.SetTransform(FaceTransform(sink));
    auto* loop = engine::FrameLoop::Current();
    if (loop == nullptr) return;
    // A quick release can arrive while the press tween still runs, and both would write the node's
    // scale.
    if (scaleTween != 0) loop->Tweens().Kill(scaleTween);
    const float scale = sink ? Style::pressScale : 1.0f;
    scaleTween = engine::ScaleTo(GetNode(), {scale, scale},
                                 {.duration = sink ? Style::pressDown : Style::pressUp, .ease = engine::Ease::OutQuad});
}

void KitButton::OnPointerDown(const engine::PointerEvent& event) {
    engine::Button::OnPointerDown(event);
    // Only the press is tested: release and cancel are not, so a button that is disabled while
    // held still comes back up.
    if (IsInteractable()) Press(true);
}

void KitButton::OnPointerUp(const engine::PointerEvent& event) {
    engine::Button::OnPointerUp(event);
    Press(false);
}

void KitButton::OnPointerCancel() {
    engine::Button::OnPointerCancel();
    Press(false);
}

void KitButton::OnPointerClick(const engine::PointerEvent& event) {
    // Checked here as well, so that a click on a button that is not live or interactable makes no
    // sound.
    if (IsLive() && IsInteractable() && !tapSound.empty()) SoundController::Play(tapSound);
    engine::Button::OnPointerClick(event);
}

// Restores the resting pose directly, as Press would start a tween on a node being switched off.
// If down stayed true, the next Press(true) would return early and the button would not sink.
void KitButton::OnDisable() {
    engine::Button::OnDisable();
    down = false;
    faceNode.SetTransform(FaceTransform(false));
    GetNode().SetScale({1, 1});
    scaleTween = 0;
}

KitButton& BuildButton(engine::Node& parent, std::string name, ButtonKind kind,
                       const Languagecontroller::Translations& key, engine::Vec2 size) {
    engine::Image* face = nullptr;
    engine::Node& node = MakeButtonNodes(parent, std::move(name), kind, size, face);
    auto& button = node.AddComponent<KitButton>(*face, face->GetNode(), kind);
    // LabelText finds the text by the name "Label", and SetRole depends on that. The insets leave
    // 592 units for text on a button 640 wide.
    BuildLabel(face->GetNode(), "Label", key, ButtonLabelStyle(kind)).GetNode().SetTransform(
        engine::RectTransform::Stretch(24, 0, 24, 0));
    return button;
}

KitButton& BuildRawButton(engine::Node& parent, std::string name, ButtonKind kind, std::string text,
                          engine::Vec2 size) {
    engine::Image* face = nullptr;
    engine::Node& node = MakeButtonNodes(parent, std::move(name), kind, size, face);
    auto& button = node.AddComponent<KitButton>(*face, face->GetNode(), kind);
    BuildRawLabel(face->GetNode(), "Label", std::move(text), ButtonLabelStyle(kind)).GetNode().SetTransform(
        engine::RectTransform::Stretch(24, 0, 24, 0));
    return button;
}

KitButton& BuildIconButton(engine::Node& parent, std::string name, std::string_view icon, float size) {
    engine::Image* face = nullptr;
    engine::Node& node = MakeButtonNodes(parent, std::move(name), ButtonKind::icon, {size, size}, face);
    auto& button = node.AddComponent<KitButton>(*face, face->GetNode(), ButtonKind::icon);
    // Sized once from the button's size, 72 units for 120. With no "Label" child, LabelText
    // returns null for these buttons.
    BuildIcon(face->GetNode(), "Icon", icon, size * 0.6f);
    return button;
}

}  // namespace game
