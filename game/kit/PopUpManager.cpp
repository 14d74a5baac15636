/*
 * Builds popups from registered templates and opens them one after another. openPopUpsCounter
 * covers the shown popup and the queued ones together: Show activates a new popup only when it is
 * zero, and otherwise builds it inactive and appends it to waitingPopUps. PopUpClose then
 * activates the front of that queue.
 */
#include "game/kit/PopUpManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/kit/PopUp.h"

namespace game {

PopUpManager* PopUpManager::Instance = nullptr;

PopUpManager::PopUpManager() { Instance = this; }

PopUpManager::~PopUpManager() {
    // A newer manager may have taken over Instance; destroying the older one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void PopUpManager::Awake() {
    // The layer spans the screen, its lower edge on the screen's bottom.
    popUpParent = &GetNode();
    popUpParent->SetTransform(engine::RectTransform::Stretch());
}

void PopUpManager::RegisterPopup(std::string popupId, Template popup) {
    popupInfos.push_back({std::move(popupId), std::move(popup)});
}

// The first entry with the id wins, so a later duplicate is not found. The pointer leads into
// popupInfos and can dangle after another RegisterPopup.
const PopUpManager::Template* PopUpManager::GetPopupById(std::string_view id) const {
    for (const PopupInfo& info : popupInfos)
        if (info.popupId == id) return &info.popup;
    return nullptr;
}

PopUp* PopUpManager::Show(std::string_view id) {
    const Template* popupTemplate = GetPopupById(id);
    if (popupTemplate == nullptr || !*popupTemplate) {
        engine::Log::Error("no popup registered as '" + std::string(id) + "'");
        return nullptr;
    }
    // Lets Show work even before Awake has set the layer.
    if (popUpParent == nullptr) popUpParent = &GetNode();
    // Decided before the counter rises. With one popup open the new one is built inactive, the
    // counter goes to 2, and closing the first brings it to 1 and activates the second.
    const bool showNow = openPopUpsCounter <= 0;
    engine::Node& node = popUpParent->CreateChild(std::string(id), showNow);
    node.SetTransform(engine::RectTransform::Stretch());
    PopUp& popup = (*popupTemplate)(node);
    ++openPopUpsCounter;
    if (!showNow) waitingPopUps.push_back(&popup);
    return &popup;
}

void PopUpManager::PopUpClose() {
    --openPopUpsCounter;
    // Popups already on their way out do not show any more.
    std::erase_if(waitingPopUps, [](PopUp* popup) { return popup->GetNode().IsDestroyed(); });
    if (openPopUpsCounter <= 0 || waitingPopUps.empty()) {
        openPopUpsCounter = std::max(0, openPopUpsCounter);
        if (openPopUpsCounter == 0) popUpQueueEmpty.Emit();
        return;
    }
    PopUp* next = waitingPopUps.front();
    // Leaves the queue before it is activated, so code run by its showing no longer finds it
    // waiting.
    waitingPopUps.erase(waitingPopUps.begin());
    next->GetNode().SetActive(true);
}

PopUp* PopUpManager::Current() const {
    if (popUpParent == nullptr) return nullptr;
    for (std::size_t i = 0; i < popUpParent->ChildCount(); ++i) {
        engine::Node& child = popUpParent->Child(i);
        auto* popup = child.GetComponent<PopUp>();
        // A closing popup stays active until its hide animation ends and can sit before its
        // successor among the children, so it is skipped.
        if (popup != nullptr && child.ActiveSelf() && !child.IsDestroyed() && !popup->IsClosing()) return popup;
    }
    return nullptr;
}

void PopUpManager::ForgetUnclosed(PopUp& popup) {
    // When the manager's own node is going away, no further popup should be activated under it.
    if (popup.IsClosing() || GetNode().IsDestroyed()) return;
    engine::Log::Warning("popup '" + popup.GetNode().Name() + "' was destroyed without closing");
    PopUpClose();
}

void PopUpManager::ForgetQueued(const PopUp& popup) {
    // Only compares addresses, as it is called from the popup's destructor. A popup that was shown
    // has already left the queue and changes nothing here.
    const auto queued = std::find(waitingPopUps.begin(), waitingPopUps.end(), &popup);
    if (queued == waitingPopUps.end()) return;
    waitingPopUps.erase(queued);
    openPopUpsCounter = std::max(0, openPopUpsCounter - 1);
}

}  // namespace game
