// Draws the lucky wheel ready, turning and waiting with its countdown over the packaged content on
// the three reference screens in English, Hebrew and Arabic, and saves a picture of each for a
// reader to check (BREVANTA_GALLERY_DIR, or a folder under the system's temporary folder). Fails
// when a text of the wheel screen leaves the safe area.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FakeHttp.h"
#include "engine/scene/Node.h"
#include "game/features/LuckyWheelController.h"
#include "game/images/ImagesData.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitArt.h"
#include "game/kit/KitButton.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/GameHelper.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MainScene.h"
#include "tests/game/ReviewScreens.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct Shot {
    const char* name;
    std::function<void(LuckyWheelController&)> prepare;
    double seconds;
    // The node whose texts must stay inside the safe area.
    const char* checked = "MainScene/Safe/Screens/LuckyWheel";
};

// No spin ready: the next free one three hours and a bit away on the device clock.
void Wait(LuckyWheelController& wheel) {
    GameData& profile = GameData::Instance();
    profile.isSpinAvailable = false;
    profile.spinAvailableUnixTime = 0;
    profile.spinAvailableLocalTime = Utilities::GetDateTimeNow().ToUnixTimeSeconds() + 3 * 3600 + 25 * 60 + 7;
    wheel.UpdateButtonsSpins();
}

TEST(LuckyWheelGallery, ReadyTurningAndWaitingOnEveryScreenAndLanguage) {
    const fs::path folder = review::GalleryFolder("brevanta_wheel_gallery");
    fs::create_directories(folder);
    test::FakeServicesProfile language;
    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
    const Shot shots[] = {
        {"wheel-ready", [](LuckyWheelController&) {}, 0.1},
        {"wheel-turning", [](LuckyWheelController& wheel) { wheel.TurnWheel(*wheel.turnButton); }, 1.2},
        {"wheel-waiting", Wait, 0.3},
        // The level map's entry counts down too.
        {"map-waiting",
         [](LuckyWheelController& wheel) {
             Wait(wheel);
             MainMenuController::instance->GoToScreen(Screens::levels);
         },
         0.6, "MainScene/Safe/Screens/Levels/Entries"},
    };
    for (const review::ScreenCase& screen : review::kScreens) {
        for (const auto& lang : review::kLanguages) {
            for (const Shot& shot : shots) {
                const std::string where = std::string(shot.name) + "-" + screen.name + "-" + lang.code;
                language.language = lang.slot;
                GameData::ResetInstance();
                CloudSettings::ResetInstance();
                ImagesData::Reset();
                ASSERT_TRUE(OfflineData::LoadPackagedContent(GameData::Instance(), CloudSettings::Instance()));
                // A player past the map's first-run tutorial, whose dimming would cover the screen's foot.
                GameData::Instance().isFinishTutorial = true;

                engine::ApplicationOptions options;
                options.headless = true;
                options.headlessSize = screen.size;
                options.platform.safeArea = screen.insets;
                options.platform.dataDir = folder / "data";
                engine::Application app(options);
                ASSERT_TRUE(app.Initialize()) << where;
                KitArt::Load(app.GetRenderer(), PackagedResources::Folder() / "interface");
                FolderPictures pictures(PackagedResources::Folder(), app.GetRenderer());
                ImagesData::UsePackagedPictures(&pictures);
                ImagesData::InitImagesData();
                app.Scenes().Register(0, [&](engine::Node& root) {
                    root.AddComponent<CanvasAdjust>();
                    // The time server answered nothing, the network works: the device clock counts.
                    root.CreateChild("GameHelper")
                        .AddComponent<GameHelper>(GameHelper::Services{.http = http, .lifecycle = lifecycle})
                        .internetState = InternetState::noApiYeaInternet;
                    BuildMainScene(root);
                });
                app.Scenes().Load(0);
                app.Advance(0.3);
                ASSERT_NE(MainMenuController::instance, nullptr) << where;
                MainMenuController::instance->GoToScreen(Screens::luckyWheel);
                app.Advance(0.5);
                ASSERT_NE(LuckyWheelController::instance, nullptr) << where;
                shot.prepare(*LuckyWheelController::instance);
                app.Advance(shot.seconds);
                EXPECT_TRUE(app.Screenshot(folder / (where + ".png"))) << where;
                engine::Node* checked = app.GetWorld().Find(shot.checked);
                ASSERT_NE(checked, nullptr) << where;
                review::ExpectTextsInside(*checked, app.GetPlatform().screen.SafeArea(), where);
                app.GetWorld().ClearScene();
                app.Advance(0.1);
                ImagesData::UsePackagedPictures(nullptr);
                ImagesData::Reset();
                KitArt::Unload();
            }
        }
    }
    GameData::ResetInstance();
    CloudSettings::ResetInstance();
}

}  // namespace
}  // namespace game
