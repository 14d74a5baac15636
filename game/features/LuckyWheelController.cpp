/*
 * Builds the wheel screen and runs a spin from press to prize. TurnWheel spends the ready spin,
 * draws the piece and starts Turning, which moves the wheel in fixed steps until FinishSpin stops
 * it and pays through GiveAwardByAngle and ClaimReward. With no spin ready, the same press asks
 * for a video, whose reward sets `isSpinAvailable` in the profile and leaves the spin to a further
 * press. That profile flag decides which buttons show, while `isStarted` marks a running spin and
 * keeps it from being started or paid twice.
 */
#include "game/features/LuckyWheelController.h"

#include <memory>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/features/AdsManager.h"
#include "game/features/LuckyWheelTimer.h"
#include "game/features/PieceObject.h"
#include "game/features/NotificationController.h"
#include "game/features/WheelSpin.h"
#include "game/gameplay/LifeTimerController.h"
#include "game/kit/CoinController.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/Style.h"
#include "game/kit/Utilities.h"
#include "game/services/EventsManager.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/SoundController.h"
#include "game/startup/CloudSettings.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;
using Reward = LuckyWheelController::RewardEnum;

constexpr float kHeaderTop = 30;
constexpr engine::Vec2 kHeader{560, 170};
// The header ends at 30 + 170 = 200, which leaves a gap of 30 above the wheel's area.
constexpr float kWheelTop = 230;
constexpr float kControlsHeight = 400;
constexpr float kWheel = 940;
// The pieces reach under the rim's inner edge.
constexpr float kPieceRadius = kWheel / 2 * 0.9f;
constexpr float kHub = 210;
constexpr engine::Vec2 kPointer{130, 160};
constexpr engine::Vec2 kCountdown{640, 170};
constexpr engine::Vec2 kButton{640, Style::buttonHeight};
// Piece k is under the pointer at the wheel's angle kSectorsAngles[k], -90 - 45k: mounted a
// quarter turn counter-clockwise, that puts it at the top, where the pointer is.
constexpr float kMountRotation = -90;
// The jackpot the header shows from the start.
constexpr int kHeaderPiece = 6;

// The prizes, piece 0 to 7.
constexpr std::array<LuckyWheelController::PieceFeatures, WheelSpin::kPieces> kPrizes{{
    {Reward::Coins, Role::pitch, Icons::coin, 50},
    {Reward::life, Role::surfaceRaised, Icons::heart, 0},
    {Reward::Coins, Role::gold, Icons::coin, 100},
    {Reward::Coins, Role::danger, Icons::coin, 25},
    {Reward::Coins, Role::pitch, Icons::coin, 200},
    {Reward::life, Role::surfaceRaised, Icons::heart, 0},
    {Reward::Coins, Role::gold, Icons::coin, 500},
    {Reward::Coins, Role::danger, Icons::coin, 75},
}};

// BuildIcon takes a single size, so the height is set afterwards; the pointer, 130 by 160, needs
// it.
engine::Image& BuildArt(engine::Node& parent, std::string name, std::string_view art, engine::Vec2 size) {
    engine::Image& image = BuildIcon(parent, std::move(name), art, size.x);
    image.GetNode().SetSize(size);
    return image;
}

// The spin's controls: the countdown with the video button above it while waiting, the spin
// button while a spin is ready.
void BuildControls(engine::Node& root, LuckyWheelController& wheel) {
    engine::Node& controls = root.CreateChild("Controls");
    // The box stands on the bottom margin and is 400 less that margin high, so its top is 400
    // above the screen's bottom, just where the wheel's area ends.
    controls.SetTransform(RectTransform::Fixed({0.5f, 1}, {0, -Style::margin},
                                               {kCountdown.x, kControlsHeight - Style::margin}, {0.5f, 1}));

    engine::Image& countdown = BuildPanel(controls, "Countdown", Role::surface);
    countdown.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, kCountdown, {0.5f, 0}));
    // `videoSpin` is the countdown panel; the video button itself goes into `watchVideoButton`.
    wheel.videoSpin = &countdown.GetNode();
    BuildLabel(countdown.GetNode(), "Title", Languagecontroller::luckyspin_free_spin_in,
               {.size = Style::caption, .color = Role::muted, .bold = true, .minSize = Style::caption * 0.6f})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 16}, {kCountdown.x - 2 * Style::margin, 56}, {0.5f, 0}));
    engine::Text& time =
        BuildRawLabel(countdown.GetNode(), "Timer", "", {.size = Style::title, .color = Role::gold, .bold = true});
    time.GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 1}, {0, -12}, {kCountdown.x - 2 * Style::margin, 90}, {0.5f, 1}));
    wheel.luckyWheelTimer = &time.GetNode().AddComponent<LuckyWheelTimer>(time);

    // Both buttons take this same place, since UpdateButtonsSpins shows one or the other.
    const RectTransform bottom = RectTransform::Fixed({0.5f, 1}, {0, 0}, kButton, {0.5f, 1});
    KitButton& spin =
        BuildButton(controls, "Spin", ButtonKind::primary, Languagecontroller::luckyspin_spin_title, kButton);
    spin.GetNode().SetTransform(bottom);
    spin.onClick.Connect([&wheel, &spin] { wheel.TurnWheel(spin); });
    wheel.turnButton = &spin;
    wheel.spinButton = &spin.GetNode();

    KitButton& video =
        BuildButton(controls, "Video", ButtonKind::reward, Languagecontroller::luckyspin_spin_title, kButton);
    video.GetNode().SetTransform(bottom);
    // The same call as the spin button's: the profile's flag, not the button pressed, chooses
    // between a spin and a video.
    video.onClick.Connect([&wheel, &video] { wheel.TurnWheel(video); });
    // The camera before the word in the reading direction.
    const bool rightToLeft = LanguageUtilities::IsRightToLeft();
    BuildIcon(video.Face(), "Icon", Icons::video, 72, Role::background)
        .GetNode()
        .SetTransform(
            RectTransform::Fixed({rightToLeft ? 1.0f : 0.0f, 0.5f}, {rightToLeft ? -60.0f : 60.0f, 0}, {72, 72}));
    wheel.watchVideoButton = &video.GetNode();
}

}  // namespace

LuckyWheelController* LuckyWheelController::instance = nullptr;

LuckyWheelController::LuckyWheelController() : showRewardedAd(AdsManager::ShowRewardedAd) { instance = this; }

LuckyWheelController::~LuckyWheelController() {
    // A newer wheel may have taken over `instance`, and the end of an older one must not clear it.
    if (instance == this) instance = nullptr;
}

engine::Node& LuckyWheelController::Build(engine::Node& parent) {
    // Created inactive because OnEnable uses the pieces, buttons and block without null checks, so
    // they must all be set before the screen is shown.
    engine::Node& root = parent.CreateChild("LuckyWheel", false);
    root.SetTransform(RectTransform::Stretch());
    auto& wheel = root.AddComponent<LuckyWheelController>();
    wheel.PiecesOfWheel = kPrizes;

    engine::Image& header = BuildPanel(root, "Header", Role::surface);
    header.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, kHeaderTop}, kHeader, {0.5f, 0}));
    wheel.rewardImageHeader = &BuildIcon(header.GetNode(), "Icon", Icons::coin, 120);
    wheel.rewardImageHeader->GetNode().SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {-130, 0}, {120, 120}));
    wheel.rewardTextHeader = &BuildRawLabel(
        header.GetNode(), "Amount", "",
        {.size = Style::title * 1.2f, .color = Role::gold, .align = engine::TextAlign::Left, .bold = true});
    wheel.rewardTextHeader->GetNode().SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {90, 0}, {280, 140}));
    // Reads PiecesOfWheel and both header widgets, so it has to follow them; piece 6 shows 500
    // coins.
    wheel.ShowHeaderPrize(kHeaderPiece);

    // The wheel turns; its rim, hub and pointer stay.
    engine::Node& area = root.CreateChild("Wheel");
    area.SetTransform(RectTransform::Stretch(0, kWheelTop, 0, kControlsHeight));
    engine::Node& dial = area.CreateChild("Dial");
    dial.SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {kWheel, kWheel}));
    // The mount rotation sits on a node of its own, so SetWheelAngle can set the inner node's
    // rotation without adding it in: for piece 2 the wheel's angle is -90 - 90 = -180.
    dial.SetRotation(kMountRotation);
    wheel.wheelParent = &dial.CreateChild("Pieces");
    wheel.wheelParent->SetTransform(RectTransform::Stretch());
    for (int i = 0; i < WheelSpin::kPieces; ++i) {
        PieceObject& piece = PieceObject::Build(*wheel.wheelParent, i, kPieceRadius);
        piece.SetValues(i, wheel.PiecesOfWheel[static_cast<std::size_t>(i)]);
        wheel.pieces[static_cast<std::size_t>(i)] = &piece;
    }
    BuildArt(area, "Rim", Icons::wheelRim, {kWheel, kWheel});
    engine::Image& hub = BuildArt(area, "Hub", Icons::wheelHub, {kHub, kHub});
    wheel.spinText = &BuildLabel(hub.GetNode(), "Label", Languagecontroller::luckyspin_spin_title,
                                 {.size = Style::caption, .color = Role::ink, .bold = true, .minSize = 18});
    wheel.spinText->GetNode().SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {kHub * 0.7f, kHub * 0.4f}));
    // The pointer's offset from the centre is -940 / 2 + 160 * 0.3 = -422, so it overlaps the
    // wheel's top edge, which is at -470.
    BuildArt(area, "Pointer", Icons::wheelPointer, kPointer)
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {0, -kWheel / 2 + kPointer.y * 0.3f}, kPointer));

    BuildControls(root, wheel);

    // Catches every touch on the screen while the wheel turns.
    engine::Node& block = root.CreateChild("Block", false);
    block.SetTransform(RectTransform::Stretch());
    block.AddComponent<engine::Image>().SetColor(engine::Color::Clear());
    wheel.imageBlock = &block;
    return root;
}

void LuckyWheelController::Awake() {
    spinReady = luckyWheelTimer->getSpin.Connect([this] { UpdateButtonsSpins(); });
}

void LuckyWheelController::OnEnable() {
    imageBlock->SetActive(false);
    UpdateButtonsSpins();
    // Shows changes made to PiecesOfWheel since the pieces were built.
    for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i]->UpdateValues(PiecesOfWheel[i]);
}

void LuckyWheelController::OnDisable() {
    // TurnWheel has already spent the spin, so dropping it here would cost the player the prize.
    if (isStarted) FinishSpin();
}

void LuckyWheelController::UpdateButtonsSpins() {
    const bool ready = GameData::Instance().isSpinAvailable;
    videoSpin->SetActive(!ready);
    spinText->GetNode().SetActive(ready);
    spinButton->SetActive(ready);
    watchVideoButton->SetActive(!ready);
}

void LuckyWheelController::SetWheelAngle(float angle) {
    // Node rotation is clockwise on screen.
    wheelParent->SetRotation(-angle);
}

void LuckyWheelController::ShowHeaderPrize(int piece) {
    const PieceFeatures& prize = PiecesOfWheel[static_cast<std::size_t>(piece)];
    SetIcon(*rewardImageHeader, prize.rewardIcon);
    rewardTextHeader->SetText(std::to_string(prize.originalReward));
}

void LuckyWheelController::TurnWheel(engine::Button& button) {
    if (isStarted) return;
    GameData& profile = GameData::Instance();
    if (!profile.isSpinAvailable) {
        GetFreeSpin(button);
        return;
    }
    // Runs before the spin is spent: if it fails, the ready flag and the spin count are not
    // touched below.
    if (!WheelSpin::ScheduleNextFreeSpin(profile, LifeTimerController::Now(),
                                         CloudSettings::Instance().spinHoursInterval)) {
        // No spin without a clock to time the next one by; the popup offers a new sync.
        if (PopUpManager::Instance) PopUpManager::Instance->Show(PopUpManager::kNoInternet);
        return;
    }
    profile.isSpinAvailable = false;
    spinButton->SetActive(false);
    // Tested before the increment, so it holds for the spin that takes the count from 0 to 1.
    if (profile.totalSpins == 0) EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstSpin);
    ++profile.totalSpins;
    EventsManager::LogEventSpinWheel(profile.totalSpins);
    NotificationController::WheelSpinUsed();

    turnButton->SetInteractable(false);
    imageBlock->SetActive(true);
    videoSpin->SetActive(false);

    engine::Random& source = random ? *random : engine::Random::Shared();
    const WheelSpin::Draw draw = WheelSpin::DrawSpin(source);
    randomChange = draw.randomChange;
    currentLerpRotationTime = 0;
    // The turn's end is settled before the wheel moves, and the steps in between only lead up to
    // it.
    finalAngle = WheelSpin::FinalAngle(draw.turns, draw.piece);
    // Set before the routine starts, because Turning runs only while it is true.
    isStarted = true;
    StartRoutine(Turning());
}

void LuckyWheelController::GetFreeSpin(engine::Button& button) {
    Utilities::DisableButtonAfterClick(button);
    // A video pays one spin, however often its provider answers; the spin is kept in the profile
    // even when the screen is gone by then.
    auto paid = std::make_shared<bool>(false);
    const engine::NodeRef screen(&GetNode());
    showRewardedAd(
        [this, paid, screen] {
            // Copies of the callback share one flag through the pointer, so a second answer stops
            // here whichever copy it comes through.
            if (*paid) return;
            *paid = true;
            EventsManager::LogEventRewardedFinish("wheel");
            GameData::Instance().isSpinAvailable = true;
            // `this` may be gone by now, so it is used only while the screen's node still exists.
            if (screen) UpdateButtonsSpins();
        },
        [] {
            if (PopUpManager::Instance) PopUpManager::Instance->OpenNoAds();
        });
}

engine::Routine LuckyWheelController::Turning() {
    // Fixed steps, so the turn is the same at any frame rate.
    float carried = 0;
    while (isStarted) {
        co_await engine::NextFrame();
        const engine::FrameLoop* loop = engine::FrameLoop::Current();
        // With a frame of 0.05 s, two steps of 0.02 run and about 0.01 is carried into the next
        // frame. Without a frame loop each pass counts as one step.
        carried += loop ? static_cast<float>(loop->Time().deltaTime) : kFixedStep;
        // `isStarted` is tested here as well, because a step can end the spin with time still
        // carried; another step would then finish and pay it a second time.
        while (isStarted && carried >= kFixedStep) {
            carried -= kFixedStep;
            TurnStep(kFixedStep);
        }
    }
}

void LuckyWheelController::TurnStep(float step) {
    // Drawn before the time advances, so the first step shows fraction 0, and 2.5 of 5 seconds
    // gives 0.5. The full fraction is not drawn here; FinishSpin sets the final angle.
    SetWheelAngle(
        WheelSpin::AngleAt(startAngle, finalAngle, currentLerpRotationTime / maxLerpRotationTime, randomChange));
    currentLerpRotationTime += step;
    if (currentLerpRotationTime >= maxLerpRotationTime) FinishSpin();
}

void LuckyWheelController::FinishSpin() {
    // Cleared first: it ends Turning's loops and keeps OnDisable from paying this spin again.
    isStarted = false;
    // Also where the next spin starts, so that the wheel does not jump.
    startAngle = WheelSpin::StopAngle(finalAngle);
    // Drawn exactly where it pays.
    SetWheelAngle(startAngle);
    GiveAwardByAngle();
}

void LuckyWheelController::GiveAwardByAngle() {
    // Worked out from the angle shown, not from the piece drawn in TurnWheel, so the payment
    // matches what the player sees.
    rewardIndex = WheelSpin::PieceAtAngle(startAngle);
    ClaimReward(rewardIndex);
}

void LuckyWheelController::ClaimReward(int pieceIndex) {
    if (pieceIndex < 0 || pieceIndex >= WheelSpin::kPieces) {
        engine::Log::Error("the wheel has no piece " + std::to_string(pieceIndex) + " to pay");
        return;
    }
    SoundController::Play(SoundController::kReward);
    const PieceFeatures& prize = PiecesOfWheel[static_cast<std::size_t>(pieceIndex)];
    GameData& profile = GameData::Instance();
    if (prize.rewardCategory == RewardEnum::Coins) {
        // Added at once, so the payment does not depend on the animation that follows.
        profile.coins += prize.originalReward;
        MainMenuController* menu = MainMenuController::instance;
        // Flown only while the scene is up (a spin cut short by its teardown pays without one).
        if (menu && menu->mainCanvas && menu->coinAnimTarget && menu->mainCanvas->ActiveInHierarchy()) {
            Utilities::Animation(*menu->mainCanvas, *menu->mainCanvas, *menu->coinAnimTarget, prize.originalReward);
        } else {
            // With no flight to the counter, the coin counters on show are refreshed directly.
            CoinController::RefreshAllShown();
        }
    } else if (LevelsDataBase* dataBase = MainMenuController::CurrentDataBase()) {
        WheelSpin::RefillAllHearts(*dataBase);
        // Every heart is back: no question waits for a refill any more.
        NotificationController::DeleteAllHeartsNotifications();
    }
    // Undoes the lock from TurnWheel. The flag was cleared there, so the countdown and video
    // button come back unless a new spin has become ready meanwhile.
    turnButton->SetInteractable(true);
    UpdateButtonsSpins();
    imageBlock->SetActive(false);
}

}  // namespace game
