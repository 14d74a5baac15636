#include "game/features/AdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace game {

AdsManager* AdsManager::instance = nullptr;

AdsManager::AdsManager() {
    if (instance == nullptr) instance = this;
}

AdsManager::~AdsManager() {
    if (instance == this) instance = nullptr;
}

void AdsManager::ShowRewardedAd(std::function<void()> actionGetReward, std::function<void()> actionNoAds) {
    if (instance == nullptr || !instance->IsLive()) {
        engine::Log::Warning("rewarded video asked for with no ad manager running: no video");
        if (actionNoAds) actionNoAds();
        return;
    }
    instance->Request(std::move(actionGetReward), std::move(actionNoAds));
}

void AdsManager::Request(std::function<void()> /*actionGetReward*/, std::function<void()> actionNoAds) {
    engine::Log::Info("rewarded video: none available");
    // Callers touch game state in their action; run it where every other change runs, after the
    // frame's updates.
    StartRoutine([](std::function<void()> noAds) -> engine::Routine {
        co_await engine::EndOfFrame();
        if (noAds) noAds();
    }(std::move(actionNoAds)));
}

}  // namespace game
