/*
 * Builds and runs the popup offered when a question has no hearts left. Build lays out the widgets
 * and connects the buttons, and OnFirstShown takes the remaining time from the gameplay screen's
 * timer and starts a countdown of its own. The coin refill and the video reward change the hearts
 * of the question on the gameplay screen, then bring the heart notification, the heart bar and the
 * champions quiz in line with them. Both ways, like the countdown's end, finish in ClosePopUp.
 */
#include "game/gameplay/PopUpOutOfHearts.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/features/AdsManager.h"
#include "game/features/NotificationController.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/HeartRefill.h"
#include "game/gameplay/LifeTimerController.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/kit/Utilities.h"
#include "game/services/EventsManager.h"
#include "game/services/SoundController.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"

namespace game {

using L = Languagecontroller;

PopUpOutOfHearts::PopUpOutOfHearts(engine::Text& timer, engine::Text& costText, KitButton& video)
    : hearthTimer(timer), refillCostText(costText), videoButton(video) {}

PopUpOutOfHearts& PopUpOutOfHearts::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = {Style::popupWidth, 1100}, .title = &L::out_of_hearts_title});
    engine::Node& body = frame.body;
    BuildIcon(body, "Heart", Icons::heartEmpty, 200).GetNode().SetTransform(
        engine::RectTransform::Fixed({0.5f, 0}, {0, 110}, {200, 200}));
    engine::Text& toNext = BuildLabel(body, "TimeToNext", L::out_of_hearts_time_to_next, {.color = Role::muted});
    toNext.GetNode().SetTransform(engine::RectTransform::Fixed({0.5f, 0}, {0, 250}, {800, 60}));
    // The text is a placeholder until OnFirstShown writes the real time.
    engine::Text& timer = BuildRawLabel(body, "Timer", "00:00", {.size = Style::title, .color = Role::ink, .bold = true});
    timer.GetNode().SetTransform(engine::RectTransform::Fixed({0.5f, 0}, {0, 325}, {500, 90}));
    engine::Text& description =
        BuildLabel(body, "Description", L::out_of_hearts_description, {.color = Role::ink, .wrap = true});
    description.GetNode().SetTransform(engine::RectTransform::Fixed({0.5f, 0}, {0, 450}, {800, 130}));

    KitButton& refill = BuildButton(body, "Refill", ButtonKind::reward, L::out_of_hearts_refill_button, {700, Style::buttonHeight});
    refill.GetNode().SetTransform(engine::RectTransform::Fixed({0.5f, 0}, {0, 600}, {700, Style::buttonHeight}));
    engine::Text& cost = BuildRawLabel(refill.Face(), "Cost", std::to_string(refillCost),
                                       {.size = Style::body, .color = Role::background, .bold = true});
    // Cost and coin are anchored to the right edge of the button's face, the coin 80 units further
    // in, so they stay side by side if the width changes.
    cost.GetNode().SetTransform(engine::RectTransform::Fixed({1, 0.5f}, {-90, 0}, {120, 80}));
    BuildIcon(refill.Face(), "Coin", Icons::coin, 64).GetNode().SetTransform(
        engine::RectTransform::Fixed({1, 0.5f}, {-170, 0}, {64, 64}));
    KitButton& video = BuildButton(body, "Video", ButtonKind::secondary, L::out_of_hearts_video_button, {700, Style::buttonHeight});
    video.GetNode().SetTransform(engine::RectTransform::Fixed({0.5f, 0}, {0, 760}, {700, Style::buttonHeight}));

    auto& popup = node.AddComponent<PopUpOutOfHearts>(timer, cost, video);
    popup.closePopUpBlackButton = &frame.backdrop;
    // The handlers hold the popup by reference, so it must live as long as these buttons can be
    // clicked.
    refill.onClick.Connect([&popup] { popup.RefiellHearths(); });
    video.onClick.Connect([&popup] { popup.Get1Heart(); });
    // The frame may come without a close button.
    if (frame.close) frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });
    return popup;
}

// Takes a copy of the seconds left, which CountDown then lowers independently of the heart timer.
// Without a gameplay screen `time` keeps its initial 0, and the popup closes at the first counted
// second.
void PopUpOutOfHearts::OnFirstShown() {
    if (Gameplay::Instance) time = Gameplay::Instance->LifeTimer().GetTime();
    ShowTime();
    refillCostText.SetText(std::to_string(refillCost));
    StartRoutine(CountDown());
}

void PopUpOutOfHearts::ShowTime() { hearthTimer.SetText(HeartRefill::FormatTimeLeft(time)); }

engine::Routine PopUpOutOfHearts::CountDown() {
    for (;;) {
        co_await engine::Seconds(1);
        const GameHelper* helper = GameHelper::instance;
        // Without internet no hearts are granted, so the shown time pauses and the loop keeps
        // waiting; counting resumes from the same value when the state changes.
        if (helper == nullptr || helper->internetState == InternetState::noInternet) continue;
        --time;
        ShowTime();
        // From 2 seconds the label goes to "00:01", then "00:00", and the popup closes at that
        // second tick. The heart itself is granted by the heart timer, not here.
        if (time <= 0) {
            ClosePopUp();
            co_return;
        }
    }
}

// Pays for a full pool, or leads to the coin store when the coins fall short or no question is on
// screen. The popup closes in either case.
void PopUpOutOfHearts::RefiellHearths() {
    Gameplay* screen = Gameplay::Instance;
    QuestionProgress* question = screen ? screen->questionProgress : nullptr;
    GameData& profile = GameData::Instance();
    if (question == nullptr || profile.coins < refillCost) {
        if (MainMenuController::instance) MainMenuController::instance->OpenStore();
    } else {
        // The result can be ignored because the coins were compared with the same cost just above.
        HeartRefill::RefillWithCoins(profile, *question, refillCost);
        // The pool is full now, so a notification about this question's hearts has nothing left to
        // announce.
        NotificationController::RemoveFromHeartNotification(question->id, question->topicId);
        if (MainMenuController::instance) MainMenuController::instance->UpdateCoins();
        screen->SetLifeUI();
        screen->UpdateChampionHearts();
    }
    ClosePopUp();
}

// Grants one heart when the rewarded ad finishes; the other callback only closes the popup. Both
// callbacks capture `this`, so the popup must still exist when the ad reports back.
void PopUpOutOfHearts::Get1Heart() {
    Utilities::DisableButtonAfterClick(videoButton);
    AdsManager::ShowRewardedAd(
        [this] {
            EventsManager::LogEventRewardedFinish("heart_popup");
            // Looked up when the reward arrives rather than at the click, since the screen may
            // have been hidden and its question cleared while the ad ran.
            Gameplay* screen = Gameplay::Instance;
            if (screen && screen->questionProgress) {
                QuestionProgress& question = *screen->questionProgress;
                // The heart timer can fill the pool in the meantime, so the sum is capped at the
                // maximum.
                question.lifeNum = std::min(question.lifeNum + 1, QuestionProgress::kMaxLives);
                // Runs after the heart is added, so FullAt counts one missing heart fewer: with
                // two still missing and an interval of 600, the pool is full 1200 seconds from
                // now.
                NotificationController::DecreaseFromHeartNotification(
                    question.id, question.topicId,
                    HeartRefill::FullAt(question, LifeTimerController::Now().deviceNow,
                                        LifeTimerController::RefillSeconds()));
                screen->UpdateChampionHearts();
                screen->SetLifeUI();
            }
            SoundController::Play(SoundController::kReward);
            ClosePopUp();
        },
        [this] { ClosePopUp(); });
}

// Clears the menu's open flag before the base class closes the popup. Every close in this class
// goes through this override, so the flag does not stay set after the popup is gone.
void PopUpOutOfHearts::ClosePopUp() {
    if (MainMenuController::instance) MainMenuController::instance->isOutOfHeartsOpen = false;
    PopUp::ClosePopUp();
}

}  // namespace game
