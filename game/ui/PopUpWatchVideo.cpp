/*
 * Shows the progress through the rewarded-video tiers, offers the next video and pays for it. The
 * total in GameData is the source: CheckAmounts turns it into the tier, its length and the videos
 * done, and DrawBar shows those. A finished ad leads to OnRewardedAdFromVideo, which pays the
 * coins, raises the total and starts UpdateProgress. That routine moves currentAmount up by one,
 * pays the tier's bonus if the bar is full, and calls CheckAmounts to take up the profile's state
 * again.
 */
#include "game/ui/PopUpWatchVideo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "game/features/AdsManager.h"
#include "game/features/WatchVideoProgress.h"
#include "game/gameplay/Gameplay.h"
#include "game/kit/Icon.h"
#include "game/kit/KitArt.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/kit/Utilities.h"
#include "game/services/EventsManager.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/SoundController.h"
#include "game/state/GameData.h"
#include "game/ui/CoinReward.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/WatchVideoBar.h"
#include "game/ui/WatchVideoTimer.h"

namespace game {
namespace {

using engine::RectTransform;
using L = Languagecontroller;

constexpr engine::Vec2 kDialog{Style::popupWidth, 1120};
constexpr engine::Vec2 kBar{620, 84};
constexpr double kBubbleSeconds = 2;
constexpr float kBubbleFade = 0.3f;
constexpr double kProgressSeconds = 1;

// One line of the bonus bubble: an icon and "+N".
engine::Text& BubbleLine(engine::Node& bubble, const char* name, std::string_view icon, float y) {
    engine::Node& line = bubble.CreateChild(name);
    line.SetTransform(RectTransform::Fixed({0.5f, 0}, {0, y}, {240, 70}, {0.5f, 0}));
    BuildIcon(line, "Icon", icon, 64).GetNode().SetTransform(RectTransform::Fixed({0, 0.5f}, {20, 0}, {64, 64}, {0, 0.5f}));
    engine::Text& text = BuildRawLabel(line, "Text", "", {.size = Style::heading, .color = Role::gold,
                                                          .align = engine::TextAlign::Left, .bold = true});
    text.GetNode().SetTransform(RectTransform::Stretch(110, 0, 0, 0));
    return text;
}

}  // namespace

PopUp& PopUpWatchVideo::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &L::watch_video_title});
    auto& popup = node.AddComponent<PopUpWatchVideo>();
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });
    engine::Node& body = frame.body;
    const bool rtl = LanguageUtilities::IsRightToLeft();

    BuildIcon(body, "Video", Icons::video, 140, Role::gold)
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {140, 140}, {0.5f, 0}));
    BuildLabel(body, "Description", L::watch_video_description,
               {.size = Style::body, .wrap = true, .minSize = Style::caption})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 150}, {kDialog.x - 2 * Style::margin, 170}, {0.5f, 0}));

    // The bar with its count, and the present at its end that previews the bonus.
    engine::Node& bar = body.CreateChild("Bar");
    // Moved 50 off centre to make room for the present, whose centre lies 20 beyond the bar's end.
    // With half its width, 75, it reaches 95 past the bar.
    bar.SetTransform(RectTransform::Fixed({0.5f, 0}, {rtl ? 50.0f : -50.0f, 520}, kBar, {0.5f, 0}));
    BuildPanel(bar, "Track", Role::background, KitArt::tile);
    engine::Image& fill = BuildPanel(bar, "Fill", Role::pitch, KitArt::tile);
    popup.videoFillAmount = &fill;
    // A starting text; CheckAmounts replaces it when the popup is first shown.
    popup.videoText = &BuildRawLabel(bar, "Text", "0/3", {.size = Style::body, .color = Role::ink, .bold = true});
    KitButton& present = BuildIconButton(bar, "Present", Icons::present, 150);
    present.GetNode().SetTransform(RectTransform::Fixed({rtl ? 0.0f : 1.0f, 0.5f}, {rtl ? -20.0f : 20.0f, 0}, {150, 150},
                                                        {0.5f, 0.5f}));
    present.tapSound.clear();  // the bubble plays its own
    present.onClick.Connect([&popup] { popup.BubbleActive(); });
    popup.presentPos = &present.GetNode();

    engine::Image& bubble = BuildPanel(body, "Bubble", Role::surfaceRaised);
    bubble.GetNode().SetTransform(RectTransform::Fixed({rtl ? 0.0f : 1.0f, 0}, {0, 335}, {280, 150}, {rtl ? 0.0f : 1.0f, 0}));
    // BubbleActive fetches this group without a null check, so the bubble must have it.
    bubble.GetNode().AddComponent<engine::OpacityGroup>();
    popup.bubbleCoinText = &BubbleLine(bubble.GetNode(), "Coins", Icons::coin, 5);
    popup.bubbleHintText = &BubbleLine(bubble.GetNode(), "Hints", Icons::hint, 75);
    popup.bubble = &bubble.GetNode();
    // Must start hidden: BubbleActive returns at once when the bubble is already active.
    bubble.GetNode().SetActive(false);

    // How long today's progress lasts.
    engine::Text& timer = BuildRawLabel(body, "Timer", "", {.size = Style::caption, .color = Role::muted, .bold = true});
    timer.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 650}, {500, 60}, {0.5f, 0}));
    timer.GetNode().AddComponent<WatchVideoTimer>(timer);

    KitButton& watch = BuildButton(body, "Watch", ButtonKind::reward, L::watch_video_button, {640, Style::buttonHeight});
    watch.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    BuildIcon(watch.Face(), "Icon", Icons::video, 72, Role::background)
        .GetNode()
        .SetTransform(RectTransform::Fixed({rtl ? 0.0f : 1.0f, 0.5f}, {rtl ? 80.0f : -80.0f, 0}, {72, 72}));
    watch.onClick.Connect([&popup, &watch] { popup.WatchClick(watch); });
    popup.watchButton = &watch;

    // Over the whole card while the bar moves, so no tap reaches it.
    engine::Image& block = BuildPanel(frame.dialog, "Block", Role::background, KitArt::tile);
    block.SetColor({0, 0, 0, 0});
    popup.blockImage = &block.GetNode();
    block.GetNode().SetActive(false);
    return popup;
}

void PopUpWatchVideo::OnFirstShown() {
    // The order matters. The reset comes first so the bar isn't drawn from an earlier day's total,
    // and CheckAmounts sets the currentIndex from which BubbleActive takes the bonus.
    WatchVideoProgress::ResetIfNewDay(GameData::Instance(), WatchVideoProgress::Today());
    CheckAmounts();
    BubbleActive();
}

void PopUpWatchVideo::CheckAmounts() {
    // With tiers of 3, 5, 7 and 9 videos, a total of 4 is one video into the second tier: the text
    // reads "1/5" and the bar is filled to 0.2.
    const WatchVideoProgress::Tier tier = WatchVideoProgress::Locate(GameData::Instance().watchVideoAmount);
    currentIndex = tier.currentIndex;
    currentAmountPrize = tier.currentAmountPrize;
    currentAmount = static_cast<float>(tier.currentAmount);
    DrawBar();
}

void PopUpWatchVideo::DrawBar() {
    // The cast cuts off the fraction, so while the bar glides from 1 to 2 the text stays at 1 and
    // changes when the move is complete.
    videoText->SetText(std::to_string(static_cast<int>(currentAmount)) + "/" + std::to_string(currentAmountPrize));
    SetBarFill(*videoFillAmount, currentAmount / static_cast<float>(currentAmountPrize));
}

void PopUpWatchVideo::BubbleActive() {
    if (bubble->ActiveSelf()) return;
    // The first call comes from OnFirstShown as the popup opens and stays silent; later ones
    // answer a tap on the present and click.
    if (isFirstBubbleActive) {
        SoundController::Play(SoundController::kClick);
    } else {
        isFirstBubbleActive = true;
    }
    const WatchVideoProgress::Bonus bonus = WatchVideoProgress::BonusOf(currentIndex);
    bubbleCoinText->SetText("+" + std::to_string(bonus.coins));
    bubbleHintText->SetText("+" + std::to_string(bonus.hints));
    auto& fade = *bubble->GetComponent<engine::OpacityGroup>();
    // An earlier fade may have left the group transparent, so it is made opaque before the bubble
    // shows again.
    fade.SetAlpha(1);
    bubble->SetActive(true);
    StartRoutine(Utilities::FadeOut(fade, kBubbleFade, kBubbleSeconds + kBubbleFade, true, 0));
}

void PopUpWatchVideo::WatchClick(engine::Button& button) {
    if (IsClosing()) return;
    // The ad answers later, when the popup may be gone. Both callbacks test this reference before
    // they touch a member through `this`.
    engine::NodeRef self(&GetNode());
    AdsManager::ShowRewardedAd(
        [this, self] {
            if (self) OnRewardedAdFromVideo();
        },
        [this, self] {
            if (self) OnRewardedAdsFail();
        });
    Utilities::DisableButtonAfterClick(button);
}

void PopUpWatchVideo::OnRewardedAdFromVideo() {
    EventsManager::LogEventRewardedFinish("video_popup");
    SoundController::Play(SoundController::kReward);
    GameData& profile = GameData::Instance();
    // Without a menu or its canvas, the popup's own node takes the canvas's place in the payment.
    if (MainMenuController* menu = MainMenuController::instance; menu && menu->mainCanvas) {
        PayCoins(WatchVideoProgress::kCoinsPerVideo, *menu->mainCanvas);
    } else {
        PayCoins(WatchVideoProgress::kCoinsPerVideo, GetNode());
    }
    // The stored total rises at once, while currentAmount keeps its old value as the starting
    // point of the animation. RefreshAll comes after it so that the other bars read the new total.
    profile.watchVideoAmount += 1;
    WatchVideoBar::RefreshAll();
    StartRoutine(UpdateProgress());
}

// Moves the bar by one video over kProgressSeconds, then settles the tier. currentAmount still
// holds the count before this video when the routine starts.
engine::Routine PopUpWatchVideo::UpdateProgress() {
    blockImage->SetActive(true);
    const float start = currentAmount;
    const float end = start + 1;
    double elapsed = 0;
    while (currentAmount < end) {
        co_await engine::NextFrame();
        elapsed += engine::FrameLoop::Current()->Time().deltaTime;
        const float t = static_cast<float>(std::clamp(elapsed / kProgressSeconds, 0.0, 1.0));
        // Smoothstep, slow at both ends: going from 2 to 3, a quarter of the time gives about 2.16
        // and half gives 2.5. At t = 1 the curve is exactly 1, so currentAmount reaches `end` and
        // the loop stops.
        currentAmount = start + (end - start) * (3 * t * t - 2 * t * t * t);
        DrawBar();
    }
    // Leaves a whole number for the cast and the comparison with the tier's length.
    currentAmount = std::nearbyint(currentAmount);
    if (static_cast<std::int32_t>(currentAmount) == currentAmountPrize) {
        // currentIndex still names the tier just filled. The bonus has to be paid before
        // CheckAmounts below reads the raised total and may move on to another tier.
        const WatchVideoProgress::Bonus bonus = WatchVideoProgress::BonusOf(currentIndex);
        PayCoins(bonus.coins, *presentPos);
        GameData::Instance().freeHintsAmount += bonus.hints;
        // Called after the hints are added, and only when the game board is on screen, so that it
        // works with the new amount.
        if (Gameplay::Instance && Gameplay::Instance->GetNode().ActiveInHierarchy()) Gameplay::Instance->HintHandle();
    }
    // Replaces the animated values with those from the profile, while the block still keeps taps
    // out.
    CheckAmounts();
    blockImage->SetActive(false);
}

void PopUpWatchVideo::OnRewardedAdsFail() {
    ClosePopUp();
    if (PopUpManager::Instance) PopUpManager::Instance->OpenWatchVideo();
}

}  // namespace game
