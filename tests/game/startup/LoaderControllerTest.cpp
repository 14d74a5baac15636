/*
 * Drives the start-up flow from the boot scene through the loading screen to the main scene, in
 * simulated 60 Hz frames on a manual clock. Each test sets the profile first, boots, then advances
 * time while deciding when the ad step and the HTTP requests are answered. The main scene's
 * arrival shows whether the loading bar, the step time limit and the two steps were waited for in
 * the right way. The services are process-wide, so the fixture installs its own before each test
 * and clears them afterwards. The last test needs none of this and checks the country mapping
 * alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/ManualClock.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FakeHttp.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "game/startup/CloudContentLoader.h"
#include "game/startup/CountryLookup.h"
#include "game/startup/GameHelper.h"
#include "game/startup/LoaderController.h"
#include "game/startup/PackagedResources.h"
#include "game/startup/RunServices.h"
#include "game/startup/PreLoadScene.h"
#include "game/startup/SceneController.h"
#include "game/startup/VersionUtilities.h"
#include "engine/platform/AppInfo.h"
#include "tests/game/startup/StartupFixture.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

// An ad start-up step the test finishes, or never.
class HeldAds : public IAdStartup {
public:
    void InitializeAds(std::function<void()> done) override {
        ++started;
        // Kept instead of called, so the ad step stays open until a test calls finished(). The
        // function is empty before the start-up has reached this point, and calling it then would
        // throw, so tests run some frames first.
        finished = std::move(done);
    }
    int started = 0;
    std::function<void()> finished;
};

// The boot scene (GameHelper and the scene switcher), the loading screen and a main scene, in a
// world of fixed frames; the documents come from a stand-in HTTP client the test answers.
class LoaderControllerTest : public testing::StartupFixture {
protected:
    // The HTTP client and the world both use the loop, and the loop uses the clock, so the member
    // order below is also the construction order these initialisers depend on.
    LoaderControllerTest()
        : loop(clock), http([this](std::function<void()> work) { loop.Queue().Post(std::move(work)); }), world(loop),
          scenes(world) {
        loop.MakeCurrent();
        loop.SetPhases({.update = [this](double dt) { world.Update(dt); },
                        .destroyDeferred = [this] { world.DestroyPending(); }});
        // These are pointers and settings in a process-wide object. They have to be in place
        // before scene 0 is loaded, because the start-up code reads them from there.
        RunServices& run = RunServices::Current();
        run.http = &http;
        run.ads = &ads;
        run.dataFolder = folder.path;
        run.pictureCache = folder.path / "SaveFiles";
        run.loadingTime = 3;
        // Longer than the 3 second bar, so a test can tell a bar that has run out (about 3 s) from
        // a step that was given up (about 12 s).
        run.stepTimeout = 12;
        CloudContentLoader::db.reset();
        scenes.Register(0, [this](engine::Node& root) {
            root.CreateChild("GameHelper").AddComponent<GameHelper>(
                GameHelper::Services{.http = http, .lifecycle = lifecycle, .probeUrl = "http://probe.test/"});
            engine::Node& switcher = root.CreateChild("SceneController");
            SceneController::BuildFader(switcher);
            // The value of fade is copied when the boot scene is built, so a test that wants
            // fading must set it before Boot().
            switcher.AddComponent<SceneController>(scenes).activeFader = fade;
            root.CreateChild("PreLoadScene").AddComponent<PreLoadScene>(scenes);
        });
        scenes.Register(1, [](engine::Node& root) { LoaderController::Build(root); });
        // The node lets InMainScene() find the scene, and the counter tells a single load from a
        // repeated one, which the node alone cannot show.
        scenes.Register(2, [this](engine::Node& root) {
            root.CreateChild("Main");
            ++mainScenes;
        });
        // A static that outlives each test; left true by an earlier one, it would make the
        // start-up look already done.
        ServicesBootstrap::isServicesInit = false;
    }
    ~LoaderControllerTest() override {
        // The scene goes first, while the services its components were given still exist. Only
        // then are the pointers to this fixture's members dropped from the shared object.
        world.ClearScene();
        RunServices::Current() = RunServices{};
        CloudContentLoader::db.reset();
    }

    void Seconds(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product that lands just under an
        // integer does not lose one: 0.1 s gives 6 frames and 1.6 s gives 96.
        for (int i = 0, frames = static_cast<int>(seconds * 60 + 0.5); i < frames; ++i) {
            clock.Advance(1.0 / 60.0);
            loop.RunFrame();
        }
    }
    // Loads only scene 0; the loading screen must then appear by itself within 6 frames. The
    // assertion returns from this helper only, so the calling test goes on even if it fails.
    void Boot() {
        scenes.Load(0);
        Seconds(0.1);
        ASSERT_NE(LoaderController::instance, nullptr);
    }
    // Every document request is answered with the server's 404 until a test says otherwise.
    void AnswerDocuments(engine::HttpResult result) {
        // The result is captured by value because the handler outlives this call. Requests other
        // than documents, such as the probe, fail as unreachable. Without a handler, requests stay
        // waiting until the test answers them one by one.
        http.SetHandler([result](const engine::FakeHttp::Request& request) -> std::optional<engine::HttpResult> {
            if (request.url.find("/documents/") == std::string::npos) return engine::HttpResult::Failure(engine::HttpError::CannotConnect, "down");
            return result;
        });
    }
    std::size_t DocumentRequests() const {
        std::size_t count = 0;
        for (const auto& request : http.Requests()) count += request.url.find("/documents/") != std::string::npos;
        return count;
    }
    bool InMainScene() const { return world.Find("Main") != nullptr; }

    testing::TempFolder folder;
    engine::ManualClock clock;
    engine::FrameLoop loop;
    // Before the world: the managers in it unsubscribe from them when it goes.
    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
    HeldAds ads;
    engine::World world;
    engine::SceneManager scenes;
    bool fade = false;
    int mainScenes = 0;
};

TEST_F(LoaderControllerTest, ReturningPlayersSkipThePolicyAndTheMainSceneWaitsForTheBar) {
    // A database entry under the current name is what marks a returning player here; the first-run
    // test leaves it out and gets the policy.
    GameData::Instance().levelsDataBase.push_back(LevelsDataBase{.dataBase = GameData::Instance().currentDataBase});
    AnswerDocuments(engine::HttpResult::Failure(engine::HttpError::HttpStatus, "500", 500));
    Boot();
    EXPECT_FALSE(world.Find("Loading/Accept")->ActiveSelf());
    Seconds(0.5);
    ASSERT_EQ(ads.started, 1);
    ads.finished();
    // The content is ready (from the package, after the 500) well before the bar's 3 seconds.
    Seconds(1);
    EXPECT_TRUE(LoaderController::instance->finishLoadingData);
    EXPECT_FALSE(InMainScene());
    // The frames so far add up to 1.6 s, and these bring the total to 3.2 s, just past the bar's
    // 3.
    Seconds(1.6);
    EXPECT_TRUE(InMainScene());
    EXPECT_EQ(mainScenes, 1);
    EXPECT_TRUE(ServicesBootstrap::isServicesInit);
    EXPECT_TRUE(GameHelper::instance->isGameInit);
    EXPECT_EQ(GameData::Instance().gameFirstVersion, engine::AppVersion());
    EXPECT_FALSE(Utilities::GetCurrentDataBase()->levelProgresses.empty());
}

TEST_F(LoaderControllerTest, TheBarStopsBelowAHundredUntilTheDataIsReady) {
    GameData::Instance().levelsDataBase.push_back(LevelsDataBase{.dataBase = GameData::Instance().currentDataBase});
    Boot();
    Seconds(0.2);
    ads.finished();
    // At 5.3 s the bar's time is long over but the 12 s limit is not reached, so only the
    // unanswered document holds the screen.
    Seconds(5);
    EXPECT_EQ(LoaderController::instance->loaderPrecent->GetText(), "99%");
    EXPECT_FALSE(InMainScene());
    // The general settings come late: not found, so the package takes over.
    const auto* general = http.NextWaiting();
    // AnswerNext takes the request at the head of the queue, so the others are failed until a
    // document request comes up or none is left.
    while (general && general->url.find("/documents/") == std::string::npos) {
        http.AnswerNext(engine::HttpResult::Failure(engine::HttpError::CannotConnect, "down"));
        general = http.NextWaiting();
    }
    ASSERT_NE(general, nullptr);
    ASSERT_TRUE(http.AnswerNext(engine::HttpResult::Failure(engine::HttpError::HttpStatus, "404", 404)));
    // Only 5.5 s have passed in total, so the main scene opens because of the answer and not
    // because the step timed out.
    Seconds(0.2);
    EXPECT_TRUE(InMainScene());
}

TEST_F(LoaderControllerTest, AStepThatNeverReportsIsGivenUpAfterABoundedWait) {
    GameData::Instance().levelsDataBase.push_back(LevelsDataBase{.dataBase = GameData::Instance().currentDataBase});
    engine::testing::LogCapture log;
    Boot();
    // Neither the ads nor any request is answered. With Boot's 0.1 s this makes 11.1 s, still
    // under the limit; the next 1.5 s bring it to 12.6 s.
    Seconds(11);
    EXPECT_FALSE(InMainScene());
    Seconds(1.5);
    EXPECT_TRUE(InMainScene());
    EXPECT_TRUE(log.Contains("the content step did not report in 12 s"));
    EXPECT_TRUE(log.Contains("the ad step did not report in 12 s"));
    // A late answer changes nothing.
    http.AnswerAll(engine::HttpResult::Success(200, "{}"));
    Seconds(0.2);
    EXPECT_EQ(mainScenes, 1);
}

TEST_F(LoaderControllerTest, AfterAResetTheLoadingScreenOnlyReloadsTheContent) {
    AnswerDocuments(engine::HttpResult::Failure(engine::HttpError::HttpStatus, "404", 404));
    GameData::Instance().levelsDataBase.push_back(LevelsDataBase{.dataBase = GameData::Instance().currentDataBase});
    Boot();
    // Possible straight after Boot() because the ad step starts within its 6 frames for a
    // returning player.
    ads.finished();
    Seconds(3.5);
    ASSERT_TRUE(InMainScene());
    const std::size_t requestsBefore = http.Requests().size();
    const std::size_t documentsBefore = DocumentRequests();
    // Cleared by hand so that the check after the reload can show that the flag was not set a
    // second time.
    ServicesBootstrap::isServicesInit = false;

    // The reset: a fresh profile, back to the loading screen.
    GameData::ResetInstance();
    SceneController::instance->LoadLoader();
    Seconds(0.2);
    ASSERT_NE(LoaderController::instance, nullptr);
    EXPECT_TRUE(world.Find("Loading/Loader")->ActiveSelf());
    // The new profile has no database entry, as on a first run, yet the policy must stay hidden
    // this time.
    EXPECT_FALSE(world.Find("Loading/Accept")->ActiveSelf());
    Seconds(3.5);
    EXPECT_TRUE(InMainScene());
    EXPECT_EQ(mainScenes, 2);
    // Still the one start from the first pass: the reload does not run the ad step again, and so
    // does not wait for a second finished() either.
    EXPECT_EQ(ads.started, 1);
    EXPECT_FALSE(ServicesBootstrap::isServicesInit);
    EXPECT_EQ(DocumentRequests(), documentsBefore + 1);
    // No clock sync, country lookup aside.
    for (std::size_t i = requestsBefore; i < http.Requests().size(); ++i)
        EXPECT_EQ(http.Requests()[i].url.find("get_time"), std::string::npos) << http.Requests()[i].url;
    EXPECT_FALSE(Utilities::GetCurrentDataBase()->levelProgresses.empty());
}

TEST_F(LoaderControllerTest, AFirstRunShowsThePolicyStampsTheFirstOpenAndStartsOnlyOnAccept) {
    // Set before Boot(), since the first open is stamped while the loading screen comes up.
    deviceNow = 1'766'000'000;
    AnswerDocuments(engine::HttpResult::Failure(engine::HttpError::HttpStatus, "404", 404));
    Boot();
    EXPECT_TRUE(world.Find("Loading/Accept")->ActiveSelf());
    EXPECT_EQ(GameData::Instance().firstOpenInUnixTime, 1'766'000'000);
    // Longer than the bar, to show that nothing is sent and no ads start however long the policy
    // is left open.
    Seconds(5);
    EXPECT_TRUE(http.Requests().empty());
    EXPECT_EQ(ads.started, 0);
    LoaderController::instance->AcceptButton();
    Seconds(0.2);
    EXPECT_EQ(ads.started, 1);
    EXPECT_EQ(DocumentRequests(), 1u);
}

TEST_F(LoaderControllerTest, AFadeLoadsTheSceneOnlyAfterItsFadeOutAndFadesInAfter) {
    fade = true;
    GameData::Instance().levelsDataBase.push_back(LevelsDataBase{.dataBase = GameData::Instance().currentDataBase});
    Boot();
    // The switcher made in the boot scene stays alive across scene changes, so this reference is
    // still used after the main scene has replaced the loading screen.
    SceneController& switcher = *SceneController::instance;
    switcher.Load(2);
    EXPECT_TRUE(switcher.faderImage->GetNode().ActiveSelf());
    EXPECT_EQ(switcher.screenFadeAnim->Playing(), "fade_out");
    Seconds(SceneController::kFadeOutSeconds / 2);
    EXPECT_FALSE(InMainScene());
    // One and a half fade-outs in all, so the load has happened and the fader has moved on to
    // fading in.
    Seconds(SceneController::kFadeOutSeconds);
    EXPECT_TRUE(InMainScene());
    EXPECT_EQ(switcher.screenFadeAnim->Playing(), "fade_in");
    Seconds(SceneController::kFadeInSeconds / 2);
    EXPECT_TRUE(switcher.faderImage->GetNode().ActiveSelf());
    Seconds(SceneController::kFadeInSeconds);
    EXPECT_FALSE(switcher.faderImage->GetNode().ActiveSelf());
}

TEST_F(LoaderControllerTest, AWriteToUsMessageIsStoredUnderTheLastSyncedTime) {
    Boot();
    // The synced time becomes the document's name: 1766448000 seconds ends up as the last part of
    // the URL.
    GameHelper::instance->currentDate = std::chrono::sys_seconds(std::chrono::seconds(1766448000));
    engine::testing::LogCapture log(engine::LogLevel::Info);
    CloudContentLoader::WriteUserData("device-1", "he", "data_worldwide", "Great game \"quoted\"");
    const auto* put = http.NextWaiting();
    // Boot() leaves its own requests waiting ahead of the message, so they are failed until the
    // PUT is at the head.
    while (put && put->method != "PUT") {
        http.AnswerNext(engine::HttpResult::Failure(engine::HttpError::CannotConnect, "down"));
        put = http.NextWaiting();
    }
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->url, "http://127.0.0.1:8640/documents/WriteToUs/1766448000");
    const auto body = nlohmann::json::parse(put->body);
    // Compared as parsed JSON, so key order does not matter and the quotes in the text are shown
    // to survive escaping.
    EXPECT_EQ(body, (nlohmann::json{{"Language", "he"}, {"Database", "data_worldwide"}, {"Text", "Great game \"quoted\""}}));
    // The device id is passed to WriteUserData but must not be sent in the body.
    EXPECT_EQ(put->body.find("device-1"), std::string::npos);
    http.AnswerNext(engine::HttpResult::Success(204, ""));
    EXPECT_TRUE(log.Contains("Document successfully written!"));
    CloudContentLoader::WriteUserData("device-1", "en", "data_worldwide", "again");
    while (http.NextWaiting() && http.NextWaiting()->method != "PUT")
        http.AnswerNext(engine::HttpResult::Failure(engine::HttpError::CannotConnect, "down"));
    http.AnswerNext(engine::HttpResult::Failure(engine::HttpError::HttpStatus, "answered 413", 413));
    EXPECT_TRUE(log.Contains("Error writing document: answered 413"));
}

// A null code means the answer must be refused. The refused ones include two-character strings
// that are lower case, line breaks or punctuation, so a check of length alone would not pass.
TEST(CountryLookup, TerritoriesFoldIntoTheirCountriesAndOtherAnswersAreIgnored) {
    const std::pair<const char*, const char*> cases[] = {
        {"UK", "GB"}, {"GP", "FR"}, {"RE", "FR"}, {"YT", "FR"}, {"AX", "FI"}, {"PT", "PT"},
        {"GBR", nullptr}, {"", nullptr}, {"g", nullptr}, {"gb", nullptr}, {"\r\n", nullptr}, {"/.", nullptr},
    };
    for (const auto& [body, code] : cases) {
        const auto mapped = CountryLookup::MapAnswer(body);
        // The null check has to come first, because building a std::string from a null pointer is
        // undefined.
        if (code) {
            EXPECT_EQ(mapped, std::optional<std::string>(code)) << body;
        } else {
            EXPECT_FALSE(mapped) << body;
        }
    }
}

}  // namespace
}  // namespace game
