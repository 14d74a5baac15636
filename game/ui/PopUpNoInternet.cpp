/*
 * Shows the no-connection dialog and runs the opener's retry on request. Open stores the callback
 * on the popup after the manager hands it over, and Build wires the retry button to
 * TryAgainNotLoading, which runs it. The close button skips the callback, so an opener cannot
 * count on it being called.
 */
#include "game/ui/PopUpNoInternet.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/startup/GameHelper.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr engine::Vec2 kDialog{Style::popupWidth, 840};
constexpr float kInner = kDialog.x - 2 * Style::margin;
constexpr float kIconSize = 160;

}  // namespace

PopUpNoInternet* PopUpNoInternet::Open(std::function<void()> action) {
    // Without a manager the callback is dropped unrun and the caller gets null.
    if (!PopUpManager::Instance) return nullptr;
    auto* popup = PopUpManager::Instance->ShowAs<PopUpNoInternet>(PopUpManager::kNoInternet);
    if (popup) popup->action = std::move(action);
    return popup;
}

PopUp& PopUpNoInternet::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &Languagecontroller::no_internet_title});
    auto& popup = node.AddComponent<PopUpNoInternet>();
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });
    BuildIcon(frame.body, "Icon", Icons::globe, kIconSize, Role::muted)
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {kIconSize, kIconSize}, {0.5f, 0}));
    // Begins 30 below the icon, at 160 + 30 = 190, and reaches down to 450.
    BuildLabel(frame.body, "Description", Languagecontroller::no_internet_description,
               {.size = Style::body, .wrap = true, .minSize = Style::caption})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, kIconSize + 30}, {kInner, 260}, {0.5f, 0}));
    KitButton& retry = BuildButton(frame.body, "TryAgain", ButtonKind::primary, Languagecontroller::no_internet_try_again);
    retry.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    retry.tapSound.clear();  // closing clicks
    retry.onClick.Connect([&popup] { popup.TryAgainNotLoading(); });
    return popup;
}

void PopUpNoInternet::TryAgainNotLoading() {
    // A second tap while the popup is closing would otherwise start another sync and run the retry
    // twice.
    if (IsClosing()) return;
    // The sync is started before the callback, but its result is not checked here, so the callback
    // must not assume that the time has arrived.
    if (GameHelper::instance) GameHelper::instance->GetInternetTime();
    // Calling an empty std::function throws, and an opener may pass one.
    if (action) action();
    ClosePopUp();
}

}  // namespace game
