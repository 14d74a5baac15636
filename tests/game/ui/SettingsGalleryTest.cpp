// Draws the settings popup and the popups around it (statistics, reset, rating, write-to-us, no
// internet, languages) over the packaged content on the three reference screens in English, Hebrew
// and Arabic, and saves a picture of each for a reader to check (BREVANTA_GALLERY_DIR, or a folder
// under the system's temporary folder). Fails when a text of a popup leaves the safe area.
#include <gtest/gtest.h>

#include "game/gameplay/WordleGame.h"
#include "game/kit/PopUpManager.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/GameData.h"
#include "game/ui/PopUpNoInternet.h"
#include "game/ui/PopUpRateUs.h"
#include "tests/game/ui/MainSceneGallery.h"

namespace game {
namespace {

using review::PopUpShot;
using review::Shot;

// The first questions of the first level solved, enough for the rating prompts.
void SolveFirstQuestions(int count) {
    LevelsDataBase& data = *Utilities::GetCurrentDataBase();
    LevelProgress& level = data.levelProgresses[0];
    for (int q = 0; q < count; ++q) {
        QuestionProgress& question = level.levels[static_cast<std::size_t>(q)];
        question.isDone = true;
        question.word = WordleGame::Shared().SetWordFromCloud(question.answer);
        question.wordColorState = std::vector<ColorLetterState>(question.word->size(), ColorLetterState::green);
        // The keys the tiles were taken from, as a solve leaves them.
        question.letters = question.word;
        question.lettersColorState = question.wordColorState;
    }
    level.doneCount = count;
    data.questionSolved = data.stars = count;
}

TEST(SettingsGallery, EveryPopupOfTheSettingsOnEveryScreenAndLanguage) {
    const Shot shots[] = {
        PopUpShot("settings", PopUpManager::kSettings,
                  [](MainMenuController&) {
                      GameData::Instance().isMusicOn = false;  // one switch off, to see both looks
                      PopUpManager::Instance->Show(PopUpManager::kSettings);
                  }),
        PopUpShot("statistics", PopUpManager::kStatistics,
                  [](MainMenuController&) {
                      GameData::Instance().totalHintUsed = 12;
                      GameData::Instance().totalFails = 31;
                      PopUpManager::Instance->Show(PopUpManager::kStatistics);
                  }),
        PopUpShot("reset", PopUpManager::kResetGame),
        PopUpShot("rateus", PopUpManager::kRateUs,
                  [](MainMenuController&) {
                      if (PopUpRateUs* popup = PopUpRateUs::Open(0)) popup->StarClick(4);
                  }),
        PopUpShot("writetous", PopUpManager::kWriteToUs),
        PopUpShot("nointernet", PopUpManager::kNoInternet, [](MainMenuController&) { PopUpNoInternet::Open({}); }),
        PopUpShot("language", PopUpManager::kChangeLanguage),
        {"mapstrip",
         {{[](MainMenuController& menu) {
               GameData::Instance().isFinishTutorial = true;
               SolveFirstQuestions(9);
               menu.GoToScreen(Screens::levels);
           },
           1.0, "MainScene/Safe/Screens/Levels/List/LevelsList/RateUs"}},
         {"MainScene/Safe/Screens/Levels/List/LevelsList/RateUs"}},
        {"gameplaystrip",
         {{[](MainMenuController& menu) {
               GameData::Instance().isFinishTutorial = true;
               SolveFirstQuestions(9);
               menu.currentLevelIndex = 0;
               menu.currentCelebIndex = 0;
               menu.GoToScreen(Screens::gamePlay);
           },
           1.5, "MainScene/Safe/Screens/Gameplay/RateUs"}},
         {"MainScene/Safe/Screens/Gameplay/RateUs"}},
    };
    review::ShootMainScene(review::GalleryFolder("brevanta_settings_gallery"), shots);
}

}  // namespace
}  // namespace game
