/*
 * Builds the level reward dialog, reveals its parts in steps and pays the coins once. Build lays
 * out the parts with the amount and both choices hidden; OnFirstShown fills in the numbers and
 * starts the Reveal routine. Both choices end in GetCoinsClaim: no-thanks goes there directly, the
 * claim button after a rewarded video. The paid flag joins the two paths, so whichever arrives
 * first settles the reward and closes the popup.
 */
#include "game/ui/PopUpLevelCompleted.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "game/features/AdsManager.h"
#include "game/kit/CoinController.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/kit/Utilities.h"
#include "game/services/EventsManager.h"
#include "game/services/SoundController.h"
#include "game/startup/CloudSettings.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr engine::Vec2 kDialog{920, 1100};

}  // namespace

PopUp& PopUpLevelCompleted::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(
        node, {.dialogSize = kDialog, .title = &Languagecontroller::level_completed_title, .closeButton = false});
    auto& popup = node.AddComponent<PopUpLevelCompleted>();
    // Closing without a choice would lose the reward: the backdrop does nothing.
    popup.canClosePopUp = false;
    popup.closePopUpBlackButton = &frame.backdrop;

    // The strip behind the reward: a present that opens into the amount.
    engine::Node& strip = frame.body.CreateChild("Strip");
    strip.SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 20}, {kDialog.x - 2 * Style::margin, 380}, {0.5f, 0}));
    popup.levelStrip = &strip.AddComponent<engine::OpacityGroup>();
    BuildPanel(strip, "Panel", Role::surfaceRaised);
    BuildIcon(strip, "Present", Icons::present, 300);

    // Takes the same rectangle as the strip, so when Reveal swaps the two, the amount appears
    // exactly where the present was.
    popup.claim = &frame.body.CreateChild("Claim", false);
    popup.claim->SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 20}, {kDialog.x - 2 * Style::margin, 380}, {0.5f, 0}));
    BuildPanel(*popup.claim, "Panel", Role::surfaceRaised);
    BuildIcon(*popup.claim, "Coin", Icons::coin, 180)
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {-130, 0}, {180, 180}));
    popup.amountText = &BuildRawLabel(*popup.claim, "Amount", "",
                                      {.size = Style::title * 1.4f, .color = Role::gold, .align = engine::TextAlign::Left,
                                       .bold = true});
    popup.amountText->GetNode().SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {140, 0}, {300, 200}));

    popup.claimButtons = &frame.body.CreateChild("ClaimButtons", false);
    // Anchored to the bottom and lifted by one button height plus 40, which leaves a gap of 40
    // above the no-thanks button.
    popup.claimButtons->SetTransform(RectTransform::Fixed({0.5f, 1}, {0, -Style::buttonHeight - 40},
                                                          {640, Style::buttonHeight}, {0.5f, 1}));
    popup.claimButton = &BuildRawButton(*popup.claimButtons, "Claim", ButtonKind::reward, "",
                                        {640, Style::buttonHeight});
    popup.claimButton->GetNode().SetTransform(RectTransform::Stretch());
    popup.claimButton->onClick.Connect([&popup] { popup.ClaimClick(); });

    popup.noThanksButton = &BuildButton(frame.body, "NoThanks", ButtonKind::secondary,
                                        Languagecontroller::level_completed_no, {640, Style::buttonHeight});
    popup.noThanksButton->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    popup.noThanksButton->GetNode().SetActive(false);
    popup.noThanksButton->onClick.Connect([&popup] { popup.NoThanksClick(); });
    return popup;
}

void PopUpLevelCompleted::OnFirstShown() {
    // Both choices later pay from this stored value, so the amount paid matches the amount shown
    // even if the setting changes meanwhile.
    coinsAnountPresent = CloudSettings::Instance().levelCompleteReward;
    amountText->SetText(std::to_string(coinsAnountPresent));
    // The suffix uses the same field that ClaimClick multiplies by, so label and payment agree: a
    // multiple of 3 ends the label in " x3".
    if (engine::Text* label = claimButton->LabelText()) {
        Languagecontroller::Localize(*label, Languagecontroller::level_completed_claim_button,
                                     " x" + std::to_string(claimAmountMultipy));
    }
    revealRoutine = StartRoutine(Reveal());
}

// Each wait counts from the step before: with the header's delays the amount shows at 3 s, the
// claim button at 3.5 s and no-thanks at 4.5 s.
engine::Routine PopUpLevelCompleted::Reveal() {
    co_await engine::Seconds(kAmountDelay);
    levelStrip->GetNode().SetActive(false);
    claim->SetActive(true);
    co_await engine::Seconds(kClaimButtonsDelay);
    claimButtons->SetActive(true);
    co_await engine::Seconds(kNoThanksDelay);
    noThanksButton->GetNode().SetActive(true);
}

void PopUpLevelCompleted::NoThanksClick() { GetCoinsClaim(coinsAnountPresent); }

void PopUpLevelCompleted::ClaimClick() {
    if (IsClosing() || paid) return;
    Utilities::DisableButtonAfterClick(*claimButton);
    // Without a video the reward stays on offer (closing would lose the level's coins for good);
    // the no-ads popup shows once this one is done.
    AdsManager::ShowRewardedAd(
        [this] {
            // Logged ahead of the paid check in GetCoinsClaim, so a finished video is counted even
            // if no-thanks has already paid.
            EventsManager::LogEventRewardedFinish("level_completed");
            // The multiple replaces the plain reward rather than adding to it: a reward of 50 at a
            // multiple of 3 pays 150 in total.
            GetCoinsClaim(coinsAnountPresent * claimAmountMultipy);
        },
        nullptr);
}

void PopUpLevelCompleted::GetCoinsClaim(std::int32_t amount) {
    // Both buttons and a late video answer lead here: the reward is paid once.
    if (IsClosing() || paid) return;
    // Set before the credit, so a second call from here on returns at the check above.
    paid = true;
    // The balance changes before the coins fly. The flight is display only, and the fallback
    // refresh below already reads the new total.
    GameData::Instance().coins += amount;
    if (MainMenuController* menu = MainMenuController::instance;
        menu && menu->coinAnimTarget && menu->mainCanvas) {
        Utilities::Animation(GetNode(), *menu->mainCanvas, *menu->coinAnimTarget, amount);
    } else {
        CoinController::RefreshAllShown();
    }
    SoundController::Play(SoundController::kReward);
    claim->SetActive(false);
    claimButtons->SetActive(false);
    noThanksButton->GetNode().SetActive(false);
    // Reveal may still be waiting: a claim paid between 3.5 s and 4.5 s would otherwise see the
    // no-thanks button turned back on after it was hidden above.
    StopAllRoutines();
    ClosePopUp();
}

}  // namespace game
