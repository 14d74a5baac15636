/*
 * Assembles the node tree of a popup and the two clips that animate it. The root holds a
 * full-screen dim button and, after it, the dialog with shadow, card, title, body and close
 * button; later siblings lie over earlier ones, so creation order matters. Clicks are not
 * connected here: the caller does that through the returned PopupFrame, whose references point
 * into the tree and last only as long as it does.
 */
#include "game/kit/PopupFrame.h"

#include "engine/scene/Node.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/kit/Icon.h"
#include "game/kit/KitArt.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/MirrorInRightToLeft.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"

namespace game {
namespace {

constexpr float kTitleHeight = 150;
constexpr float kShadowSpread = 36;

// Show and Hide tween the backdrop and the dialog together; the clip ends with the dialog's tween.
void AddClips(engine::Animator& animator, engine::OpacityGroup& backdrop, engine::Node& dialog,
              engine::OpacityGroup& dialogGroup) {
    // The clips hold references to the nodes, which works because the Animator sits on the root of
    // the same tree. The start values are set first, so the popup begins transparent and small.
    animator.AddClip("Show", [&backdrop, &dialog, &dialogGroup](engine::Animator& owner, std::function<void()> done) {
        backdrop.SetAlpha(0);
        dialogGroup.SetAlpha(0);
        dialog.SetScale({Style::popupStartScale, Style::popupStartScale});
        engine::FadeTo(backdrop, 1, {.duration = Style::popupShow, .owner = &owner});
        engine::FadeTo(dialogGroup, 1, {.duration = Style::popupShow, .owner = &owner});
        // Only this tween gets `done`, so the end is reported once; the fades have the same
        // duration.
        engine::ScaleTo(dialog, {1, 1},
                        {.duration = Style::popupShow, .ease = engine::Ease::OutBack, .onComplete = done, .owner = &owner});
    });
    // Sets no start values, so closing in the middle of Show carries on from the alpha and scale
    // reached. PopUp destroys the node when `done` is called, so a Hide that never called it would
    // leave the popup in place.
    animator.AddClip("Hide", [&backdrop, &dialog, &dialogGroup](engine::Animator& owner, std::function<void()> done) {
        engine::FadeTo(backdrop, 0, {.duration = Style::popupHide, .owner = &owner});
        engine::FadeTo(dialogGroup, 0, {.duration = Style::popupHide, .owner = &owner});
        engine::ScaleTo(dialog, {Style::popupStartScale, Style::popupStartScale},
                        {.duration = Style::popupHide, .ease = engine::Ease::InQuad, .onComplete = done, .owner = &owner});
    });
}

}  // namespace

PopupFrame BuildPopupFrame(engine::Node& root, const PopupFrameOptions& options) {
    root.SetTransform(engine::RectTransform::Stretch());

    engine::Node& backdropNode = root.CreateChild("Backdrop");
    backdropNode.SetTransform(engine::RectTransform::Stretch());
    backdropNode.AddComponent<engine::Image>(Palette::Dim());
    // Backdrop and dialog are siblings with a group each, so scaling the dialog does not shrink
    // the dim.
    auto& backdropGroup = backdropNode.AddComponent<engine::OpacityGroup>();
    auto& backdrop = backdropNode.AddComponent<engine::Button>();

    engine::Node& dialog = root.CreateChild("Dialog");
    dialog.SetSize(options.dialogSize);
    auto& dialogGroup = dialog.AddComponent<engine::OpacityGroup>();

    engine::Node& shadow = dialog.CreateChild("Shadow");
    // Negative insets push the edges outwards: 36 at the left and right, 18 at the top and 54 at
    // the bottom, so the shadow sits 18 lower than the card.
    shadow.SetTransform(engine::RectTransform::Stretch(-kShadowSpread, -kShadowSpread * 0.5f, -kShadowSpread,
                                                       -kShadowSpread * 1.5f));
    auto& shadowImage = shadow.AddComponent<engine::Image>(engine::Color{0, 0, 0, 0.45f});
    // The shadow reaches past the card; as a raycast target it would take taps there that are
    // meant for the backdrop button.
    shadowImage.SetRaycastTarget(false);
    // Without the soft shape a hard black box would look worse than no shadow.
    if (!KitArt::Apply(shadowImage, KitArt::shadow)) shadow.SetActive(false);

    BuildPanel(dialog, "Card", Role::surface);

    engine::Text* title = nullptr;
    // Where the body starts: one margin down without a title, otherwise at the lower edge of the
    // title box.
    float top = Style::margin;
    if (options.title != nullptr) {
        title = &BuildLabel(dialog, "Title", *options.title, {.size = Style::heading, .color = Role::gold,
                                                              .bold = true, .minSize = Style::caption});
        // Across the top, clear of the close button on either side so it stays centred.
        engine::RectTransform place;
        place.anchorMin = {0, 0};
        place.anchorMax = {1, 0};
        place.pivot = {0.5f, 0};
        place.anchoredPosition = {0, Style::margin * 0.5f};
        // With anchors across the full width, a negative width is taken off the dialog's: one
        // margin plus one icon button on each side.
        place.sizeDelta = {-2 * (Style::margin + Style::iconButton), kTitleHeight};
        title->GetNode().SetTransform(place);
        top = kTitleHeight + Style::margin * 0.5f;
    }

    engine::Node& body = dialog.CreateChild("Body");
    body.SetTransform(engine::RectTransform::Stretch(Style::margin, top, Style::margin, Style::margin));

    KitButton* close = nullptr;
    if (options.closeButton) {
        close = &BuildIconButton(dialog, "Close", Icons::close, Style::iconButton * 0.8f);
        close->tapSound.clear();  // closing a popup plays the click itself
        const float inset = Style::margin * 0.5f;
        // Anchor and pivot are both the top right corner, so a negative x moves the button
        // inwards. Mirrored, they become the top left corner and x turns positive.
        close->GetNode().SetTransform(engine::RectTransform::Fixed(
            {1, 0}, {-inset, inset}, {Style::iconButton * 0.8f, Style::iconButton * 0.8f}, {1, 0}));
        // Added after the placement, because the component captures the transform at its first
        // flip; placing the button later would undo the mirroring.
        close->GetNode().AddComponent<MirrorInRightToLeft>();
    }

    // PopUp looks for the Animator on its own node, so it belongs on the root and not on the
    // dialog. It has to be there before the popup is enabled, since "Show" is triggered only once.
    auto& animator = root.AddComponent<engine::Animator>();
    AddClips(animator, backdropGroup, dialog, dialogGroup);
    return {root, backdrop, dialog, body, title, close, animator};
}

}  // namespace game
