/*
 * Assembles the strip of controls over the main scene and hands the menu pointers to the parts it
 * works with later. Build makes the nodes under the given parent, connects taps to the menu or the
 * popup manager, and stores the two button nodes and the two counter icons in the menu. The tap
 * handlers hold the menu by reference, so it must outlive the buttons.
 */
#include "game/ui/TopBar.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/kit/CoinController.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/MirrorInRightToLeft.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/StarController.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr float kCounterWidth = 290;

}  // namespace

TopBar& TopBar::Build(engine::Node& parent, MainMenuController& menu) {
    engine::Node& bar = parent.CreateChild("TopBar");
    // Anchors from 0 to 1 with a zero width delta stretch the bar across its parent, while the
    // height stays fixed at kHeight.
    bar.SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0},
                                   .sizeDelta = {0, kHeight}});
    auto& topBar = bar.AddComponent<TopBar>();
    BuildPanel(bar, "Background", Role::surface, KitArt::tile).SetRaycastTarget(false);

    // Back and settings share the leading corner; right-to-left screens put it on the right and
    // turn the arrow round.
    const bool rtl = LanguageUtilities::IsRightToLeft();
    const float side = rtl ? 1.0f : 0.0f;
    // Offsets are signed, so the margin flips with the side: a control at the left edge moves by
    // +margin, one at the right edge by -margin.
    const float inward = rtl ? -Style::margin : Style::margin;
    const engine::Vec2 corner{side, 0.5f};
    KitButton& back = BuildIconButton(bar, "Back", Icons::back);
    back.GetNode().SetTransform(RectTransform::Fixed(corner, {inward, 0}, {Style::iconButton, Style::iconButton}, corner));
    back.Face().Find("Icon")->AddComponent<MirrorInRightToLeft>(Icons::back, Icons::forward);
    back.tapSound.clear();  // the menu's back plays nothing of its own; the screen it opens may
    back.onClick.Connect([&menu] { menu.BackClick(); });
    menu.topBarBack = &back.GetNode();

    KitButton& settings = BuildIconButton(bar, "Settings", Icons::settings);
    // Same rectangle as the back button, so the two overlap whenever both are shown.
    settings.GetNode().SetTransform(
        RectTransform::Fixed(corner, {inward, 0}, {Style::iconButton, Style::iconButton}, corner));
    settings.onClick.Connect([] {
        if (PopUpManager::Instance) PopUpManager::Instance->OpenSettingsPopup();
    });
    menu.topBarSettings = &settings.GetNode();

    // The counters keep to the other end, stars then coins.
    const float far = 1 - side;
    const float outward = rtl ? Style::margin : -Style::margin;
    CoinController& coins = BuildCoinCounter(bar, "Coins", GameData::Instance(), kCounterWidth);
    coins.GetNode().SetTransform(RectTransform::Fixed({far, 0.5f}, {outward, 0}, {kCounterWidth, Style::counterHeight},
                                                      {far, 0.5f}));
    // The counter gets a plain engine::Button, so the handler asks the menu for the click sound
    // itself.
    auto& store = coins.GetNode().AddComponent<engine::Button>();
    store.onClick.Connect([&menu] {
        menu.SoundClick();
        menu.OpenStore();
    });
    StarController& stars = BuildStarCounter(bar, "Stars", GameData::Instance(), kCounterWidth);
    // Stars sit one counter and two margins from the edge. Left to right, coins end at -margin and
    // start at -margin - 290, so stars ending at -2 * margin - 290 leave a gap of one margin.
    stars.GetNode().SetTransform(RectTransform::Fixed(
        {far, 0.5f}, {outward * 2 + (rtl ? kCounterWidth : -kCounterWidth), 0}, {kCounterWidth, Style::counterHeight},
        {far, 0.5f}));
    menu.coinAnimTarget = coins.GetNode().Find("Icon");
    menu.starAnimTarget = stars.GetNode().Find("Icon");
    return topBar;
}

}  // namespace game
