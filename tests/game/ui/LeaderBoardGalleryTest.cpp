// Draws the leaderboard (world, country, all time with the player far down the list, the error panel) and the name
// popup over the packaged content on the three reference screens in English, Hebrew and Arabic, against a scripted
// server, and saves a picture of each (BREVANTA_GALLERY_DIR, or a folder under the system's temporary folder).
// Fails when a text leaves the safe area.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/platform/FakeHttp.h"
#include "engine/scene/Node.h"
#include "engine/ui/InputField.h"
#include "game/features/VantoroApi.h"
#include "game/images/ImagesData.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitArt.h"
#include "game/kit/PopUpManager.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/FolderPictures.h"
#include "game/startup/GameHelper.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/state/GameData.h"
#include "game/ui/LeaderBoardScreen.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MainScene.h"
#include "game/ui/PopUpUserName.h"
#include "tests/game/ReviewScreens.h"
#include "tests/game/services/FakeServicesProfile.h"
#include "tests/game/ui/ScriptedLeaderboard.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Rows as a reader meets them: real-looking names of several lengths, some gold.
json WorldRows(int count, int playerAt) {
    static const char* const names[] = {"GOLEADOR_99", "ANA", "BRUNO FERNANDES FAN", "YUKI", "KWAME_10", "ÉLODIE",
                                        "MOSHE", "LAYLA", "PIOTR", "CARLOS EL GRANDE", "MEI", "JOÃO"};
    static const char* const countries[] = {"BR", "PT", "ES", "JP", "GH", "FR", "IL", "EG", "PL", "AR", "CN", "PT"};
    json rows = json::array();
    for (int i = 0; i < count; ++i) {
        if (i == playerAt) {
            rows.push_back(test::Row("me", 900 - 7 * i, "YOU"));
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(i) % std::size(names);
        // Ids starting with a digit of the gold setting draw their names in gold.
        const std::string id = (i % 4 == 1 ? "1" : "u") + std::to_string(i);
        rows.push_back(test::Row(id, 900 - 7 * i, names[n], countries[n]));
    }
    return rows;
}

const std::vector<const char*> kFixedParts = {
    "MainScene/Safe/Screens/Leaderboard/Title", "MainScene/Safe/Screens/Leaderboard/Views",
    "MainScene/Safe/Screens/Leaderboard/Periods", "MainScene/Safe/Screens/Leaderboard/List/LeaderBoardList/UserRow",
    "MainScene/Safe/Screens/Leaderboard/List/NoInternet", "MainScene/Safe/TopBar"};

struct Shot {
    const char* name;
    bool named;  // the player has chosen a name
    std::function<void(test::ScriptedLeaderboard&)> script;
    std::function<void(MainMenuController&)> prepare;
    // Where texts must stay inside the safe area: the parts that do not scroll (rows out of view are clipped).
    std::vector<const char*> checked;
};

TEST(LeaderBoardGallery, TheListsTheErrorPanelAndTheNamePopupOnEveryScreenAndLanguage) {
    const fs::path folder = review::GalleryFolder("brevanta_leaderboard_gallery");
    fs::create_directories(folder);
    test::FakeServicesProfile language;
    auto leaderboard = [](MainMenuController& menu) { menu.GoToScreen(Screens::leaderBoard); };
    const Shot shots[] = {
        {"leaderboard-world", true, [](test::ScriptedLeaderboard& s) { s.rows["getLeaderboardQuiz17"] = WorldRows(30, -1); },
         leaderboard, kFixedParts},
        {"leaderboard-country", true,
         [](test::ScriptedLeaderboard& s) {
             s.rows["getLocalLeaderboardQuiz17"] = WorldRows(12, 1);
             s.userResults["getLocalLeaderboardQuiz17"] = 1;
         },
         [](MainMenuController& menu) {
             menu.GoToScreen(Screens::leaderBoard);
             engine::WaitFunction(3.0, [] { LeaderBoardScreen::Instance->LocalClick(); }, &menu);
         },
         kFixedParts},
        {"leaderboard-alltime-beyond", true,
         [](test::ScriptedLeaderboard& s) {
             s.rows["getLeaderboardQuiz16"] = WorldRows(60, 40);
             s.userResults["getLeaderboardQuiz16"] = 40;
         },
         [](MainMenuController& menu) {
             menu.GoToScreen(Screens::leaderBoard);
             engine::WaitFunction(3.0, [] { LeaderBoardScreen::Instance->AllTimeClick(); }, &menu);
         },
         kFixedParts},
        {"leaderboard-error", true,
         [](test::ScriptedLeaderboard& s) {
             s.answerBatch = [](const json&) { return engine::HttpResult::Success(200, "<html>busy</html>"); };
         },
         leaderboard, kFixedParts},
        {"username", false, [](test::ScriptedLeaderboard&) {},
         [](MainMenuController& menu) {
             menu.GoToScreen(Screens::leaderBoard);
             engine::WaitFunction(
                 1.0,
                 [] {
                     // The first visit's popup, already open.
                     auto* popup = dynamic_cast<PopUpUserName*>(PopUpManager::Instance->Current());
                     if (!popup) return;
                     popup->userNameText->SetText("J");
                     popup->OKButton();  // refused: the field is outlined
                 },
                 &menu);
         },
         {"MainScene/PopUps"}},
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
                GameData& profile = GameData::Instance();
                profile.isFinishTutorial = true;  // a player who has been through the first level
                profile.isEnterLeaderBoard = shot.named;
                profile.userName = shot.named ? "YOU" : "default";
                profile.countryCode = "PT";
                profile.allTimeId = "A1";
                profile.weekId = "W1";
                profile.monthId = "M1";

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
                test::ScriptedLeaderboard server;
                shot.script(server);
                engine::FakeHttp http([&app](std::function<void()> work) { app.GetWorld().Loop().Queue().Post(std::move(work)); });
                http.SetHandler([&server](const engine::FakeHttp::Request& request) { return server.Answer(request); });
                app.Scenes().Register(0, [&](engine::Node& root) {
                    root.AddComponent<CanvasAdjust>();
                    root.CreateChild("GameHelper").AddComponent<GameHelper>(GameHelper::Services{
                        .http = http, .lifecycle = app.GetPlatform().lifecycle, .deviceUdid = "me",
                        .probeUrl = "http://probe.test/", .pictures = &pictures});
                    root.CreateChild("VantoroApi").AddComponent<VantoroApi>(http, "http://leaderboard.test/");
                    BuildMainScene(root);
                });
                app.Scenes().Load(0);
                app.Advance(0.3);
                ASSERT_NE(MainMenuController::instance, nullptr) << where;
                shot.prepare(*MainMenuController::instance);
                app.Advance(6.0);
                EXPECT_TRUE(app.Screenshot(folder / (where + ".png"))) << where;
                for (const char* path : shot.checked) {
                    engine::Node* checked = app.GetWorld().Find(path);
                    ASSERT_NE(checked, nullptr) << where << " " << path;
                    review::ExpectTextsInside(*checked, app.GetPlatform().screen.SafeArea(), where);
                }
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
