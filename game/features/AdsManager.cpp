/*
 * Walks a reward request down a ladder: consent, rewarded video, interstitial, no-ads popup. The
 * first step that accepts it ends the walk.
 */
#include "game/features/AdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/features/AdController.h"
#include "game/kit/PopUpManager.h"

namespace game {

std::int32_t AdsManager::rewardedNotWorkCount = 0;

void AdsManager::ShowRewardedAd(std::function<void()> actionGetReward, std::function<void()> actionNoAds) {
    AdController* controller = AdController::instance;
    if (controller && controller->AwaitsConsent()) {
        controller->AskConsent(std::move(actionGetReward), std::move(actionNoAds));
        return;
    }
    // Passed as a copy, because the interstitial below still needs the callback if this is
    // refused.
    if (controller && controller->ShowRewardedAd(actionGetReward)) return;
    // Two earlier failures make the count 2, so the third request is the first to get here.
    if (controller && rewardedNotWorkCount >= 2 && controller->ShowInterstitialAd(std::move(actionGetReward))) {
        rewardedNotWorkCount = 0;
        return;
    }
    ++rewardedNotWorkCount;
    engine::Log::Info("rewarded video: none to show (" + std::to_string(rewardedNotWorkCount) + " in a row)");
    if (PopUpManager::Instance) PopUpManager::Instance->OpenNoAds();
    if (actionNoAds) actionNoAds();
}

}  // namespace game
