/*
 * Keeps one rewarded video and one interstitial loaded, shows them on request and loads the next
 * after each. Consent comes first: until Init has set adsStarted, requests do nothing. A load's
 * answer goes through Loaded to Keep, which stores the ad with its handlers or marks the slot for
 * the retry that Update times. Both formats share this code through Format, a bundle of references
 * to one slot's fields. Answers and actions that arrive later check the shared self cell before
 * they touch the controller.
 */
#include "game/features/AdController.h"

#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/features/AdsConsentDialog.h"
#include "game/features/AdsManager.h"
#include "game/services/EventsManager.h"
#include "game/startup/GameHelper.h"

namespace game {

AdController* AdController::instance = nullptr;

// The cell holds a pointer back to this object. Callbacks keep weak references to the cell, so
// they can find out that the controller is gone without touching it.
AdController::AdController(Services adServices)
    : services(adServices), self(std::make_shared<AdController*>(this)) {}

AdController::~AdController() {
    if (instance == this) instance = nullptr;
}

void AdController::Awake() {
    // The duplicate leaves instance alone, which is why OnDestroy and the destructor compare
    // before they clear it.
    if (instance != nullptr && instance != this) {
        engine::Log::Warning("a second ad controller removed itself");
        GetNode().Destroy();
        return;
    }
    instance = this;
}

// The cell is emptied first, so a late load answer or end-of-frame action finds no controller even
// while the object itself still exists.
void AdController::OnDestroy() {
    *self = nullptr;
    rewardedAd.reset();
    interstitialAd.reset();
    if (instance == this) instance = nullptr;
}

void AdController::InitializeAds(std::function<void()> finished) {
    startupFinished = std::move(finished);
    // The default case takes in not asked yet and also any stored number that is neither allowed
    // nor declined.
    switch (services.profile.adsConsent) {
        case consentAllowed: Init(); return;
        case consentDeclined:
            engine::Log::Info("ads: declined in the consent dialog; none is requested");
            ReportStartup();
            return;
        default:
            // Asked when the player first wants a video; nothing is requested before the answer.
            consentPending = true;
            ReportStartup();
            return;
    }
}

// Start-up is reported first so that it does not wait for a load. The flag must be set before the
// two requests, which would otherwise return at once.
void AdController::Init() {
    ReportStartup();
    adsStarted = true;
    RequestInterstitialAd();
    RequestRewardedAd();
}

void AdController::ConsentAnswered(bool allowed) {
    // Cleared before the kept request runs again, since that request goes back through the reward
    // entry and AwaitsConsent must no longer tell it to ask.
    consentPending = false;
    services.profile.adsConsent = allowed ? consentAllowed : consentDeclined;
    engine::Log::Info(std::string("ads: consent ") + (allowed ? "given" : "declined"));
    if (!allowed) {
        RunAskedRequest();
        return;
    }
    // The tap that asked gets its video as soon as the first one has loaded; the game waits under
    // the blocking overlay, so what asked is still there.
    askedWaitsForVideo = static_cast<bool>(askedReward || askedNoAds);
    if (askedWaitsForVideo && GameHelper::instance && GameHelper::instance->loadingHelper)
        GameHelper::instance->loadingHelper->SetActive(true);
    // Comes last because a provider that answers within the call would reach Loaded at once, and
    // Loaded has to find askedWaitsForVideo already set.
    if (!adsStarted) Init();
}

void AdController::ReportStartup() {
    // The callback is taken out before it is called, so a later report, such as Init after a
    // consent given in the dialog, calls nothing.
    if (auto finished = std::exchange(startupFinished, nullptr)) finished();
}

void AdController::AskConsent(std::function<void()> actionGetReward, std::function<void()> actionNoAds) {
    // A second tap while the dialog is up replaces the first: one answer, one request.
    askedReward = std::move(actionGetReward);
    askedNoAds = std::move(actionNoAds);
    AdsConsentDialog* dialog = AdsConsentDialog::instance;
    if (!dialog) {
        EventsManager::LogEventWithLanguageParameter(EventsManager::EventFormError);
        engine::Log::Error("ads: there is no consent dialog to ask with; no ads this run");
        // Ends the asking for this run only; the profile's consent is not written, so it stays
        // unanswered.
        consentPending = false;
        RunAskedRequest();
        return;
    }
    dialog->Open();
}

void AdController::RunAskedRequest() {
    askedWaitsForVideo = false;
    // Both actions are moved to locals first, so the members are free if the call leads to another
    // request being kept.
    auto reward = std::exchange(askedReward, nullptr);
    auto noAds = std::exchange(askedNoAds, nullptr);
    if (reward || noAds) AdsManager::ShowRewardedAd(std::move(reward), std::move(noAds));
}

// Passing a Format by value copies references, so writes through it land in the controller's own
// fields.
AdController::Format AdController::Rewarded() {
    return {AdFormat::rewarded, rewardedAd, rewardedIsLoading, isNeedToLoadAdsCycleRewarded, currentTimeRewarded};
}

AdController::Format AdController::Interstitial() {
    return {AdFormat::interstitial, interstitialAd, interstitialIsLoading, isNeedToLoadAdsCycleInterstitial,
            currentTimeInterstitial};
}

void AdController::RequestRewardedAd() { Request(Rewarded()); }

void AdController::RequestInterstitialAd() { Request(Interstitial()); }

void AdController::Request(Format slot) {
    if (!adsStarted || slot.isLoading) return;
    slot.isNeedToLoadAdsCycle = false;
    // Set before Load is called, so an answer given inside that call can clear it again and is not
    // overwritten.
    slot.isLoading = true;
    slot.ad.reset();
    // Only the format is captured, not the slot, whose references would dangle once the controller
    // is gone. The slot is made afresh from the live controller when the answer comes.
    services.provider.Load(slot.format, [alive = std::weak_ptr(self), format = slot.format](
                                            std::unique_ptr<ILoadedAd> ad, std::string failure) {
        auto owner = alive.lock();
        if (!owner || !*owner) return;
        AdController& controller = **owner;
        controller.Loaded(format == AdFormat::rewarded ? controller.Rewarded() : controller.Interstitial(),
                          std::move(ad), failure);
    });
}

void AdController::Loaded(Format slot, std::unique_ptr<ILoadedAd> ad, const std::string& failure) {
    slot.isLoading = false;
    const bool rewarded = slot.format == AdFormat::rewarded;
    // Stores the ad before the waiting request runs, so that request finds the video ready. After
    // a failure the request still runs, with an empty slot, and the player is not left waiting.
    Keep(slot, std::move(ad), failure);
    if (rewarded && askedWaitsForVideo) {
        // Lowered before the request runs, because showing the video raises the same overlay
        // again; the other order would hide it during the ad.
        if (GameHelper::instance && GameHelper::instance->loadingHelper)
            GameHelper::instance->loadingHelper->SetActive(false);
        RunAskedRequest();
    }
}

void AdController::Keep(Format slot, std::unique_ptr<ILoadedAd> ad, const std::string& failure) {
    const bool rewarded = slot.format == AdFormat::rewarded;
    if (!ad) {
        engine::Log::Info(std::string(rewarded ? "rewarded video" : "interstitial") + " failed to load: " +
                          (failure.empty() ? "no ad" : failure) + "; retried in " +
                          std::to_string(static_cast<int>(timeToLoadAds)) + " s");
        slot.isNeedToLoadAdsCycle = true;
        if (rewarded) EventsManager::LogEventRewardedFail("general");
        return;
    }
    engine::Log::Info(std::string(rewarded ? "rewarded video" : "interstitial") + " ready (" +
                      ad->AdapterClassName() + ")");
    ILoadedAd& loaded = *ad;
    loaded.handlers.paid = [this](std::int64_t micros) {
        // The amount comes in millionths: 2500000 micros add 2.5.
        services.profile.totalAdRevenue += static_cast<float>(static_cast<double>(micros) / 1000000.0);
    };
    loaded.handlers.closed = [this, rewarded] {
        // Put off to the end of the frame because handling the close requests the next ad, and
        // Request destroys the current one, whose handler is still running here.
        AtEndOfFrame([this, rewarded] { rewarded ? RewardedAdClosed() : InterstitialAdClosed(); });
    };
    loaded.handlers.failedToShow = [this, rewarded](const std::string& reason) {
        engine::Log::Warning(std::string(rewarded ? "rewarded video" : "interstitial") + " failed to show: " + reason);
        // An ad that could not be shown does not count as closed: the overlay and the music are
        // restored and a new one is requested, but the counters stay as they are.
        AtEndOfFrame([this, rewarded] {
            FullScreenEnded();
            rewarded ? RequestRewardedAd() : RequestInterstitialAd();
        });
    };
    slot.ad = std::move(ad);
}

bool AdController::ShowRewardedAd(std::function<void()> actionGetReward) {
    // With nothing to show, the call starts a load for a later attempt and tells the caller so by
    // returning false.
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        RequestRewardedAd();
        return false;
    }
    FullScreenStarted();
    if (const std::string source = rewardedAd->AdapterClassName(); !source.empty())
        EventsManager::LogEventAdSource(source, "rewarded");
    // The network may report the reward more than once; it is paid once.
    rewardedAd->Show([this, action = std::make_shared<std::function<void()>>(std::move(actionGetReward))] {
        // Copies of this callback share one action through the pointer, so the first report
        // empties it for them all.
        if (auto pay = std::exchange(*action, nullptr)) AtEndOfFrame(std::move(pay));
    });
    return true;
}

bool AdController::ShowInterstitialAd(std::function<void()> actionGetReward) {
    if (!interstitialAd || !interstitialAd->CanShowAd()) {
        RequestInterstitialAd();
        return false;
    }
    FullScreenStarted();
    if (actionGetReward) {
        // The handler set by Keep is moved into the new one, which queues the caller's action and
        // then calls it, so the usual closing steps still follow. An ad that fails to show does
        // not pass through here, so the action is not run.
        interstitialAd->handlers.closed = [this, closed = std::move(interstitialAd->handlers.closed),
                                           action = std::make_shared<std::function<void()>>(
                                               std::move(actionGetReward))] {
            if (auto pay = std::exchange(*action, nullptr)) AtEndOfFrame(std::move(pay));
            if (closed) closed();
        };
    }
    if (const std::string source = interstitialAd->AdapterClassName(); !source.empty())
        EventsManager::LogEventAdSource(source, "inter");
    interstitialAd->Show(nullptr);
    return true;
}

void AdController::RewardedAdClosed() {
    ++services.profile.rewardedCounter;
    FullScreenEnded();
    if (!services.profile.firstRewarded) {
        EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstRewarded);
        services.profile.firstRewarded = true;
    }
    RequestRewardedAd();
}

void AdController::InterstitialAdClosed() {
    ++services.profile.interstitialCounter;
    FullScreenEnded();
    if (!services.profile.firstInterstitial) {
        EventsManager::LogEventWithLanguageParameter(EventsManager::EventFirstInterstitial);
        services.profile.firstInterstitial = true;
    }
    // The count goes up by one per close, so this is logged on the step from 4 to 5 and not again
    // at 6.
    if (services.profile.interstitialCounter == 5)
        EventsManager::LogEventWithLanguageParameter(EventsManager::EventUserShowFiveInterstitial);
    RequestInterstitialAd();
}

void AdController::FullScreenStarted() {
    if (GameHelper* helper = GameHelper::instance) {
        helper->pauseFromAds = true;
        if (helper->loadingHelper) helper->loadingHelper->SetActive(true);
    }
    // musicPaused records that the pause was made here. With the music switched off nothing is
    // paused, and FullScreenEnded then has nothing to resume.
    if (services.audio && services.profile.isMusicOn && !musicPaused) {
        services.audio->PauseMusic();
        musicPaused = true;
    }
}

void AdController::FullScreenEnded() {
    if (GameHelper* helper = GameHelper::instance) {
        if (helper->loadingHelper) helper->loadingHelper->SetActive(false);
        // The ad played inside the window, so no return from the background follows: this is the
        // return. The clock is still good, as after any ad.
        if (helper->pauseFromAds) {
            helper->pauseFromAds = false;
            helper->takeInternetTime.Emit();
        }
    }
    if (services.audio && std::exchange(musicPaused, false)) services.audio->ResumeMusic();
}

void AdController::Update(double deltaTime) {
    RetryCycle(Interstitial(), static_cast<float>(deltaTime));
    RetryCycle(Rewarded(), static_cast<float>(deltaTime));
}

void AdController::RetryCycle(Format slot, float deltaTime) {
    if (!slot.isNeedToLoadAdsCycle) return;
    // Time adds up only while a retry is due, and the test comes before the addition. From 0 with
    // frames of 0.5 s, twenty frames reach 10 and the next one requests; the counter then restarts
    // at 0.5.
    if (slot.currentTime >= timeToLoadAds) {
        Request(slot);
        slot.currentTime = 0;
    }
    slot.currentTime += deltaTime;
}

void AdController::AtEndOfFrame(std::function<void()> action) {
    engine::FrameLoop* loop = engine::FrameLoop::Current();
    // Without a frame loop there is no end of frame to wait for, so the action runs at once.
    if (!loop) {
        action();
        return;
    }
    loop->CallAtEndOfFrame([alive = std::weak_ptr(self), action = std::move(action)] {
        if (auto owner = alive.lock(); owner && *owner) action();
    });
}

}  // namespace game
