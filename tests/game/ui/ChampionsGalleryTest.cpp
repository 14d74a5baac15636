// Draws the champions quiz over the packaged content on the three reference screens in English,
// Hebrew and Arabic: the entry on the level map with a run under way, the screen's three panels and
// the quit popup, and saves a picture of each for a reader to check (BREVANTA_GALLERY_DIR, or a
// folder under the system's temporary folder). Fails when a text leaves the safe area.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/Application.h"
#include "engine/scene/Node.h"
#include "game/images/ImagesData.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitArt.h"
#include "game/kit/PopUpManager.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/ChampionQueries.h"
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
    // Sets up the profile before the scene is built.
    std::function<void(LevelsDataBase&)> profile;
    Screens screen;
    bool quitPopup;
    const char* checked;
};

// A run of `size` questions with `solved` of them done.
void UseRun(LevelsDataBase& dataBase, int size, int solved) {
    dataBase.stars = GetStarsAmountToFinish(dataBase);
    ChampionObject& run =
        StartChampionRun(dataBase, GetListOfLevels(dataBase, size, [](int lo, int) { return lo; }), false);
    run.questionSolved = solved;
    run.levelProgress.doneCount = solved;
    for (int q = 0; q < solved; ++q) run.levelProgress.levels[static_cast<std::size_t>(q)].isDone = true;
}

TEST(ChampionsGallery, TheEntryThePanelsAndTheQuitPopupOnEveryScreenAndLanguage) {
    const fs::path folder = review::GalleryFolder("brevanta_champions_gallery");
    fs::create_directories(folder);
    test::FakeServicesProfile language;
    const Shot shots[] = {
        {"champions-map", [](LevelsDataBase& d) { UseRun(d, 10, 3); }, Screens::levels, false,
         "MainScene/Safe/Screens/Levels/Entries"},
        {"champions-lock", [](LevelsDataBase& d) { d.stars = 12; }, Screens::championQuiz, false,
         "MainScene/Safe/Screens/ChampionQuiz"},
        {"champions-enter", [](LevelsDataBase& d) { d.stars = GetStarsAmountToFinish(d); }, Screens::championQuiz, false,
         "MainScene/Safe/Screens/ChampionQuiz"},
        {"champions-done", [](LevelsDataBase& d) { UseRun(d, 10, 10); }, Screens::championQuiz, false,
         "MainScene/Safe/Screens/ChampionQuiz"},
        {"quit-champion", [](LevelsDataBase& d) { UseRun(d, 10, 3); }, Screens::gamePlay, true, "MainScene/PopUps"},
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
                // A player this far has long finished the first-level tutorial.
                GameData::Instance().isFinishTutorial = true;
                shot.profile(*Utilities::GetCurrentDataBase());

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
                engine::Platform& platform = app.GetPlatform();
                app.Scenes().Register(0, [&platform](engine::Node& root) {
                    root.AddComponent<CanvasAdjust>();
                    // The server's clock, synced at 09:25:30 UTC, for the countdown.
                    auto& helper = root.CreateChild("GameHelper").AddComponent<GameHelper>(
                        GameHelper::Services{.http = *platform.http, .lifecycle = platform.lifecycle});
                    helper.internetState = InternetState::yesApi;
                    helper.deltaDistance = Utilities::GetDateTimeNow().ToUnixTimeSeconds();
                    helper.currentDate = std::chrono::sys_seconds(std::chrono::seconds(1'799'884'800 + 33930));
                    BuildMainScene(root);
                });
                app.Scenes().Load(0);
                app.Advance(0.3);
                MainMenuController* menu = MainMenuController::instance;
                ASSERT_NE(menu, nullptr) << where;
                if (shot.screen != Screens::levels) {
                    menu->isChampionEnter = shot.screen == Screens::gamePlay;
                    menu->GoToScreen(shot.screen);
                    app.Advance(0.6);
                }
                if (shot.quitPopup) PopUpManager::Instance->OpenQuitChampionPopUp();
                app.Advance(0.6);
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
