#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/ScopedConnection.h"
#include "engine/scene/Component.h"
#include "game/kit/Palette.h"

namespace engine {
class Button;
class Image;
class Node;
class Random;
class Text;
}  // namespace engine

namespace game {

class KitButton;
class LuckyWheelTimer;
class PieceObject;

// The lucky wheel screen: eight prize pieces at 45°, a free spin on a timer and a spin for a video
// while none is ready. A spin turns the wheel for five seconds and stops on a piece drawn at random,
// which pays coins (flown to the counter) or a refill of every heart.
//
// Node names, for the control interface: LuckyWheel/Wheel/Dial/Pieces/Piece N,
// LuckyWheel/Controls/Spin, LuckyWheel/Controls/Video, LuckyWheel/Controls/Countdown/Timer.
class LuckyWheelController : public engine::Component {
public:
    enum class RewardEnum : std::int32_t { Coins = 0, life = 1 };

    // One piece's prize.
    struct PieceFeatures {
        RewardEnum rewardCategory = RewardEnum::Coins;
        Role background = Role::surfaceRaised;
        std::string_view rewardIcon;
        // The coin amount; not used for a heart refill.
        std::int32_t originalReward = 0;
    };

    // Shows a rewarded video and runs one of the actions (AdsManager::ShowRewardedAd's shape).
    using RewardedAd = std::function<void(std::function<void()> actionGetReward, std::function<void()> actionNoAds)>;

    static constexpr float kFixedStep = 0.02f;

    // Builds the screen into `parent` (hidden) and returns its root, which carries the component.
    static engine::Node& Build(engine::Node& parent);

    // The live wheel, or null.
    static LuckyWheelController* instance;

    LuckyWheelController();
    ~LuckyWheelController() override;

    // The spin button: spins when a spin is ready, else offers one for a video.
    void TurnWheel(engine::Button& button);
    // Asks for a rewarded video that makes a spin ready.
    void GetFreeSpin(engine::Button& button);
    // Pays piece `rewardIndex`.
    void ClaimReward(int rewardIndex);
    // Shows the buttons that match the profile's `isSpinAvailable`.
    void UpdateButtonsSpins();
    // Puts the wheel at `angle` (degrees, counter-clockwise positive).
    void SetWheelAngle(float angle);

    std::array<PieceFeatures, 8> PiecesOfWheel{};
    std::array<PieceObject*, 8> pieces{};
    engine::Node* wheelParent = nullptr;
    engine::Image* rewardImageHeader = nullptr;
    engine::Text* rewardTextHeader = nullptr;
    KitButton* turnButton = nullptr;
    engine::Node* videoSpin = nullptr;
    engine::Node* imageBlock = nullptr;
    engine::Node* watchVideoButton = nullptr;
    engine::Node* spinButton = nullptr;
    engine::Text* spinText = nullptr;
    LuckyWheelTimer* luckyWheelTimer = nullptr;

    float startAngle = 0;
    float finalAngle = 0;
    float currentLerpRotationTime = 0;
    float maxLerpRotationTime = 5;
    std::int32_t rewardIndex = 0;
    std::int32_t randomChange = 0;
    bool isStarted = false;

    // The video entry (tests put a stand-in here) and the source of the spins' draws.
    RewardedAd showRewardedAd;
    engine::Random* random = nullptr;

protected:
    void Awake() override;
    void OnEnable() override;
    // A spin cut short by leaving the screen still pays its prize.
    void OnDisable() override;

private:
    engine::Routine Turning();
    // One fixed step of the turn; the spin ends when its time is up.
    void TurnStep(float step);
    void FinishSpin();
    // The prize of the piece at the stop angle.
    void GiveAwardByAngle();
    void ShowHeaderPrize(int piece);

    engine::ScopedConnection spinReady;
};

}  // namespace game
