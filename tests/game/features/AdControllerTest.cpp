/*
 * Plays scripted sessions against the ad controller and checks what the caller, the profile and
 * the screen get out of them. A tap goes through AdsManager::ShowRewardedAd to the controller,
 * which asks the ScriptedAdProvider for loads; the test then fills, fails or closes those ads by
 * hand. Results are read back from the caller counters, the provider, the profile, the popup list
 * and the recorded events. Some effects arrive only at the end of a frame, so the table tests run
 * at least one frame after each step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FakeHttp.h"
#include "engine/platform/RecordingAudio.h"
#include "game/features/AdController.h"
#include "game/features/AdsConsentDialog.h"
#include "game/features/AdsManager.h"
#include "game/features/ScriptedAdProvider.h"
#include "game/kit/PopUp.h"
#include "game/kit/PopUpManager.h"
#include "game/services/EventsManager.h"
#include "game/services/RecordingAnalyticsSink.h"
#include "game/startup/GameHelper.h"
#include "game/startup/ServicesBootstrap.h"
#include "tests/engine/SceneFixture.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

constexpr AdFormat kRewarded = AdFormat::rewarded;
constexpr AdFormat kInterstitial = AdFormat::interstitial;

// What the player does and what the network answers, one step at a time.
enum class Act {
    tap,               // a reward button asks for a video
    fillRewarded,      // the rewarded load in flight gets an ad
    failRewarded,      // ... or fails (no fill)
    fillInterstitial,  // the interstitial load in flight gets an ad
    earnReward,        // the viewer watches to the end
    closeAd,           // the ad on screen closes
    failToShow,        // the ad on screen cannot play
    retry,             // 10 s pass: the retry cycle loads again
    allow,             // the consent dialog's answers
    decline,
};

// Serves as the expected column of the tables and as the live counter. A field left out of a row
// is 0, so a row also states what must not happen. The running `outcome` fills only `rewards` and
// `noAds`; the other values are read from the provider, the profile, `opened` and AdsManager after
// the last step.
struct Outcome {
    int rewards = 0;          // times a caller's reward ran
    int noAds = 0;            // times a caller's no-ads action ran
    int noAdsPopups = 0;      // no-ads popups requested
    // Rises with each fruitless tap up to 2. At 2 a tap tries the interstitial, and after one has
    // been shown and closed the count is 0 again.
    int notWorkCount = 0;     // AdsManager::rewardedNotWorkCount at the end
    int rewardedLoads = 0;    // rewarded loads started in all
    int rewardedCounter = 0;  // closed rewarded videos counted in the profile
    int interstitialCounter = 0;
};

// Steps run in order on a fresh controller. In the first row of the table the loads add up like
// this: load 1 starts with the ads and fails, tap 1 starts load 2, and that one stays in flight,
// so the later taps add none and the total is 2.
struct AdCase {
    const char* name;
    std::vector<Act> steps;
    Outcome expected;
};

// Every case starts with the ads running: one interstitial and one rewarded load in flight.
const AdCase kCases[] = {
    {"with no video, taps 1 and 2 open the no-ads popup, tap 3 shows the interstitial and pays when it closes, "
     "tap 4 starts again at 0",
     {Act::failRewarded, Act::fillInterstitial, Act::tap, Act::tap, Act::tap, Act::closeAd, Act::tap},
     {.rewards = 1, .noAds = 3, .noAdsPopups = 3, .notWorkCount = 1, .rewardedLoads = 2, .interstitialCounter = 1}},
    {"once at 2 the count stays there across a successful video; the next fruitless tap goes to the interstitial",
     {Act::failRewarded, Act::tap, Act::tap, Act::fillRewarded, Act::tap, Act::earnReward,
      Act::closeAd, Act::fillInterstitial, Act::tap, Act::closeAd},
     {.rewards = 2, .noAds = 2, .noAdsPopups = 2, .notWorkCount = 0, .rewardedLoads = 3, .rewardedCounter = 1,
      .interstitialCounter = 1}},
    {"a video closed before the reward pays nothing, counts as closed and loads the next",
     {Act::fillRewarded, Act::tap, Act::closeAd},
     {.rewards = 0, .noAds = 0, .rewardedLoads = 2, .rewardedCounter = 1}},
    {"a video watched to the end pays once, however often the network reports the reward",
     {Act::fillRewarded, Act::tap, Act::earnReward, Act::earnReward, Act::closeAd},
     {.rewards = 1, .rewardedLoads = 2, .rewardedCounter = 1}},
    {"a failed load is retried after 10 s, and the video it brings plays",
     {Act::failRewarded, Act::retry, Act::fillRewarded, Act::tap, Act::earnReward, Act::closeAd},
     {.rewards = 1, .rewardedLoads = 3, .rewardedCounter = 1}},
    {"a tap while the rewarded load is in flight starts no second load",
     {Act::tap, Act::tap},
     {.noAds = 2, .noAdsPopups = 2, .notWorkCount = 2, .rewardedLoads = 1}},
    {"a tap after a failed load starts the next load at once",
     {Act::failRewarded, Act::tap},
     {.noAds = 1, .noAdsPopups = 1, .notWorkCount = 1, .rewardedLoads = 2}},
    {"a video that cannot play pays nothing and loads a fresh one",
     {Act::fillRewarded, Act::tap, Act::failToShow},
     {.rewards = 0, .rewardedLoads = 2, .rewardedCounter = 0}},
};

// World, popups, dialog and helper last for a whole test; ClearCase replaces controller, provider
// and profile, so a table test can run many cases in one fixture. AdsManager, ServicesBootstrap
// and EventsManager keep static state, which the constructor sets and the destructor puts back for
// the next test.
class AdControllerTest : public engine::testing::SceneFixture {
protected:
    AdControllerTest() {
        EventsManager::UseSink(&events);
        ServicesBootstrap::isServicesInit = true;
        AdsManager::rewardedNotWorkCount = 0;
        engine::Node& managers = world.PersistentRoot().CreateChild("Managers");
        helper = &managers.CreateChild("GameHelper").AddComponent<GameHelper>(
            GameHelper::Services{.http = noHttp, .lifecycle = lifecycle, .deviceUdid = "device"});
        overlay = &managers.CreateChild("LoadingHelper", false);
        helper->loadingHelper = overlay;
        helper->isStartSessionMainMenu = true;
        helper->takeInternetTime.Connect([this] { ++clockRaised; });
        managersNode = &managers;
        engine::Node& layer = world.SceneRoot().CreateChild("PopUps");
        popups = &layer.AddComponent<PopUpManager>();
        popups->RegisterPopup(std::string(PopUpManager::kNoAds), [this](engine::Node& node) -> PopUp& {
            opened.emplace_back(PopUpManager::kNoAds);
            return node.AddComponent<PopUp>();
        });
        dialog = &AdsConsentDialog::Build(managers);
        audio.PlayMusic("menu");
        ClearCase();
    }
    // `world` belongs to the base class and outlives the members declared here, while its nodes
    // refer to them. The nodes are therefore destroyed in this body, before the provider, the
    // profile and the audio go away.
    ~AdControllerTest() override {
        world.ClearScene();
        // The index can count straight up because Destroy leaves a child in place until
        // DestroyPending, which has to follow the loop.
        for (std::size_t i = 0; i < world.PersistentRoot().ChildCount(); ++i) world.PersistentRoot().Child(i).Destroy();
        world.DestroyPending();
        ServicesBootstrap::isServicesInit = false;
        EventsManager::UseSink(nullptr);
        AdsManager::rewardedNotWorkCount = 0;
    }

    // A fresh controller over a fresh network, as at the start of a run with a new profile.
    void ClearCase() {
        // The controller works on the old provider and profile by reference, so it goes first; the
        // step that follows carries out the deferred destruction while both still exist. On the
        // first call, from the constructor, there is no controller yet.
        if (controller) controller->GetNode().Destroy();
        SceneFixture::Step();
        controller = nullptr;
        auto next = std::make_unique<ScriptedAdProvider>();
        // The new provider is in place before the old one dies with `next`, so `provider` never
        // points at a destroyed object.
        provider.swap(next);
        next.reset();
        profile = std::make_unique<GameData>();
        // `events` and `clockRaised` are not reset here and keep counting across cases, so a test
        // that counts them cannot expect 0 after a ClearCase.
        opened.clear();
        outcome = {};
        dialogAnswers = 0;
        startupReports = 0;
        AdsManager::rewardedNotWorkCount = 0;
        controller = &managersNode->CreateChild("AdController")
                          .AddComponent<AdController>(AdController::Services{*provider, *profile, &audio});
        SceneFixture::Step();
    }

    // The consent must be stored before InitializeAds acts on it: when it is allowed, both formats
    // start loading at once and no dialog gets in the way.
    void StartAds() {
        profile->adsConsent = AdController::consentAllowed;
        controller->InitializeAds([this] { ++startupReports; });
    }

    // The frame at the end is part of the tap: a reward is delivered at the end of a frame, so the
    // counters are not settled before it.
    void Tap() {
        AdsManager::ShowRewardedAd([this] { ++outcome.rewards; }, [this] { ++outcome.noAds; });
        SceneFixture::Step();
    }

    ScriptedAdProvider::ScriptedAd* OnScreen() const {
        if (auto* ad = provider->Showing(kRewarded)) return ad;
        return provider->Showing(kInterstitial);
    }

    // A step that cannot be taken, such as closing when no ad is showing, is a fatal failure.
    // ASSERT returns only from Run itself, so callers must test HasFatalFailure after each step or
    // the rest would run on a state the case never reached. Taps and retries return early because
    // they have already run their own frames.
    void Run(Act step) {
        switch (step) {
            case Act::tap: Tap(); return;
            case Act::fillRewarded: ASSERT_TRUE(provider->FillNext(kRewarded)); break;
            case Act::failRewarded: ASSERT_TRUE(provider->FailNext(kRewarded)); break;
            case Act::fillInterstitial: ASSERT_TRUE(provider->FillNext(kInterstitial)); break;
            case Act::earnReward: ASSERT_NE(OnScreen(), nullptr); OnScreen()->EarnReward(); break;
            case Act::closeAd: ASSERT_NE(OnScreen(), nullptr); OnScreen()->Close(); break;
            case Act::failToShow: ASSERT_NE(OnScreen(), nullptr); OnScreen()->FailToShow(); break;
            // 602 frames, two more than 10 s at 60 frames a second, so that rounding cannot leave
            // the timer just short of the retry.
            case Act::retry: SceneFixture::Step(10 * 60 + 2); return;
            case Act::allow:
            case Act::decline:
                ASSERT_TRUE(dialog->IsOpen());
                ++dialogAnswers;
                dialog->Answer(step == Act::allow);
                break;
        }
        SceneFixture::Step();
    }

    int Count(std::string_view name) const {
        int count = 0;
        for (const auto& event : events.events) count += event.name == name ? 1 : 0;
        return count;
    }

    test::FakeServicesProfile language;
    RecordingAnalyticsSink events;
    engine::AppLifecycle lifecycle;
    engine::FakeHttp noHttp;
    engine::RecordingAudio audio;
    std::unique_ptr<GameData> profile = std::make_unique<GameData>();
    std::unique_ptr<ScriptedAdProvider> provider;
    engine::Node* managersNode = nullptr;
    GameHelper* helper = nullptr;
    engine::Node* overlay = nullptr;
    AdController* controller = nullptr;
    PopUpManager* popups = nullptr;
    AdsConsentDialog* dialog = nullptr;
    int dialogAnswers = 0;
    std::vector<std::string> opened;
    Outcome outcome;
    int startupReports = 0;
    int clockRaised = 0;
};

TEST_F(AdControllerTest, RewardEntryEdgeCases) {
    for (const AdCase& c : kCases) {
        SCOPED_TRACE(c.name);
        StartAds();
        for (Act step : c.steps) {
            Run(step);
            ASSERT_FALSE(HasFatalFailure());
        }
        EXPECT_EQ(outcome.rewards, c.expected.rewards);
        EXPECT_EQ(outcome.noAds, c.expected.noAds);
        EXPECT_EQ(static_cast<int>(opened.size()), c.expected.noAdsPopups);
        EXPECT_EQ(AdsManager::rewardedNotWorkCount, c.expected.notWorkCount);
        EXPECT_EQ(provider->LoadsStarted(kRewarded), c.expected.rewardedLoads);
        EXPECT_EQ(profile->rewardedCounter, c.expected.rewardedCounter);
        EXPECT_EQ(profile->interstitialCounter, c.expected.interstitialCounter);
        // Whatever happened, nothing is left covering the game once no ad is on screen.
        if (OnScreen() == nullptr) {
            EXPECT_FALSE(overlay->ActiveSelf());
            EXPECT_FALSE(helper->pauseFromAds);
            EXPECT_FALSE(audio.MusicPaused());
        }
        // The next case starts afresh.
        ClearCase();
    }
}

// Steps the frames by hand to see what the table runner hides: right after EarnReward the caller
// is still unpaid, and one frame later it is paid. Cover, pause flag and music are checked
// together, because each of them has to be undone at the close.
TEST_F(AdControllerTest, AFullScreenAdCoversTheGameAndPausesTheMusicUntilItCloses) {
    StartAds();
    ASSERT_TRUE(provider->FillNext(kRewarded, "HouseAdsAdapter"));
    Tap();
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_TRUE(helper->pauseFromAds);
    EXPECT_TRUE(audio.MusicPaused());
    EXPECT_EQ(Count(EventsManager::EventAdSource), 1);
    provider->Showing(kRewarded)->EarnReward();
    EXPECT_EQ(outcome.rewards, 0) << "the reward waits for the end of the frame";
    SceneFixture::Step();
    EXPECT_EQ(outcome.rewards, 1);
    provider->Showing(kRewarded)->Close();
    SceneFixture::Step();
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_FALSE(helper->pauseFromAds);
    EXPECT_FALSE(audio.MusicPaused());
    EXPECT_EQ(clockRaised, 1) << "the return from the ad raises the clock event without a sync";
}

TEST_F(AdControllerTest, FailedLoadsAreRetriedEveryTenSecondsAndReportedForTheRewardedFormat) {
    StartAds();
    ASSERT_TRUE(provider->FailNext(kRewarded));
    ASSERT_TRUE(provider->FailNext(kInterstitial));
    EXPECT_EQ(Count(EventsManager::EventRewardedFailed), 1);
    // 540 frames are 9 s, still too early. The 62 below bring the total to 602, just past 10 s,
    // when both formats must have started a second load.
    SceneFixture::Step(9 * 60);
    EXPECT_EQ(provider->LoadsStarted(kRewarded), 1);
    EXPECT_EQ(provider->LoadsStarted(kInterstitial), 1);
    SceneFixture::Step(62);
    EXPECT_EQ(provider->LoadsStarted(kRewarded), 2);
    EXPECT_EQ(provider->LoadsStarted(kInterstitial), 2);
    // A load in flight is not retried, however long it takes.
    SceneFixture::Step(30 * 60);
    EXPECT_EQ(provider->LoadsStarted(kRewarded), 2);
    // A second failure starts a second wait, so the cycle does not end after one retry.
    ASSERT_TRUE(provider->FailNext(kRewarded));
    SceneFixture::Step(10 * 60 + 2);
    EXPECT_EQ(provider->LoadsStarted(kRewarded), 3);
    EXPECT_EQ(Count(EventsManager::EventRewardedFailed), 2);
}

TEST_F(AdControllerTest, FirstTimeEventsFollowTheProfileAndTheFifthInterstitialIsReportedOnce) {
    profile->firstRewarded = true;  // an earlier run saw one
    StartAds();
    ASSERT_TRUE(provider->FillNext(kRewarded));
    Tap();
    // The amount is in millionths: 25000 / 1000000 = 0.025 ends up in the profile's total.
    provider->Showing(kRewarded)->Pay(25000);
    provider->Showing(kRewarded)->Close();
    SceneFixture::Step();
    EXPECT_EQ(Count(EventsManager::EventFirstRewarded), 0);
    EXPECT_FLOAT_EQ(profile->totalAdRevenue, 0.025f);

    // A count of 2 sends the next tap to the interstitial, provided no video is ready. None is,
    // because the rewarded load started by the close above is never filled. Each round ends with
    // the count back at 0, so the loop raises it again.
    AdsManager::rewardedNotWorkCount = 2;
    // Six rounds, one past the fifth that is reported, so a report repeated on the next ad would
    // show up as a count of 2.
    for (int shown = 1; shown <= 6; ++shown) {
        ASSERT_TRUE(provider->FillNext(kInterstitial)) << shown;
        Tap();
        ASSERT_NE(provider->Showing(kInterstitial), nullptr) << shown;
        provider->Showing(kInterstitial)->Close();
        SceneFixture::Step();
        AdsManager::rewardedNotWorkCount = 2;
    }
    EXPECT_EQ(profile->interstitialCounter, 6);
    EXPECT_EQ(Count(EventsManager::EventFirstInterstitial), 1);
    EXPECT_TRUE(profile->firstInterstitial);
    EXPECT_EQ(Count(EventsManager::EventUserShowFiveInterstitial), 1);
}

struct ConsentCase {
    const char* name;
    std::int32_t stored;  // the profile's answer at the start
    std::vector<Act> steps;
    Outcome expected;
    int answers;  // times the dialog was open to answer
    std::int32_t storedAfter;
};

// A tap that opened the dialog stays pending: in the first row its video plays and pays without a
// second tap. The second row ends with 2 loads, because the allowed one fails and another is
// started at once. Once declined, taps still count as fruitless, so the third row reaches 2
// without a load.
const ConsentCase kConsentCases[] = {
    {"the first tap asks; allowed, its video plays as soon as it has loaded",
     AdController::consentNotAsked,
     {Act::tap, Act::allow, Act::fillRewarded, Act::earnReward, Act::closeAd},
     {.rewards = 1, .rewardedLoads = 2, .rewardedCounter = 1},
     1,
     AdController::consentAllowed},
    {"allowed, but the first load fails: the no-ads popup",
     AdController::consentNotAsked,
     {Act::tap, Act::allow, Act::failRewarded},
     {.noAds = 1, .noAdsPopups = 1, .notWorkCount = 1, .rewardedLoads = 2},
     1,
     AdController::consentAllowed},
    {"declined: no ad is ever requested and the dialog does not come back",
     AdController::consentNotAsked,
     {Act::tap, Act::decline, Act::tap},
     {.noAds = 2, .noAdsPopups = 2, .notWorkCount = 2, .rewardedLoads = 0},
     1,
     AdController::consentDeclined},
    {"allowed in an earlier run: the ads load at start and nothing asks",
     AdController::consentAllowed,
     {Act::fillRewarded, Act::tap, Act::earnReward, Act::closeAd},
     {.rewards = 1, .rewardedLoads = 2, .rewardedCounter = 1},
     0,
     AdController::consentAllowed},
    {"declined in an earlier run: nothing loads and nothing asks",
     AdController::consentDeclined,
     {Act::tap},
     {.noAds = 1, .noAdsPopups = 1, .notWorkCount = 1, .rewardedLoads = 0},
     0,
     AdController::consentDeclined},
};

TEST_F(AdControllerTest, ConsentIsAskedOnceBeforeTheFirstRequestAndKeptInTheProfile) {
    for (const ConsentCase& c : kConsentCases) {
        SCOPED_TRACE(c.name);
        // The stored answer has to be in place before InitializeAds. ClearCase supplies a new
        // profile after each row, so an answer given in one row cannot carry over to the next.
        profile->adsConsent = c.stored;
        controller->InitializeAds([this] { ++startupReports; });
        EXPECT_EQ(startupReports, 1) << "the loading screen never waits for the consent";
        SceneFixture::Step(2);
        EXPECT_FALSE(dialog->IsOpen()) << "asked only when a video is wanted";
        if (c.stored == AdController::consentNotAsked) {
            EXPECT_EQ(provider->LoadsStarted(kRewarded), 0) << "nothing is requested before the answer";
            EXPECT_EQ(provider->LoadsStarted(kInterstitial), 0);
        }
        for (Act step : c.steps) {
            Run(step);
            ASSERT_FALSE(HasFatalFailure());
        }
        EXPECT_EQ(dialogAnswers, c.answers);
        // This also covers the declined row, whose second tap must not bring the dialog back.
        EXPECT_FALSE(dialog->IsOpen());
        EXPECT_EQ(outcome.rewards, c.expected.rewards);
        EXPECT_EQ(outcome.noAds, c.expected.noAds);
        EXPECT_EQ(static_cast<int>(opened.size()), c.expected.noAdsPopups);
        EXPECT_EQ(AdsManager::rewardedNotWorkCount, c.expected.notWorkCount);
        EXPECT_EQ(provider->LoadsStarted(kRewarded), c.expected.rewardedLoads);
        EXPECT_EQ(profile->rewardedCounter, c.expected.rewardedCounter);
        EXPECT_EQ(profile->adsConsent, c.storedAfter);
        EXPECT_FALSE(overlay->ActiveSelf());
        ClearCase();
    }
}

}  // namespace
}  // namespace game
