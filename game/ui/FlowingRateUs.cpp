/*
 * Builds the strip of stars and routes the player's rating. A tap fills the stars and compares the
 * rating with the minimum from the cloud settings: a lower one leads to the popup, the rest to the
 * review request. Closing depends on isGameplay: the strip fades out in gameplay, while on the
 * level map it is hidden at once and the list's padding is put right.
 */
#include "game/ui/FlowingRateUs.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "game/kit/FadeInAndOut.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/MirrorInRightToLeft.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/services/EventsManager.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"
#include "game/ui/LevelsScrollRect.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/PopUpRateUs.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr float kTitleHeight = 70;
constexpr float kStarSize = 96;
constexpr float kStarPitch = 118;
// Also sets the room the title leaves free at its sides.
constexpr float kCloseSize = Style::iconButton * 0.6f;

}  // namespace

FlowingRateUs& FlowingRateUs::Build(engine::Node& parent, engine::Vec2 size, bool isGameplay) {
    engine::Image& panel = BuildPanel(parent, "RateUs", Role::surfaceRaised);
    engine::Node& node = panel.GetNode();
    node.SetSize(size);
    // The fade works on the opacity group, so the group is created first, as its argument.
    node.AddComponent<FadeInAndOut>(node.AddComponent<engine::OpacityGroup>());
    auto& strip = node.AddComponent<FlowingRateUs>(isGameplay);

    // The close button takes up one side only, but the room is taken off both, so the title stays
    // centred.
    BuildLabel(node, "Title", Languagecontroller::rate_us_title,
               {.size = Style::caption, .color = Role::gold, .bold = true, .minSize = Style::caption * 0.7f})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 12}, {size.x - 2 * (kCloseSize + Style::margin), kTitleHeight},
                                           {0.5f, 0}));
    const float rowTop = 12 + kTitleHeight;
    for (int i = 0; i < kStarCount; ++i) {
        engine::Image& star = BuildIcon(node, "Star " + std::to_string(i), Icons::starEmpty, kStarSize);
        // Centres the row: the offsets are -236, -118, 0, 118 and 236, with gaps of 118 - 96 = 22
        // between stars.
        star.GetNode().SetTransform(RectTransform::Fixed(
            {0.5f, 0}, {(static_cast<float>(i) - (kStarCount - 1) / 2.0f) * kStarPitch, rowTop}, {kStarSize, kStarSize},
            {0.5f, 0}));
        strip.stars[static_cast<std::size_t>(i)] = &star.GetNode();
        strip.filledStars[static_cast<std::size_t>(i)] = &BuildIcon(star.GetNode(), "Filled", Icons::star, kStarSize);
        star.SetRaycastTarget(true);  // the star takes the tap, not only its drawing
        // The index is captured by value, since the loop variable is gone by the time of the tap;
        // adding 1 turns it into a rating from 1 to 5.
        star.GetNode().AddComponent<engine::Button>().onClick.Connect([&strip, i] { strip.StarClick(i + 1); });
    }
    PopUpRateUs::FillStars(strip.filledStars, 0);
    PopUpRateUs::MirrorStarsForTheSystemLanguage(strip.stars);

    KitButton& close = BuildIconButton(node, "Close", Icons::close, kCloseSize);
    close.GetNode().SetTransform(
        RectTransform::Fixed({1, 0}, {-Style::margin * 0.4f, Style::margin * 0.4f}, {kCloseSize, kCloseSize}, {1, 0}));
    close.GetNode().AddComponent<MirrorInRightToLeft>();
    close.onClick.Connect([&strip] { strip.CloseClick(); });
    return strip;
}

void FlowingRateUs::OnEnable() {
    // Clears the rating left from an earlier showing.
    PopUpRateUs::FillStars(filledStars, 0);
}

void FlowingRateUs::StarClick(int starAmount) {
    PopUpRateUs::FillStars(filledStars, starAmount);
    // With a minimum of 4, a rating of 3 opens the popup and 4 goes on to the review. Only the
    // second way marks the player as having rated.
    if (starAmount < CloudSettings::Instance().minimumRateUsStars) {
        OpenRateUsPopUp();
        return;
    }
    GameData::Instance().isRateUs = true;
    EventsManager::LogEventRateUs(starAmount);
    PopUpRateUs::InAppReview();
    FadeOutSpaceInMenu();
}

void FlowingRateUs::OpenRateUsPopUp() {
    PopUpRateUs::Open(0);
    CloseClick();
}

void FlowingRateUs::CloseClick() {
    MainMenuController* menu = MainMenuController::instance;
    if (isGameplay) {
        // Gameplay and the menu have separate flags, so closing the strip in one leaves the
        // other's flag alone.
        if (menu) menu->canOpenRateUsGamePlay = false;
        if (auto* fade = GetNode().GetComponent<FadeInAndOut>()) fade->FadeOut(true);
        return;
    }
    if (menu) menu->canOpenRateUsMenu = false;
    FadeOutSpaceInMenu();
}

void FlowingRateUs::FadeOutSpaceInMenu() {
    // The level list may not exist, for instance after a good rating in gameplay, which also ends
    // here.
    if (LevelsScrollRect::Instance) LevelsScrollRect::Instance->ScrollRectPaddingFix();
    GetNode().SetActive(false);
}

}  // namespace game
