/*
 * Takes a popup from its first showing to its destruction, in step with PopUpManager::Instance
 * when there is one. Closing starts the hide animation and tells the manager straight away, so the
 * next queued popup can appear while this one is still leaving.
 */
#include "game/kit/PopUp.h"

#include "engine/scene/Node.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/kit/PopUpManager.h"
#include "game/services/SoundController.h"

namespace game {

void PopUp::Start() {
    // Read here and not in a constructor, because the builder sets these fields after adding the
    // component.
    if (canClosePopUp && closePopUpBlackButton != nullptr)
        closePopUpBlackButton->onClick.Connect([this] { ClosePopUp(); });
    if (auto* manager = PopUpManager::Instance; manager != nullptr && manager->bannerBGDark != nullptr)
        manager->bannerBGDark->SetActive(true);
    OnFirstShown();
}

void PopUp::OnEnable() {
    // Later enables do not replay the clip.
    if (shown) return;
    shown = true;
    if (auto* animator = GetNode().GetComponent<engine::Animator>()) animator->SetTrigger("Show");
}

void PopUp::ClosePopUp() {
    if (closing) return;
    // Set before the node can be destroyed, so ForgetUnclosed sees a closing popup and does not
    // count it as closed a second time.
    closing = true;
    auto* manager = PopUpManager::Instance;
    // Must come before PopUpClose: that may activate the next popup, whose Start turns the strip
    // on again.
    if (manager != nullptr && manager->bannerBGDark != nullptr) manager->bannerBGDark->SetActive(false);
    TouchDisable();
    SoundController::Play(SoundController::kClick);
    auto* animator = GetNode().GetComponent<engine::Animator>();
    // If no animator accepts the trigger, no callback will end the popup, so it is destroyed here.
    if (animator == nullptr || !animator->SetTrigger("Hide", [this] { DestroyPopUp(); })) DestroyPopUp();
    if (manager != nullptr) manager->PopUpClose();
}

void PopUp::DestroyPopUp() { GetNode().Destroy(); }

void PopUp::TouchDisable() {
    if (closePopUpBlackButton == nullptr) return;
    closePopUpBlackButton->onClick.DisconnectAll();
    closePopUpBlackButton->SetInteractable(false);
    if (auto* image = closePopUpBlackButton->GetNode().GetComponent<engine::Image>()) {
        image->SetColor(engine::Color::Clear());
        image->SetRaycastTarget(true);
    }
    closePopUpBlackButton->GetNode().SetAsLastSibling();
}

void PopUp::OnDestroy() {
    if (auto* manager = PopUpManager::Instance) manager->ForgetUnclosed(*this);
}

PopUp::~PopUp() {
    // A queued popup never woke, so it has no OnDestroy: it leaves the queue here.
    if (auto* manager = PopUpManager::Instance) manager->ForgetQueued(*this);
}

}  // namespace game
