#pragma once

#include <cstdint>
#include <functional>

namespace game {

// The one entry for every rewarded video. When none can be shown it falls back, from the third
// fruitless request on, to an interstitial that pays the same reward when it closes; when nothing
// can be shown it opens the no-ads popup and then runs `actionNoAds`. The first request of a
// profile asks for the player's consent first.
class AdsManager {
public:
    // Requests for which no rewarded video could be shown; reset only when a fallback interstitial
    // is shown. Lives for the process.
    static std::int32_t rewardedNotWorkCount;

    // `actionGetReward` runs at the end of the frame in which the reward is earned (the fallback's
    // close), at most once; `actionNoAds` (may be empty) right after the no-ads popup is requested.
    static void ShowRewardedAd(std::function<void()> actionGetReward, std::function<void()> actionNoAds);
};

}  // namespace game
