// Draws the champions quiz over the packaged content on the three reference screens in English,
// Hebrew and Arabic: the entry on the level map with a run under way, the screen's three panels and
// the quit popup, and saves a picture of each for a reader to check (BREVANTA_GALLERY_DIR, or a
// folder under the system's temporary folder). Fails when a text leaves the safe area.
#include <gtest/gtest.h>

#include <chrono>

#include "game/kit/PopUpManager.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/ChampionQueries.h"
#include "game/state/GameData.h"
#include "tests/game/ui/MainSceneGallery.h"

namespace game {
namespace {

using review::Shot;
using review::Step;

// A run of `size` questions with `solved` of them done.
void UseRun(int size, int solved) {
    LevelsDataBase& dataBase = *Utilities::GetCurrentDataBase();
    dataBase.stars = GetStarsAmountToFinish(dataBase);
    ChampionObject& run =
        StartChampionRun(dataBase, GetListOfLevels(dataBase, size, [](int lo, int) { return lo; }), false);
    run.questionSolved = solved;
    run.levelProgress.doneCount = solved;
    for (int q = 0; q < solved; ++q) run.levelProgress.levels[static_cast<std::size_t>(q)].isDone = true;
}

void UseStars(int stars) { Utilities::GetCurrentDataBase()->stars = stars; }

// A player this far has long finished the first-level tutorial.
void FinishTutorial() { GameData::Instance().isFinishTutorial = true; }

// The server's clock, synced at 09:25:30 UTC, for the countdown.
void UseServerClock(engine::Application& app, engine::Node& root, FolderPictures&) {
    engine::Platform& platform = app.GetPlatform();
    auto& helper =
        root.CreateChild("GameHelper")
            .AddComponent<GameHelper>(GameHelper::Services{.http = *platform.http, .lifecycle = platform.lifecycle});
    helper.internetState = InternetState::yesApi;
    helper.deltaDistance = Utilities::GetDateTimeNow().ToUnixTimeSeconds();
    helper.currentDate = std::chrono::sys_seconds(std::chrono::seconds(1'799'884'800 + 33930));
}

constexpr const char* kQuiz = "MainScene/Safe/Screens/ChampionQuiz";

// The champions screen, from the level map.
const std::vector<Step> kQuizScreen = {
    {[](MainMenuController& menu) { menu.GoToScreen(Screens::championQuiz); }, 1.2, kQuiz}};

TEST(ChampionsGallery, TheEntryThePanelsAndTheQuitPopupOnEveryScreenAndLanguage) {
    const Shot shots[] = {
        {"champions-map", {{{}, 0.6}}, {"MainScene/Safe/Screens/Levels/Entries"}, [] { UseRun(10, 3); }},
        {"champions-lock", kQuizScreen, {kQuiz}, [] { UseStars(12); }},
        {"champions-enter",
         kQuizScreen,
         {kQuiz},
         [] { UseStars(GetStarsAmountToFinish(*Utilities::GetCurrentDataBase())); }},
        {"champions-done", kQuizScreen, {kQuiz}, [] { UseRun(10, 10); }},
        {"quit-champion",
         {{[](MainMenuController& menu) {
               menu.isChampionEnter = true;
               menu.GoToScreen(Screens::gamePlay);
           },
           0.6, "MainScene/Safe/Screens/Gameplay"},
          {[](MainMenuController&) { PopUpManager::Instance->OpenQuitChampionPopUp(); }, 0.6,
           review::PopUpPath(PopUpManager::kQuitChampion)}},
         {"MainScene/PopUps"},
         [] { UseRun(10, 3); }},
    };
    review::ShootMainScene(review::GalleryFolder("brevanta_champions_gallery"), shots,
                           {.profile = FinishTutorial, .scene = UseServerClock});
}

}  // namespace
}  // namespace game
