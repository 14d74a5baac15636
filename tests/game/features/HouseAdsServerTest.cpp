// The house-ads network as the game uses it, against the real studio server on a loopback port:
// the controller loads from /ads/list and /ads/clips, and the player plays the clip.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/features/AdController.h"
#include "game/features/AdPlayer.h"
#include "game/features/AdsManager.h"
#include "game/features/HouseAdsProvider.h"
#include "game/kit/KitButton.h"
#include "game/services/EventsManager.h"
#include "game/services/RecordingAnalyticsSink.h"
#include "game/startup/RunServices.h"
#include "game/startup/ServicesBootstrap.h"
#include "tests/game/services/FakeServicesProfile.h"
#include "tests/server/ServerProcess.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Runs the whole chain against a separate server process: controller, provider, HTTP client,
// decode queue and player share one FrameLoop. Background work posts its results to the loop's
// queue, so they take effect only while frames are run. Members are built in declaration order:
// the loop needs the clock, the world needs the loop, and the provider needs `http` and `decodes`.
class HouseAdsServerTest : public ::testing::Test {
protected:
    HouseAdsServerTest() : loop(clock), world(loop) {
        loop.MakeCurrent();
        loop.SetPhases(
            {.update = [this](double dt) { world.Update(dt); }, .destroyDeferred = [this] { world.DestroyPending(); }});
        EventsManager::UseSink(&events);
        ServicesBootstrap::isServicesInit = true;
        AdsManager::rewardedNotWorkCount = 0;
        EXPECT_TRUE(studio.Start()) << studio.LogText();
        engine::Bitmap sheet(540, 96);  // two rows of ten 54 × 48 frames
        EXPECT_TRUE(sheet.SavePng(studio.Folder() / "images" / "ad_goal.png"));
        // Has a picture's name but cannot be decoded. The server accepts it in an inventory, so
        // the failure comes only when the clip is loaded.
        std::ofstream(studio.Folder() / "images" / "not_a_picture.png") << "text, not a picture";
        provider = std::make_unique<HouseAdsProvider>(http, "http://127.0.0.1:" + std::to_string(studio.Port()) + "/",
                                                      nullptr, &decodes);
        engine::Node& managers = world.PersistentRoot().CreateChild("Managers");
        player = &AdPlayer::Build(managers);
        controller = &managers.CreateChild("AdController")
                          .AddComponent<AdController>(AdController::Services{*provider, profile, nullptr});
        // This fixture builds no consent dialog, so the answer has to be stored beforehand for the
        // loads to start.
        profile.adsConsent = AdController::consentAllowed;
    }
    // The provider, the profile and the queues are declared after `world` and so die before it.
    // The nodes that use them are destroyed here first, while all of them still exist.
    ~HouseAdsServerTest() override {
        world.ClearScene();
        for (std::size_t i = 0; i < world.PersistentRoot().ChildCount(); ++i) world.PersistentRoot().Child(i).Destroy();
        world.DestroyPending();
        ServicesBootstrap::isServicesInit = false;
        EventsManager::UseSink(nullptr);
        AdsManager::rewardedNotWorkCount = 0;
    }

    // Puts a one-clip inventory on the server, using the server's own token, and accepts no status
    // but 204. An empty `link` is left out of the JSON altogether.
    void Publish(const std::string& clip, bool fill = true, const std::string& link = {}) {
        json entry = {{"name", clip}, {"rows", 2}, {"extraFrames", 0}, {"seconds", 5}};
        if (!link.empty()) entry["link"] = link;
        const json inventory = {{"fill", fill}, {"clips", json::array({entry})}};
        auto put = studio.Client()->Put("/ads/inventory",
                                        {{"Authorization", "Bearer " + studio.Settings().token}}, inventory.dump(),
                                        "application/json");
        ASSERT_TRUE(put && put->status == 204) << (put ? put->body : "no answer");
    }

    // Game time and real time run apart: a frame moves the manual clock by 1/60 s but may take
    // little more than 1 ms. The sleep gives the server and the background threads a chance to
    // answer.
    void Frame() {
        clock.Advance(1.0 / 60.0);
        loop.RunFrame();
        std::this_thread::sleep_for(1ms);
    }

    // Frames until the rewarded load in flight has answered, for at most 20 s of real time.
    void WaitForRewardedAnswer() {
        // Measured on the real clock, since the answer depends on the server process and not on
        // game time.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (controller->rewardedIsLoading && std::chrono::steady_clock::now() < deadline) Frame();
        ASSERT_FALSE(controller->rewardedIsLoading) << "no answer from the studio server";
    }

    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
    }

    int Count(std::string_view name) const {
        int count = 0;
        for (const auto& event : events.events) count += event.name == name ? 1 : 0;
        return count;
    }

    test::FakeServicesProfile language;
    RecordingAnalyticsSink events;
    server::test::ServerProcess studio;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    engine::World world;
    engine::HttpClient http{[this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }};
    // Clips are decoded off the main thread, as in the game.
    engine::PictureDecodeQueue decodes{[this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }};
    GameData profile;
    std::unique_ptr<HouseAdsProvider> provider;
    AdPlayer* player = nullptr;
    AdController* controller = nullptr;
};

TEST_F(HouseAdsServerTest, AFilledVideoPlaysItsCountdownAndPaysOnlyAtTheEnd) {
    Publish("ad_goal.png");
    controller->InitializeAds([] {});
    WaitForRewardedAnswer();
    ASSERT_NE(controller->rewardedAd, nullptr);
    EXPECT_EQ(controller->rewardedAd->AdapterClassName(), HouseAdsProvider::kAdapterName);

    int rewards = 0;
    AdsManager::ShowRewardedAd([&rewards] { ++rewards; }, nullptr);
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->SecondsLeft(), 5);
    EXPECT_TRUE(player->countdown->ActiveSelf());
    EXPECT_FALSE(player->closeButton->GetNode().ActiveSelf());
    EXPECT_TRUE(player->clipImage->GetSprite().region.width == 54) << "one frame of the sheet";
    // 270 frames leave 0.5 s of the 5, which the countdown still shows as 1. The 36 frames after
    // that make 306, or 5.1 s, past the end: the reward is paid and the close button replaces the
    // countdown.
    Seconds(4.5);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(player->SecondsLeft(), 1);
    Seconds(0.6);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(player->closeButton->GetNode().ActiveSelf());
    EXPECT_FALSE(player->countdown->ActiveSelf());
    player->Close();
    Frame();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(profile.rewardedCounter, 1);
    EXPECT_EQ(profile.totalAdRevenue, 0) << "house ads pay nothing";
    EXPECT_EQ(rewards, 1);
    WaitForRewardedAnswer();
    EXPECT_NE(controller->rewardedAd, nullptr) << "the next video is loaded";
}

TEST_F(HouseAdsServerTest, TheBackKeyClosesTheVideoEarlyAndNothingIsPaid) {
    Publish("ad_goal.png");
    controller->InitializeAds([] {});
    WaitForRewardedAnswer();
    int rewards = 0;
    AdsManager::ShowRewardedAd([&rewards] { ++rewards; }, nullptr);
    ASSERT_TRUE(player->IsPlaying());
    Seconds(2);
    world.KeyDown(engine::Key::Escape);
    // 2 s and 5 s make 7, longer than the 5 s clip: had the key not closed the video, it would
    // have ended by now and paid. The closed video still counts in the profile.
    Seconds(5);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(profile.rewardedCounter, 1);
}

TEST_F(HouseAdsServerTest, ATapOnTheClipOpensItsWebAddressAndTheVideoPlaysOn) {
    std::vector<std::string> launched;
    // Takes the place of launching a browser: only the last argument, the address, is kept, and
    // nothing is started.
    const engine::UrlOpener opener([&launched](const std::vector<std::string>& argv) {
        launched.push_back(argv.back());
        return true;
    });
    // RunServices is shared beyond this test while `opener` is local to it, so the pointer is set
    // back to null at the end.
    RunServices::Current().urls = &opener;
    Publish("ad_goal.png", true, "https://example.org/brevanta");
    controller->InitializeAds([] {});
    WaitForRewardedAnswer();
    AdsManager::ShowRewardedAd([] {}, nullptr);
    ASSERT_TRUE(player->IsPlaying());
    player->OnPointerClick({});
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.org/brevanta"});
    EXPECT_TRUE(player->IsPlaying());
    RunServices::Current().urls = nullptr;
}

// The cases share one server and one controller, so their order matters: "no inventory" must come
// before the first Publish, as nothing here takes an inventory away again.
TEST_F(HouseAdsServerTest, NoFillAnUnusableClipOrTheServerDownFailTheLoadAndOpenTheNoAdsPopup) {
    const struct {
        const char* what;
        std::function<void()> prepare;
    } cases[] = {
        {"no inventory", [] {}},
        {"fill off", [this] { Publish("ad_goal.png", false); }},
        {"a clip that is no picture", [this] { Publish("not_a_picture.png"); }},
        {"the server down", [this] { studio.Stop(); }},  // last: it stays down
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // Events pile up over the cases, so each case is measured against the count before it and
        // must add exactly one.
        const int failures = Count(EventsManager::EventRewardedFailed);
        controller->InitializeAds([] {});
        WaitForRewardedAnswer();
        EXPECT_EQ(controller->rewardedAd, nullptr);
        EXPECT_TRUE(controller->isNeedToLoadAdsCycleRewarded);
        EXPECT_EQ(Count(EventsManager::EventRewardedFailed), failures + 1);
        int noAds = 0;
        AdsManager::ShowRewardedAd([] { FAIL() << "paid without a video"; }, [&noAds] { ++noAds; });
        EXPECT_EQ(noAds, 1);
        EXPECT_FALSE(player->IsPlaying());
        // Left in flight, that load could finish during the next case and be taken for its answer.
        WaitForRewardedAnswer();  // the tap asked again at once
    }
}

TEST_F(HouseAdsServerTest, TheInventoryPublishedAfterAFailedLoadIsPickedUpByTheRetry) {
    controller->InitializeAds([] {});
    WaitForRewardedAnswer();
    ASSERT_TRUE(controller->isNeedToLoadAdsCycleRewarded) << "no inventory yet: no fill";
    // The game clock stands still during this request, since only Frame advances it, so none of
    // the 10 s wait is used up.
    Publish("ad_goal.png");
    while (controller->currentTimeRewarded < controller->timeToLoadAds - 0.2f) Frame();
    EXPECT_FALSE(controller->rewardedIsLoading) << "not before 10 s";
    // The loop above stops about 0.2 s before the retry is due, and these 30 frames carry it about
    // 0.3 s past. The load may have been answered by then, so either state proves the retry.
    Seconds(0.5);
    EXPECT_TRUE(controller->rewardedIsLoading || controller->rewardedAd) << "the retry came at 10 s";
    WaitForRewardedAnswer();
    EXPECT_NE(controller->rewardedAd, nullptr);
}

}  // namespace
}  // namespace game
