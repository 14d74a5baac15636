#pragma once

// Pictures of the real main scene over the packaged content, one per shot on every reference
// screen and language, for a reader to check; each shot's texts must stay inside the safe area.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/Node.h"
#include "game/images/ImagesData.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitArt.h"
#include "game/kit/PopUpManager.h"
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

// One thing a shot does on the open main scene (nothing when empty), then `seconds` of frames,
// then more until the node `until` names shows: a picture must not miss the screen or popup it is
// for, so a step fails when that node never shows.
struct Step {
    std::function<void(MainMenuController&)> act;
    double seconds;
    std::string until = {};
};

// One picture after its steps, with the texts of every `checked` node kept inside the safe area.
// `profile` changes the profile and the settings over the packaged content before the scene is built.
struct Shot {
    const char* name;
    std::vector<Step> steps;
    std::vector<const char*> checked;
    std::function<void()> profile = {};
    // The code of the one language the shot is taken in, else every one.
    std::string_view language = {};
};

// What every shot of a gallery starts from besides the packaged content and the main scene.
struct Boot {
    // Runs before each shot's own profile.
    std::function<void()> profile = {};
    // Builds what the boot scene holds besides the main scene (a clock manager, a leaderboard
    // client, managers above every scene) under its root, before the main scene.
    std::function<void(engine::Application&, engine::Node& root, FolderPictures&)> scene = {};
    // The gallery's own checks on every shot, after its picture.
    std::function<void(engine::Application&, const std::string& where)> check = {};
};

// Where the popup `id` shows.
inline std::string PopUpPath(std::string_view id) { return "MainScene/PopUps/" + std::string(id); }

// The popup `id` opened on the level map (by `open`, else by its id), once it has shown for `seconds`.
inline Shot PopUpShot(const char* name, std::string_view id, std::function<void(MainMenuController&)> open = {},
                      double seconds = 0.6) {
    if (!open) open = [id](MainMenuController&) { PopUpManager::Instance->Show(id); };
    return {name, {{std::move(open), seconds, PopUpPath(id)}}, {"MainScene/PopUps"}};
}

// Frames until the node at `path` shows, at most `seconds` of them; false when it never does.
inline bool WaitUntilShown(engine::Application& app, const std::string& path, double seconds = 10) {
    for (double waited = 0;; waited += engine::Application::kFixedStep) {
        if (const engine::Node* node = app.GetWorld().Find(path); node && node->ActiveInHierarchy()) return true;
        if (waited >= seconds) return false;
        app.Advance(engine::Application::kFixedStep);
    }
}

// Saves "<shot>-<screen>-<language>.png" under `folder` for every shot, screen and language.
inline void ShootMainScene(const std::filesystem::path& folder, std::span<const Shot> shots, const Boot& boot = {}) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    test::FakeServicesProfile language;
    for (const ScreenCase& screen : kScreens) {
        for (const auto& lang : kLanguages) {
            for (const Shot& shot : shots) {
                if (!shot.language.empty() && shot.language != lang.code) continue;
                const std::string where = std::string(shot.name) + "-" + screen.name + "-" + lang.code;
                SCOPED_TRACE(where);
                language.language = lang.slot;
                GameData::ResetInstance();
                CloudSettings::ResetInstance();
                ImagesData::Reset();
                GameData::Instance().currentLanguage = lang.slot;
                ASSERT_TRUE(OfflineData::LoadPackagedContent(GameData::Instance(), CloudSettings::Instance()));
                if (boot.profile) boot.profile();
                if (shot.profile) shot.profile();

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
                    if (boot.scene) boot.scene(app, root, pictures);
                    BuildMainScene(root);
                });
                app.Scenes().Load(0);
                app.Advance(0.3);
                ASSERT_NE(MainMenuController::instance, nullptr) << where;
                for (const Step& step : shot.steps) {
                    if (step.act) step.act(*MainMenuController::instance);
                    app.Advance(step.seconds);
                    if (!step.until.empty()) {
                        ASSERT_TRUE(WaitUntilShown(app, step.until)) << where << " never showed " << step.until;
                    }
                }
                EXPECT_TRUE(app.Screenshot(folder / (where + ".png"))) << where;
                for (const char* path : shot.checked) {
                    const engine::Node* checked = app.GetWorld().Find(path);
                    ASSERT_NE(checked, nullptr) << where << " " << path;
                    ExpectTextsInside(*checked, app.GetPlatform().screen.SafeArea(), where);
                }
                if (boot.check) boot.check(app, where);
                // The scene and the persistent nodes go before the pictures and the art they draw.
                app.GetWorld().ClearScene();
                engine::Node& persistent = app.GetWorld().PersistentRoot();
                for (std::size_t i = 0; i < persistent.ChildCount(); ++i) persistent.Child(i).Destroy();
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
