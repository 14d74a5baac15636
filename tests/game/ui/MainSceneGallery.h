#pragma once

// Pictures of the real main scene over the packaged content, one per shot on every reference
// screen and language, for a reader to check; each shot's texts must stay inside the safe area.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/Node.h"
#include "game/images/ImagesData.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitArt.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MainScene.h"
#include "tests/game/ReviewScreens.h"
#include "tests/game/services/FakeServicesProfile.h"

namespace game::review {

// One picture of the scene after `prepare` and `seconds` more, with the texts of `checked` kept
// inside the safe area.
struct Shot {
    const char* name;
    std::function<void(MainMenuController&)> prepare;
    double seconds;
    const char* checked;
};

// Saves "<shot>-<screen>-<language>.png" under `folder` for every shot, screen and language.
template <std::size_t N>
void ShootMainScene(const std::filesystem::path& folder, const Shot (&shots)[N]) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    test::FakeServicesProfile language;
    for (const ScreenCase& screen : kScreens) {
        for (const auto& lang : kLanguages) {
            for (const Shot& shot : shots) {
                const std::string where = std::string(shot.name) + "-" + screen.name + "-" + lang.code;
                language.language = lang.slot;
                GameData::ResetInstance();
                CloudSettings::ResetInstance();
                ImagesData::Reset();
                GameData::Instance().currentLanguage = lang.slot;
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
                ExpectTextsInside(*checked, app.GetPlatform().screen.SafeArea(), where);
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

}  // namespace game::review
