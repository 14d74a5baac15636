// Draws the level map, the question grid and the level popups over the packaged content on the
// three reference screens in English, Hebrew and Arabic, and saves a picture of each for a reader
// to check (BREVANTA_GALLERY_DIR, or a folder under the system's temporary folder). Fails when a
// text of the top bar or of a popup leaves the safe area.
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "tests/game/services/FakeServicesProfile.h"

namespace game {
namespace {

namespace fs = std::filesystem;

fs::path GalleryFolder() {
    if (const char* folder = std::getenv("BREVANTA_GALLERY_DIR"); folder && *folder) return folder;
    return fs::temp_directory_path() / "brevanta_menu_gallery";
}

struct ScreenCase {
    const char* name;
    engine::Vec2 size;
    engine::SafeAreaInsets insets;
};

const ScreenCase kScreens[] = {
    {"1080x1920", {1080, 1920}, {}},
    {"1080x2340-notch", {1080, 2340}, {132, 0, 66, 0}},
    {"1536x2048", {1536, 2048}, {}},
};

const struct {
    const char* code;
    int slot;
} kLanguages[] = {{"en", 0}, {"he", Languagecontroller::HebrewSlot}, {"ar", Languagecontroller::ArabicSlot}};

void ExpectInside(const engine::Node& node, const engine::Rect& safe, const std::string& where) {
    if (!node.ActiveInHierarchy()) return;
    if (node.GetComponent<engine::Text>() != nullptr) {
        const engine::Rect box = node.WorldBounds();
        EXPECT_GE(box.x, safe.x - 0.5f) << where << " " << node.Path();
        EXPECT_GE(box.y, safe.y - 0.5f) << where << " " << node.Path();
        EXPECT_LE(box.Right(), safe.Right() + 0.5f) << where << " " << node.Path();
        EXPECT_LE(box.Bottom(), safe.Bottom() + 0.5f) << where << " " << node.Path();
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) ExpectInside(node.Child(i), safe, where);
}

// One picture of the scene after `prepare`, with the texts of `checked` kept inside the safe area.
struct Shot {
    const char* name;
    std::function<void(MainMenuController&)> prepare;
    double seconds;
    const char* checked;
};

TEST(MenuGallery, TheMapTheGridAndTheLevelPopupsOnEveryScreenAndLanguage) {
    const fs::path folder = GalleryFolder();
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
    };
    for (const ScreenCase& screen : kScreens) {
        for (const auto& lang : kLanguages) {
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
                ExpectInside(*checked, app.GetPlatform().screen.SafeArea(), where);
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
