// Draws the level map, the question grid, the level popups and the come-back bonus over the
// packaged content on the three reference screens in English, Hebrew and Arabic, and saves a
// picture of each for a reader to check (BREVANTA_GALLERY_DIR, or a folder under the system's temporary folder). Fails
// when a text of the top bar or of a popup leaves the safe area.
#include <gtest/gtest.h>

#include "game/kit/PopUpManager.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/GameData.h"
#include "game/ui/PopUpLevelUnlocked.h"
#include "tests/game/ui/MainSceneGallery.h"

namespace game {
namespace {

using review::PopUpShot;
using review::Shot;

TEST(MenuGallery, TheMapTheGridAndTheLevelPopupsOnEveryScreenAndLanguage) {
    const Shot shots[] = {
        {"map", {{{}, 0.5}}, {"MainScene/Safe/TopBar"}},
        {"grid",
         {{[](MainMenuController& menu) {
               LevelProgress& level = Utilities::GetCurrentDataBase()->levelProgresses[0];
               for (int q = 0; q < 4; ++q) level.levels[static_cast<std::size_t>(q)].isDone = true;
               level.doneCount = 4;
               menu.currentLevelIndex = 0;
               menu.GoToScreen(Screens::celebs);
           },
           1.0, "MainScene/Safe/Screens/Celebs"}},
         {"MainScene/Safe/Screens/Celebs/Header"}},
        PopUpShot("unlock", PopUpManager::kLevelUnlocked,
                  [](MainMenuController& menu) {
                      ASSERT_NE(menu.nextUnlockedLevel, nullptr);
                      PopUpLevelUnlocked::Open(*menu.nextUnlockedLevel);
                  }),
        PopUpShot(
            "completed", PopUpManager::kLevelCompleted,
            [](MainMenuController&) {
                GameData::Instance().levelCompleted = 1;
                PopUpManager::Instance->OpenLevelCompleted();
            },
            5.0),
        PopUpShot("newlevel", PopUpManager::kNewLevelOpen,
                  [](MainMenuController&) { PopUpManager::Instance->OpenNewLevelOpen(); }),
        PopUpShot("bonus-coins", PopUpManager::kNotifications,
                  [](MainMenuController&) {
                      GameData::Instance().retentionNotificationObjects[4].isNeedToTake = true;
                      PopUpManager::Instance->OpenNotificationPopUp();
                  }),
        PopUpShot("bonus-hints", PopUpManager::kNotifications,
                  [](MainMenuController&) {
                      GameData::Instance().pushHints = 3;
                      PopUpManager::Instance->OpenNotificationPopUp();
                  }),
        PopUpShot("bonus-both", PopUpManager::kNotifications,
                  [](MainMenuController&) {
                      GameData::Instance().pushCoins = 1500;
                      GameData::Instance().pushHints = 2;
                      PopUpManager::Instance->OpenNotificationPopUp();
                  }),
    };
    review::ShootMainScene(review::GalleryFolder("brevanta_menu_gallery"), shots);
}

}  // namespace
}  // namespace game
