/*
 * Collects waiting bonuses, credits them and shows the sum. On first showing, TakeDueAmounts moves
 * the due reminder bonuses and push amounts out of the profile into the popup's two totals, and
 * Credit adds those totals to the balance and arranges the icons and text. The order matters, as
 * Credit pays whatever the totals hold and does not clear them, so it must run once. CollectClick
 * leaves the balance alone and handles only the coin flight, the sound and closing.
 */
#include "game/ui/PopUpNotification.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/CoinController.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/kit/Utilities.h"
#include "game/services/SoundController.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr engine::Vec2 kDialog{920, 960};
constexpr float kRewardHeight = 340;
constexpr float kCoinSize = 180;
constexpr float kHintSize = 150;

// Adds `amount` to `to` without passing the 32-bit bound.
void AddCapped(std::int32_t& to, std::int64_t amount) {
    // The sum is made in 64 bits and clamped before narrowing, so it cannot wrap: 2147483000 +
    // 1000 becomes 2147483647 instead of a negative balance.
    to = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{to} + amount,
                                                             std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

// Sets a square icon on the reward panel's middle line, shifted sideways by x from its centre.
void Place(engine::Node& node, float x, float size) {
    node.SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {x, 0}, {size, size}));
}

}  // namespace

PopUp& PopUpNotification::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog,
                                              .title = &Languagecontroller::notification_collect_popup_title,
                                              .closeButton = false});
    auto& popup = node.AddComponent<PopUpNotification>();
    // The coins are paid on opening and fly on collecting: the backdrop does not close it.
    popup.canClosePopUp = false;
    popup.closePopUpBlackButton = &frame.backdrop;

    const float width = kDialog.x - 2 * Style::margin;
    BuildLabel(frame.body, "Description", Languagecontroller::notification_collect_popup_description,
               {.size = Style::body, .wrap = true, .minSize = Style::caption})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {width, 150}, {0.5f, 0}));

    engine::Node& reward = frame.body.CreateChild("Reward");
    reward.SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 170}, {width, kRewardHeight}, {0.5f, 0}));
    BuildPanel(reward, "Panel", Role::surfaceRaised);
    popup.coinSprite = &BuildIcon(reward, "Coin", Icons::coin, kCoinSize);
    popup.hintsSprite = &BuildIcon(reward, "Hint", Icons::hint, kHintSize, Role::gold);
    popup.amountText = &BuildRawLabel(reward, "Amount", "",
                                      {.size = Style::title * 1.3f, .color = Role::gold,
                                       .align = engine::TextAlign::Left, .bold = true, .minSize = Style::body});

    popup.collectButton = &BuildButton(frame.body, "Collect", ButtonKind::reward,
                                       Languagecontroller::notification_collect_popup_button,
                                       {640, Style::buttonHeight});
    popup.collectButton->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    popup.collectButton->tapSound.clear();  // closing plays the click
    popup.collectButton->onClick.Connect([&popup] { popup.CollectClick(); });
    return popup;
}

void PopUpNotification::OnFirstShown() {
    TakeDueAmounts();
    // TakeDueAmounts clears what it takes, so a second popup in the queue finds both totals at
    // zero and ends here without crediting.
    if (coinsToCollect == 0 && hintsToCollent == 0) {
        // Queued twice, or opened after another popup collected everything.
        engine::Log::Info("the bonus popup opened with nothing to collect; closing it");
        ClosePopUp();
        return;
    }
    Credit();
}

void PopUpNotification::TakeDueAmounts() {
    GameData& profile = GameData::Instance();
    std::int64_t coins = 0;
    // Iterates by reference because the flags are changed in the profile itself; a copy would
    // leave the bonus due and pay it again next time.
    for (auto& bonus : profile.retentionNotificationObjects) {
        if (!bonus.isNeedToTake) continue;
        // A negative bonus counts as 0, so it cannot eat into the others: 100 and -30 give 100.
        // Its flags are still updated below.
        coins += std::max<std::int32_t>(bonus.bonusCoins, 0);
        bonus.isNeedToTake = false;
        // A one-off bonus is marked as taken, while a repeating one stays unmarked.
        bonus.isTookBonus = !bonus.isRepeat;
    }
    coins += std::max<std::int32_t>(profile.pushCoins, 0);
    // The coins were summed in 64 bits, so many large bonuses reach this cap intact rather than
    // overflowing on the way.
    AddCapped(coinsToCollect, coins);
    AddCapped(hintsToCollent, std::max<std::int32_t>(profile.pushHints, 0));
    // Cleared once the amounts are held in the popup's totals, so the next popup does not count
    // them again.
    profile.pushCoins = 0;
    profile.pushHints = 0;
}

void PopUpNotification::Credit() {
    GameData& profile = GameData::Instance();
    const bool showCoins = coinsToCollect != 0;
    const bool showHints = hintsToCollent != 0;
    // The coin icon is also the fallback when both totals are zero, matching the last branch
    // below; OnFirstShown closes the popup before that can happen.
    coinSprite->GetNode().SetActive(showCoins || !showHints);
    hintsSprite->GetNode().SetActive(showHints);
    std::string amount;
    // Three layouts: both icons side by side with the two shortened numbers joined by " + ", the
    // hint alone, or the coin alone. Each branch credits just the kinds it shows.
    if (showCoins && showHints) {
        AddCapped(profile.coins, coinsToCollect);
        AddCapped(profile.freeHintsAmount, hintsToCollent);
        amount = Utilities::ConvertToShortFormatNum(coinsToCollect) + " + " +
                 Utilities::ConvertToShortFormatNum(hintsToCollent);
        Place(coinSprite->GetNode(), -300, kCoinSize);
        Place(hintsSprite->GetNode(), -140, kHintSize);
    } else if (showHints) {
        AddCapped(profile.freeHintsAmount, hintsToCollent);
        amount = Utilities::ConvertToShortFormatNum(hintsToCollent);
        Place(hintsSprite->GetNode(), -130, kHintSize);
    } else {
        AddCapped(profile.coins, coinsToCollect);
        amount = Utilities::ConvertToShortFormatNum(coinsToCollect);
        Place(coinSprite->GetNode(), -130, kCoinSize);
    }
    amountText->SetText(amount);
    // The joined text needs more room than a single number, so its box widens from 300 to 400 and
    // its centre moves from 140 to 150.
    const float textX = showCoins && showHints ? 150 : 140;
    const float textWidth = showCoins && showHints ? 400 : 300;
    amountText->GetNode().SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {textX, 0}, {textWidth, 200}));
}

void PopUpNotification::CollectClick() {
    if (IsClosing()) return;
    // The flight needs coins to show as well as a menu with a target and a canvas. Otherwise, as
    // with a bonus of hints alone, the counters are just refreshed from the balance that Credit
    // already raised.
    if (MainMenuController* menu = MainMenuController::instance;
        coinsToCollect > 0 && menu && menu->coinAnimTarget && menu->mainCanvas) {
        Utilities::Animation(*menu->mainCanvas, *menu->mainCanvas, *menu->coinAnimTarget, coinsToCollect);
    } else {
        CoinController::RefreshAllShown();
    }
    if (coinsToCollect > 0) SoundController::Play(SoundController::kReward);
    ClosePopUp();
}

}  // namespace game
