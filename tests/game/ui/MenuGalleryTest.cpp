// Draws the level map, the question grid, the level popups and the come-back bonus over the
// packaged content on the three reference screens in English, Hebrew and Arabic, and saves a
// picture of each for a reader to check (BREVANTA_GALLERY_DIR, or a folder under the system's temporary folder). Fails when a
// text of the top bar or of a popup leaves the safe area.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/images/ImagesData.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitArt.h"
#include "game/kit/PopUpManager.h"
#include "game/services/Languagecontroller.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MainScene.h"
#include "game/ui/PopUpLevelUnlocked.h"
#include "tests/game/ReviewScreens.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// One picture of the scene after `prepare`, with the texts of `checked` kept inside the safe area.
struct Shot {
    const char* name;
    std::function<void(MainMenuController&)> prepare;
    double seconds;
    const char* checked;
};

TEST(MenuGallery, TheMapTheGridAndThePopupsOnEveryScreenAndLanguage) {
    const fs::path folder = review::GalleryFolder("brevanta_menu_gallery");
    fs::create_directories(folder);
    test::FakeServicesProfile language;
    const Shot shots[] = {
        {"map", [](MainMenuController&) {}, 0.5, "MainScene/Safe/TopBar"},
        {"grid",
         [](MainMenuController& menu) {
             LevelProgress& level = Utilities::GetCurrentDataBase()->levelProgresses[0];
             for (int q = 0; q < 4; ++q) level.levels[static_cast<std::size_t>(q)].isDone = true;
             level.doneCount = 4;
             menu.currentLevelIndex = 0;
             menu.GoToScreen(Screens::celebs);
         },
         1.0, "MainScene/Safe/Screens/Celebs/Header"},
        {"unlock",
         [](MainMenuController& menu) {
             if (menu.nextUnlockedLevel) PopUpLevelUnlocked::Open(*menu.nextUnlockedLevel);
         },
         0.6, "MainScene/PopUps"},
        {"completed",
         [](MainMenuController&) {
             GameData::Instance().levelCompleted = 1;
             PopUpManager::Instance->OpenLevelCompleted();
         },
         5.0, "MainScene/PopUps"},
        {"newlevel", [](MainMenuController&) { PopUpManager::Instance->OpenNewLevelOpen(); }, 0.6, "MainScene/PopUps"},
        {"bonus-coins",
         [](MainMenuController&) {
             GameData::Instance().retentionNotificationObjects[4].isNeedToTake = true;
             PopUpManager::Instance->OpenNotificationPopUp();
         },
         0.6, "MainScene/PopUps"},
        {"bonus-hints",
         [](MainMenuController&) {
             GameData::Instance().pushHints = 3;
             PopUpManager::Instance->OpenNotificationPopUp();
         },
         0.6, "MainScene/PopUps"},
        {"bonus-both",
         [](MainMenuController&) {
             GameData::Instance().pushCoins = 1500;
             GameData::Instance().pushHints = 2;
             PopUpManager::Instance->OpenNotificationPopUp();
         },
         0.6, "MainScene/PopUps"},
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
                app.Scenes().Register(0, [](engine::Node& root) {
                    root.AddComponent<CanvasAdjust>();
                    BuildMainScene(root);
                });
                app.Scenes().Load(0);
                app.Advance(0.3);
                ASSERT_NE(MainMenuController::instance, nullptr) << where;
                shot.prepare(*MainMenuController::instance);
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
