#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace game {

// The one entry for every rewarded video. Until an ad network is wired in, no video is ever
// available: every request reports "no video". Lives on a node of the boot scene.
class AdsManager : public engine::Component {
public:
    AdsManager();
    ~AdsManager() override;

    // The live manager, or null.
    static AdsManager* instance;

    // Asks for a rewarded video. Exactly one of the two actions runs, at the end of the current
    // frame on the main thread (or at once, logged, when no manager is live): `actionGetReward`
    // when a video paid out, `actionNoAds` when none could be shown.
    static void ShowRewardedAd(std::function<void()> actionGetReward, std::function<void()> actionNoAds);

private:
    void Request(std::function<void()> actionGetReward, std::function<void()> actionNoAds);
};

}  // namespace game
