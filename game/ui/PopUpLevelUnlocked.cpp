/*
 * Offers a locked level for coins and carries out the purchase. Open asks the popup manager for
 * the popup and hands it the level, Build lays out the dialog with a coin counter over it, and
 * OnFirstShown copies the level's star and coin amounts into the labels. UnlockLevelClick changes
 * the shared game data and the level itself, then has the menu and level list catch up. The level
 * is held by plain pointer, so it must outlive the popup.
 */
#include "game/ui/PopUpLevelUnlocked.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/kit/CoinController.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/SafeAreaFiltter.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/SoundController.h"
#include "game/state/GameData.h"
#include "game/ui/LevelsScrollRect.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/TopBar.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr engine::Vec2 kDialog{920, 1080};
constexpr float kRow = 130;

// An icon with a number beside it, centred on its row.
engine::Text& Amount(engine::Node& body, const char* name, std::string_view icon, float top) {
    // The row is 420 wide with a 110 icon at its left edge. The number starts at 140, leaving a
    // gap of 30 and 280 for the text.
    engine::Node& row = body.CreateChild(name);
    row.SetTransform(RectTransform::Fixed({0.5f, 0}, {0, top}, {420, kRow}, {0.5f, 0}));
    BuildIcon(row, "Icon", icon, 110).GetNode().SetTransform(RectTransform::Fixed({0, 0.5f}, {0, 0}, {110, 110}, {0, 0.5f}));
    engine::Text& amount = BuildRawLabel(row, "Amount", "", {.size = Style::title, .color = Role::gold,
                                                             .align = engine::TextAlign::Left, .bold = true});
    amount.GetNode().SetTransform(RectTransform::Stretch(140, 0, 0, 0));
    return amount;
}

}  // namespace

// Returns null when there is no popup manager or it yields no popup, so callers must check the
// result.
PopUpLevelUnlocked* PopUpLevelUnlocked::Open(LevelProgress& level) {
    if (!PopUpManager::Instance) return nullptr;
    auto* popup = PopUpManager::Instance->ShowAs<PopUpLevelUnlocked>(PopUpManager::kLevelUnlocked);
    // Relies on ShowAs returning before OnFirstShown runs. If the order were reversed,
    // OnFirstShown would find no level, log an error and leave both amounts blank.
    if (popup) popup->levelProgress = &level;
    return popup;
}

PopUp& PopUpLevelUnlocked::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &Languagecontroller::unlock_level_title});
    auto& popup = node.AddComponent<PopUpLevelUnlocked>();
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });

    // The player's coins where the top bar shows them, just below the safe area's top; a tap goes
    // to the store.
    engine::Node& bar = node.CreateChild("TopBar");
    bar.SetTransform(RectTransform::Stretch());
    bar.AddComponent<SafeAreaFiltter>();
    CoinController& counter = BuildCoinCounter(bar, "Coins", GameData::Instance());
    // One value serves as both anchor and pivot: 1 pins the counter to the right edge, 0 to the
    // left for right-to-left languages. The margin changes sign with it so that it points inward
    // either way. The vertical offset centres the counter in the bar's height: a bar of 140 and a
    // counter of 80 would give 30.
    const float side = LanguageUtilities::IsRightToLeft() ? 0.0f : 1.0f;
    counter.GetNode().SetTransform(RectTransform::Fixed(
        {side, 0}, {side > 0 ? -Style::margin : Style::margin, (TopBar::kHeight - Style::counterHeight) / 2},
        {300, Style::counterHeight}, {side, 0}));
    auto& coinButton = counter.GetNode().AddComponent<engine::Button>();
    coinButton.onClick.Connect([&popup] { popup.CoinClick(); });

    engine::Text& description = BuildLabel(frame.body, "Description", Languagecontroller::unlock_level_description2,
                                           {.size = Style::body, .wrap = true, .minSize = Style::caption});
    description.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {kDialog.x - 2 * Style::margin, 300},
                                                            {0.5f, 0}));
    popup.starAmount = &Amount(frame.body, "Stars", Icons::star, 320);
    // Starts one row and a gap of 20 below the stars: 320 + 130 + 20 = 470.
    popup.coinAmount = &Amount(frame.body, "Price", Icons::coin, 320 + kRow + 20);
    popup.unlockButton = &BuildButton(frame.body, "UnlockNow", ButtonKind::reward,
                                      Languagecontroller::unlock_level_unlock_now);
    popup.unlockButton->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    popup.unlockButton->tapSound.clear();  // the purchase or the close plays its own sound
    popup.unlockButton->onClick.Connect([&popup] { popup.UnlockLevelClick(); });
    return popup;
}

void PopUpLevelUnlocked::OnFirstShown() {
    // The popup stays open with empty amounts in this case; UnlockLevelClick tests the pointer
    // again and then just closes.
    if (!levelProgress) {
        engine::Log::Error("the level unlock popup opened without a level");
        return;
    }
    starAmount->SetText(std::to_string(levelProgress->starAmount));
    coinAmount->SetText(std::to_string(levelProgress->coinAmount));
}

void PopUpLevelUnlocked::UnlockLevelClick() {
    if (IsClosing()) return;
    MainMenuController* menu = MainMenuController::instance;
    GameData& data = GameData::Instance();
    // The state is checked at the tap, not when the popup opened. A level that has stopped being
    // locked in the meantime is not charged for, and the popup simply closes.
    if (levelProgress && levelProgress->levelState == static_cast<std::int32_t>(LevelState::locked)) {
        // An exact match is enough: 500 coins buy a level priced at 500 and leave 0. With 499
        // nothing is deducted and the level stays locked.
        if (data.coins < levelProgress->coinAmount) {
            if (menu) menu->OpenStore();
        } else {
            SoundController::Play(SoundController::kSocialMediaReward);
            // The price leaves the balance before the counters refresh, so they show what remains,
            // and the same price goes onto the running total of coins spent.
            data.coins -= levelProgress->coinAmount;
            data.totalCoinsSpend += levelProgress->coinAmount;
            CoinController::RefreshAllShown();
            // Must come before the reload and the menu's check below, so that both run with the
            // level already open.
            levelProgress->levelState = static_cast<std::int32_t>(LevelState::progress);
            if (LevelsScrollRect::Instance) LevelsScrollRect::Instance->ReloadLevels();
            if (menu) menu->CheckNextUnlockedLevel();
        }
    }
    ClosePopUp();
}

// Leaves the level and the balance untouched. Without a main menu the popup still closes, but no
// store opens.
void PopUpLevelUnlocked::CoinClick() {
    if (IsClosing()) return;
    ClosePopUp();
    if (MainMenuController* menu = MainMenuController::instance) menu->OpenStore();
}

}  // namespace game
