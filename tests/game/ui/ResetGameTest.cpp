// The reset as the run meets it: the boot scene's managers, the loading screen and the real main
// scene, with stand-ins for the network, the ads and the one-time steps, counted. The reset goes
// back to the loading screen, which reloads the content and nothing else, and then to the map.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/ManualClock.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FakeHttp.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/images/ImagesData.h"
#include "game/kit/PopUpManager.h"
#include "game/startup/CloudContentLoader.h"
#include "game/startup/GameHelper.h"
#include "game/startup/LoaderController.h"
#include "game/startup/PreLoadScene.h"
#include "game/startup/RunServices.h"
#include "game/startup/SceneController.h"
#include "game/startup/VersionUtilities.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MainScene.h"
#include "game/ui/PopUpResetGame.h"
#include "tests/game/services/FakeServicesProfile.h"
#include "tests/game/startup/StartupFixture.h"

namespace game {
namespace {

// An ad start-up that reports at once and counts its starts.
class CountedAds : public IAdStartup {
public:
    // Calls done before returning, so the ads step ends inside its own call and needs no later
    // frame to finish.
    void InitializeAds(std::function<void()> done) override {
        ++started;
        done();
    }
    int started = 0;
};

// Runs the game's own scenes on a clock moved by hand. Scene 0 is the boot scene, 1 the loading
// screen and 2 the main scene. The counters start at zero for each test and are raised by the
// callbacks set in the constructor.
class ResetGameTest : public testing::StartupFixture {
protected:
    ResetGameTest()
        : loop(clock), http([this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }), world(loop),
          scenes(world) {
        loop.MakeCurrent();
        // These phases are what RunFrame drives: without them a frame would neither update the
        // world, lay it out nor remove nodes waiting for destruction.
        loop.SetPhases({.update = [this](double dt) { world.Update(dt); },
                        .layout = [this] { world.Layout(); },
                        .destroyDeferred = [this] { world.DestroyPending(); }});
        // No studio server: the content comes from the package each pass.
        http.SetHandler([](const engine::FakeHttp::Request&) -> std::optional<engine::HttpResult> {
            return engine::HttpResult::Failure(engine::HttpError::CannotConnect, "down");
        });
        RunServices& run = RunServices::Current();
        run.http = &http;
        run.ads = &ads;
        run.dataFolder = folder.path;
        run.pictureCache = folder.path / "Pictures";
        // Short enough for the loading pass to end within the three seconds that the test runs
        // after each load.
        run.loadingTime = 1;
        run.initializeNotifications = [this] { ++notifications; };
        run.initializePictures = [this] { ++pictures; };
        // Both are static state that would carry over from an earlier test in the same process.
        // The first content load has to start from nothing.
        CloudContentLoader::db.reset();
        ImagesData::Reset();
        scenes.Register(0, [this](engine::Node& root) {
            root.CreateChild("GameHelper").AddComponent<GameHelper>(
                GameHelper::Services{.http = http, .lifecycle = lifecycle, .probeUrl = "http://probe.test/"});
            engine::Node& switcher = root.CreateChild("SceneController");
            // The fader's nodes are built on the switcher before the SceneController component
            // joins them.
            SceneController::BuildFader(switcher);
            switcher.AddComponent<SceneController>(scenes).activeFader = false;
            root.CreateChild("PreLoadScene").AddComponent<PreLoadScene>(scenes);
        });
        scenes.Register(1, [](engine::Node& root) { LoaderController::Build(root); });
        scenes.Register(2, [this](engine::Node& root) {
            BuildMainScene(root);
            // Counts builds of the main scene, so a reset that reached the map without building it
            // anew would show as 1 instead of 2.
            ++mainScenes;
        });
        // Static as well, so it is cleared here. Finding it true after the start then proves that
        // this start set it.
        ServicesBootstrap::isServicesInit = false;
        GameData::Instance().isFirstEnter = false;  // a returning player: no policy panel
    }
    // No more frames will run the destroyDeferred phase, so pending nodes are destroyed by hand
    // while the members still exist. RunServices is emptied next, because it holds pointers to
    // http and ads and callbacks that capture this fixture.
    ~ResetGameTest() override {
        world.ClearScene();
        world.DestroyPending();
        RunServices::Current() = RunServices{};
        CloudContentLoader::db.reset();
        ImagesData::Reset();
    }

    void Seconds(double seconds) {
        // The 0.5 rounds to the nearest whole frame, so a product that falls just under a whole
        // number does not lose one. 3 seconds give 180 frames and 0.2 seconds give 12.
        for (int i = 0, frames = static_cast<int>(seconds * 60 + 0.5); i < frames; ++i) {
            clock.Advance(1.0 / 60.0);
            loop.RunFrame();
        }
    }
    // Counts over the whole run so far, including requests that the handler failed. The test
    // therefore notes a count before the reset and compares with it afterwards.
    std::size_t Requests(std::string_view part) const {
        std::size_t count = 0;
        for (const auto& request : http.Requests()) count += request.url.find(part) != std::string::npos;
        return count;
    }
    // Also false while another scene is loaded, since Find then gives null. A map that exists
    // under an inactive parent does not count either.
    bool OnTheMap() const {
        const engine::Node* map = world.Find("MainScene/Safe/Screens/Levels");
        return map && map->ActiveInHierarchy();
    }

    testing::TempFolder folder;
    test::FakeServicesProfile language;
    engine::ManualClock clock;
    // Members are destroyed in reverse order: scenes before world, world before loop, loop before
    // clock. Moving one of them can leave a reference to something already gone.
    engine::FrameLoop loop;
    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
    CountedAds ads;
    engine::World world;
    engine::SceneManager scenes;
    int mainScenes = 0;
    int notifications = 0;
    int pictures = 0;
};

TEST_F(ResetGameTest, TheConfirmReloadsTheContentWithoutStartingTheRunAgain) {
    scenes.Load(0);
    Seconds(3);
    ASSERT_TRUE(OnTheMap());
    ASSERT_EQ(mainScenes, 1);
    ASSERT_TRUE(ServicesBootstrap::isServicesInit);
    LevelsDataBase* data = Utilities::GetCurrentDataBase();
    ASSERT_NE(data, nullptr);
    // The play below edits levels 0 and 1, so two must exist.
    ASSERT_GE(data->levelProgresses.size(), 2u);
    // Play: the first level done, the second opened, stars and coins earned.
    for (QuestionProgress& question : data->levelProgresses[0].levels) question.isDone = true;
    data->levelProgresses[0].doneCount = static_cast<std::int32_t>(data->levelProgresses[0].levels.size());
    data->levelProgresses[0].levelState = static_cast<std::int32_t>(LevelState::done);
    data->levelProgresses[1].levelState = static_cast<std::int32_t>(LevelState::progress);
    // One star for each question of the level, so that the zeros expected after the reset differ
    // from these values.
    data->stars = data->questionSolved = data->levelProgresses[0].doneCount;
    // A recognisable amount: coins are not part of what the reset clears, and the last check
    // expects the same 777.
    GameData::Instance().coins = 777;
    const std::size_t clockSyncs = Requests("get_time");
    const std::size_t documentReads = Requests("/documents/");
    ServicesBootstrap::isServicesInit = false;  // a second start would set it again

    PopUpManager::Instance->Show(PopUpManager::kResetGame);
    Seconds(0.5);
    auto* popup = dynamic_cast<PopUpResetGame*>(PopUpManager::Instance->Current());
    ASSERT_NE(popup, nullptr);
    popup->ResetClick();
    popup->ResetClick();  // a second tap while the loading screen comes does nothing more
    // Twelve frames, enough for the loading screen to be up but too few for the map to be back.
    Seconds(0.2);
    ASSERT_NE(LoaderController::instance, nullptr);
    EXPECT_FALSE(OnTheMap());
    Seconds(3);

    EXPECT_TRUE(OnTheMap());
    // One build from the start and one from the reset. The second tap added none.
    EXPECT_EQ(mainScenes, 2);
    EXPECT_EQ(ads.started, 1);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(pictures, 1);
    EXPECT_FALSE(ServicesBootstrap::isServicesInit);
    EXPECT_EQ(Requests("get_time"), clockSyncs) << "no clock sync";
    EXPECT_EQ(Requests("/documents/"), documentReads + 1) << "the content is read again";
    // Fetched again, because the reload may have replaced the database behind the earlier pointer.
    data = Utilities::GetCurrentDataBase();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->stars, 0);
    EXPECT_EQ(data->levelProgresses[0].doneCount, 0);
    // The first level goes back from done to progress. The second, opened during play, is locked
    // again unless it is a VIP level, which starts in progress.
    EXPECT_EQ(data->levelProgresses[0].levelState, static_cast<std::int32_t>(LevelState::progress));
    EXPECT_EQ(data->levelProgresses[1].levelState, static_cast<std::int32_t>(data->levelProgresses[1].isVip
                                                                                 ? LevelState::progress
                                                                                 : LevelState::locked));
    EXPECT_EQ(GameData::Instance().coins, 777);
}

}  // namespace
}  // namespace game
