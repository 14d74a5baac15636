#pragma once

#include <functional>
#include <memory>

#include "engine/platform/Audio.h"
#include "engine/scene/Component.h"
#include "game/features/IAdProvider.h"
#include "game/startup/IAdStartup.h"
#include "game/state/GameData.h"

namespace game {

// The one place the game talks to the ad network: the consent step, one rewarded video and one
// interstitial kept loaded, failed loads retried every `timeToLoadAds` seconds, and the showing
// of a video when a reward button asks for one. Put it on a node of the boot scene's persistent
// managers; a second one destroys its own node.
class AdController : public engine::Component, public IAdStartup {
public:
    enum Consent : std::int32_t { consentNotAsked = 0, consentAllowed = 1, consentDeclined = 2 };

    struct Services {
        IAdProvider& provider;
        GameData& profile;
        // Music paused while an ad plays; null: none.
        engine::IAudio* audio = nullptr;
    };

    explicit AdController(Services services);
    ~AdController() override;

    // The live controller, or null.
    static AdController* instance;

    // The start-up's ad step: with consent given, Init; declined, the step reports and no ad is
    // ever requested; not asked yet, the step reports and nothing is requested until the player
    // first asks for a video, which opens the consent dialog.
    void InitializeAds(std::function<void()> finished) override;
    // Reports the ad step finished and requests the first interstitial, then rewarded video.
    void Init();

    // The consent has not been asked for yet: the next request for a video asks first.
    bool AwaitsConsent() const { return consentPending; }
    // Opens the consent dialog and keeps the request that asked; it runs through the reward entry
    // once answered (with consent, when the first video has loaded or failed to).
    void AskConsent(std::function<void()> actionGetReward, std::function<void()> actionNoAds);
    // The player's answer in the consent dialog; kept in the profile.
    void ConsentAnswered(bool allowed);

    // True when a rewarded video started; `actionGetReward` runs at the end of the frame in which
    // the reward is earned, at most once.
    bool ShowRewardedAd(std::function<void()> actionGetReward);
    // True when an interstitial started; `actionGetReward` (may be empty) runs at the end of the
    // frame in which it closes, whatever the viewer did.
    bool ShowInterstitialAd(std::function<void()> actionGetReward);
    // Start a load unless one is in flight (nothing before the ads have started).
    void RequestRewardedAd();
    void RequestInterstitialAd();

    std::unique_ptr<ILoadedAd> rewardedAd;
    std::unique_ptr<ILoadedAd> interstitialAd;
    float timeToLoadAds = 10;
    bool rewardedIsLoading = false;
    float currentTimeRewarded = 0;
    bool isNeedToLoadAdsCycleRewarded = false;
    bool interstitialIsLoading = false;
    float currentTimeInterstitial = 0;
    bool isNeedToLoadAdsCycleInterstitial = false;

protected:
    void Awake() override;
    void Update(double deltaTime) override;
    void OnDestroy() override;

private:
    struct Format {
        AdFormat format;
        std::unique_ptr<ILoadedAd>& ad;
        bool& isLoading;
        bool& isNeedToLoadAdsCycle;
        float& currentTime;
    };
    Format Rewarded();
    Format Interstitial();

    void Request(Format slot);
    void Loaded(Format slot, std::unique_ptr<ILoadedAd> ad, const std::string& failure);
    // Keeps a loaded ad with its handlers attached, or starts the retry cycle of a failed load.
    void Keep(Format slot, std::unique_ptr<ILoadedAd> ad, const std::string& failure);
    void RewardedAdClosed();
    void InterstitialAdClosed();
    // The full-screen ad starts or ends: the blocking overlay, the music, the return flag.
    void FullScreenStarted();
    void FullScreenEnded();
    void RetryCycle(Format slot, float deltaTime);
    void RunAskedRequest();
    void ReportStartup();
    // Runs `action` at the end of the current frame, unless the controller is gone by then.
    void AtEndOfFrame(std::function<void()> action);

    Services services;
    std::function<void()> startupFinished;
    bool adsStarted = false;
    bool consentPending = false;
    // The request that opened the consent dialog, and whether it waits for the first video.
    std::function<void()> askedReward;
    std::function<void()> askedNoAds;
    bool askedWaitsForVideo = false;
    bool musicPaused = false;
    // Expires with the controller, so late answers of the network find nothing to call.
    std::shared_ptr<AdController*> self;
};

}  // namespace game
