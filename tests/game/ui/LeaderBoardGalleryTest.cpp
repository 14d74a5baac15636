// Draws the leaderboard (world, country, all time with the player far down the list, the error panel) and the name
// popup over the packaged content on the three reference screens in English, Hebrew and Arabic, against a scripted
// server, and saves a picture of each (BREVANTA_GALLERY_DIR, or a folder under the system's temporary folder).
// Fails when a text leaves the safe area.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/FakeHttp.h"
#include "engine/ui/InputField.h"
#include "game/features/VantoroApi.h"
#include "game/kit/PopUpManager.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"
#include "game/ui/LeaderBoardScreen.h"
#include "game/ui/PopUpUserName.h"
#include "tests/game/ui/MainSceneGallery.h"
#include "tests/game/ui/ScriptedLeaderboard.h"

namespace game {
namespace {

using nlohmann::json;

// Rows as a reader meets them: real-looking names of several lengths, some gold.
json WorldRows(int count, int playerAt) {
    static const char* const names[] = {
        "GOLEADOR_99", "ANA",   "BRUNO FERNANDES FAN", "YUKI", "KWAME_10", "ÉLODIE", "MOSHE",
        "LAYLA",       "PIOTR", "CARLOS EL GRANDE",    "MEI",  "JOÃO"};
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

// Where texts must stay inside the safe area: the parts that do not scroll (rows out of view are clipped).
const std::vector<const char*> kFixedParts = {"MainScene/Safe/Screens/Leaderboard/Title",
                                              "MainScene/Safe/Screens/Leaderboard/Views",
                                              "MainScene/Safe/Screens/Leaderboard/Periods",
                                              "MainScene/Safe/Screens/Leaderboard/List/LeaderBoardList/UserRow",
                                              "MainScene/Safe/Screens/Leaderboard/List/NoInternet",
                                              "MainScene/Safe/TopBar"};

// The leaderboard screen opened from the level map, `seconds` later.
review::Step OpenLeaderboard(double seconds) {
    return {[](MainMenuController& menu) { menu.GoToScreen(Screens::leaderBoard); }, seconds,
            "MainScene/Safe/Screens/Leaderboard"};
}

TEST(LeaderBoardGallery, TheListsTheErrorPanelAndTheNamePopupOnEveryScreenAndLanguage) {
    test::ScriptedLeaderboard server;
    engine::FakeHttp http([](std::function<void()> work) {
        engine::Application::Current()->GetWorld().Loop().Queue().Post(std::move(work));
    });
    http.SetHandler([&server](const engine::FakeHttp::Request& request) { return server.Answer(request); });
    const review::Shot shots[] = {
        {"leaderboard-world",
         {OpenLeaderboard(6.0)},
         kFixedParts,
         [&server] { server.rows["getLeaderboardQuiz17"] = WorldRows(30, -1); }},
        {"leaderboard-country",
         {OpenLeaderboard(3.0), {[](MainMenuController&) { LeaderBoardScreen::Instance->LocalClick(); }, 3.0}},
         kFixedParts,
         [&server] {
             server.rows["getLocalLeaderboardQuiz17"] = WorldRows(12, 1);
             server.userResults["getLocalLeaderboardQuiz17"] = 1;
         }},
        {"leaderboard-alltime-beyond",
         {OpenLeaderboard(3.0), {[](MainMenuController&) { LeaderBoardScreen::Instance->AllTimeClick(); }, 3.0}},
         kFixedParts,
         [&server] {
             server.rows["getLeaderboardQuiz16"] = WorldRows(60, 40);
             server.userResults["getLeaderboardQuiz16"] = 40;
         }},
        {"leaderboard-error",
         {OpenLeaderboard(6.0)},
         kFixedParts,
         [&server] {
             server.answerBatch = [](const json&) { return engine::HttpResult::Success(200, "<html>busy</html>"); };
         }},
        // The first visit of a player without a name opens the popup.
        {"username",
         {{[](MainMenuController& menu) { menu.GoToScreen(Screens::leaderBoard); }, 1.0,
           review::PopUpPath(PopUpManager::kUserName)},
          {[](MainMenuController&) {
               auto* popup = dynamic_cast<PopUpUserName*>(PopUpManager::Instance->Current());
               ASSERT_NE(popup, nullptr);
               popup->userNameText->SetText("J");
               popup->OKButton();  // refused: the field is outlined
           },
           5.0}},
         {"MainScene/PopUps"},
         [] {
             GameData::Instance().isEnterLeaderBoard = false;
             GameData::Instance().userName = "default";
         }},
    };
    // A player who has been through the first level and chosen a name, before a server of their own.
    const auto namedPlayer = [&server] {
        server = {};
        GameData& profile = GameData::Instance();
        profile.isFinishTutorial = true;
        profile.isEnterLeaderBoard = true;
        profile.userName = "YOU";
        profile.countryCode = "PT";
        profile.allTimeId = "A1";
        profile.weekId = "W1";
        profile.monthId = "M1";
    };
    const auto leaderboardClient = [&http](engine::Application& app, engine::Node& root, FolderPictures& pictures) {
        root.CreateChild("GameHelper")
            .AddComponent<GameHelper>(GameHelper::Services{.http = http,
                                                           .lifecycle = app.GetPlatform().lifecycle,
                                                           .deviceUdid = "me",
                                                           .probeUrl = "http://probe.test/",
                                                           .pictures = &pictures});
        root.CreateChild("VantoroApi").AddComponent<VantoroApi>(http, "http://leaderboard.test/");
    };
    review::ShootMainScene(review::GalleryFolder("brevanta_leaderboard_gallery"), shots,
                           {.profile = namedPlayer, .scene = leaderboardClient});
}

}  // namespace
}  // namespace game
