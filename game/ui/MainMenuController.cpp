/*
 * Moves the player between the main scene's screens and keeps the state they share. A switch runs
 * in two halves: GoToScreen hides the shown screen and starts the fade, and the delayed
 * GoToScreenActive shows the next one, picks the music and sets the top bar. BackClick chooses
 * where to go from `currentScreen`, `isChampionEnter` and the profile's `levelCompleted`. Awake
 * repairs the stored level states before it looks for the next level to unlock, and Start then
 * sets up the bar for the level map.
 */
#include "game/ui/MainMenuController.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "game/features/LeaderBoardReport.h"
#include "game/gameplay/Gameplay.h"
#include "game/kit/CoinController.h"
#include "game/kit/PopUpManager.h"
#include "game/services/SoundController.h"
#include "game/startup/GameHelper.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/ChampionQueries.h"
#include "game/state/GameData.h"
#include "game/state/LevelQueries.h"

namespace game {

MainMenuController* MainMenuController::instance = nullptr;

MainMenuController::MainMenuController() = default;

// OnDestroy and this destructor both compare with `this` first, so a rejected duplicate going away
// leaves the first controller registered.
MainMenuController::~MainMenuController() {
    if (instance == this) instance = nullptr;
}

LevelsDataBase* MainMenuController::CurrentDataBase() {
    LevelsDataBase* dataBase = Utilities::GetCurrentDataBase();
    if (!dataBase)
        engine::Log::Error("the profile holds no database " + std::to_string(GameData::Instance().currentDataBase));
    return dataBase;
}

void MainMenuController::Awake() {
    // A duplicate returns before it connects to `backPressed`, so one press is not handled by two
    // controllers. The flag makes Start do nothing for it as well.
    if (instance && instance != this) {
        isDuplicate = true;
        GetNode().Destroy();
        return;
    }
    instance = this;
    backPressConnection = GetWorld().backPressed.Connect([this] { BackClick(); });
    // Before any screen below wakes, so the level map draws the repaired states at once.
    DefenceFromUnopendLevels();
    // Must follow the repair above: a level that was just opened is no longer locked and would
    // otherwise be picked as the next one to unlock.
    CheckNextUnlockedLevel();
}

void MainMenuController::Start() {
    if (isDuplicate) return;
    if (GameHelper::instance) GameHelper::instance->isStartSessionMainMenu = true;
    GameData& data = GameData::Instance();
    if (data.isFirstEnter) data.isFirstEnter = false;
    currentScreen = Screens::levels;
    ShowTopBarFor(currentScreen);
    CheckIfNeedsToOpenChooseLanguagePopUp();
    LeaderBoardReport::UpdateLeaderBoard();
}

void MainMenuController::OnDestroy() {
    backPressConnection.Disconnect();
    if (instance == this) instance = nullptr;
}

void MainMenuController::CheckIfNeedsToOpenChooseLanguagePopUp() {
    GameHelper* helper = GameHelper::instance;
    // PopUpChangeLanguage raises this flag before it reloads the scene, so the popup comes back in
    // the new language. The flag is cleared before the popup opens, which makes the request work
    // once.
    if (!helper || !helper->isNeedsToOpenChooseLanguage) return;
    helper->isNeedsToOpenChooseLanguage = false;
    if (PopUpManager::Instance) PopUpManager::Instance->OpenChangeLanguagePopUp();
}

void MainMenuController::DefenceFromUnopendLevels() {
    LevelsDataBase* dataBase = CurrentDataBase();
    if (!dataBase) return;
    // With 30 stars in the database, a locked level that asks for 30 opens and one that asks for
    // 31 stays locked. Levels in other states are left as they are.
    for (LevelProgress& level : dataBase->levelProgresses)
        if (level.levelState == static_cast<std::int32_t>(LevelState::locked) && level.starAmount <= dataBase->stars)
            level.levelState = static_cast<std::int32_t>(LevelState::progress);
}

void MainMenuController::CheckNextUnlockedLevel() {
    LevelsDataBase* dataBase = CurrentDataBase();
    // This is a snapshot: a level that opens later does not move the pointer by itself, so call
    // this again after level states change.
    nextUnlockedLevel = dataBase ? NextLevelToUnlock(*dataBase) : nullptr;
}

void MainMenuController::GoToScreen(Screens screen) {
    FadeScreen();
    // `currentScreen` still names the old screen until the delayed half runs. A second call before
    // that would read the same old value, and both targets would end up switched on.
    lastScreen = currentScreen;
    if (engine::Node* shown = gameScreens[static_cast<std::size_t>(currentScreen)]) shown->SetActive(false);
    engine::WaitFrameFunction([this, screen] { GoToScreenActive(screen); }, this);
}

void MainMenuController::GoToScreenActive(Screens screen) {
    if (engine::Node* next = gameScreens[static_cast<std::size_t>(screen)]) next->SetActive(true);
    if (GameData::Instance().isMusicOn && playMusic) {
        // `currentScreen` is still the screen being left, so it has to be updated after this test.
        // From `levels` to `gamePlay` the two flags differ and the game clip starts; from `levels`
        // to `celebs` both are false and the music plays on, as it does when gameplay is shown
        // again.
        const bool toGameplay = screen == Screens::gamePlay;
        const bool fromGameplay = currentScreen == Screens::gamePlay;
        if (toGameplay != fromGameplay) playMusic(toGameplay ? MusicClip::gameClip : MusicClip::flowClip);
    }
    currentScreen = screen;
    ShowTopBarFor(screen);
}

void MainMenuController::ShowTopBarFor(Screens screen) {
    const bool onMap = screen == Screens::levels;
    if (topBarBack) topBarBack->SetActive(!onMap);
    if (topBarSettings) topBarSettings->SetActive(onMap);
}

void MainMenuController::FadeScreen() {
    if (!fadeScreen) return;
    // The overlay catches touches for as long as the fade plays; the clip's end lets them through.
    fadeScreen->SetActive(true);
    engine::Node* overlay = fadeScreen;
    // Without an animator no clip end would ever hide the overlay, so it goes off at once instead
    // of blocking touches for good.
    if (auto* animator = overlay->GetComponent<engine::Animator>())
        animator->SetTrigger("fade", [overlay] { overlay->SetActive(false); });
    else
        overlay->SetActive(false);
}

void MainMenuController::BackClick() {
    // The listeners run and are dropped before the destination is chosen, even when the quit popup
    // below then keeps the player on the screen.
    backClickEvent.Emit();
    backClickEvent.DisconnectAll();

    switch (currentScreen) {
    case Screens::gamePlay:
        if (isChampionEnter) {
            const Gameplay* gameplay = Gameplay::Instance;
            const QuestionProgress* question = gameplay ? gameplay->questionProgress : nullptr;
            // Leaving a champions question that can still be played would throw it away: ask first.
            if (question && !question->isDone && question->lifeNum > 0) {
                if (PopUpManager::Instance) PopUpManager::Instance->OpenQuitChampionPopUp();
                // The player stays in gameplay with `isChampionEnter` still set. A question that
                // is done or out of lives, or no question at all, skips the popup and leaves
                // directly.
                return;
            }
            isChampionEnter = false;
            // This call has already hidden the gameplay screen when it returns, although
            // `currentScreen` changes only in the delayed half.
            GoToScreen(Screens::levels);
            // Gameplay has let go of the run: one the day change marked may go now.
            if (LevelsDataBase* dataBase = CurrentDataBase()) CheckDeleteChampion(*dataBase);
        } else {
            // At -1 the player goes back to `celebs`; any other value skips that screen and leads
            // straight to the level map.
            GoToScreen(GameData::Instance().levelCompleted == -1 ? Screens::celebs : Screens::levels);
        }
        return;
    case Screens::celebs:
        GoToScreen(Screens::levels);
        return;
    default:
        // For a screen such as the lucky wheel opened from the map, `lastScreen` is `levels`, so
        // back returns there.
        GoToScreen(lastScreen);
        return;
    }
}

engine::Node* MainMenuController::BannerDark() {
    // BuildMainScene gives the same strip to both owners; the popup layer's pointer serves when
    // there is no GameHelper.
    if (GameHelper::instance && GameHelper::instance->bannerBGDark) return GameHelper::instance->bannerBGDark;
    return PopUpManager::Instance ? PopUpManager::Instance->bannerBGDark : nullptr;
}

void MainMenuController::OpenStore() {
    if (storeScreen) storeScreen->SetActive(true);
    if (engine::Node* banner = BannerDark()) banner->SetActive(true);
}

void MainMenuController::CloseStore() {
    if (storeScreen) storeScreen->SetActive(false);
    if (engine::Node* banner = BannerDark()) banner->SetActive(false);
    // Coins may have come in: the hint buttons show what the player can now afford.
    if (Gameplay* gameplay = Gameplay::Instance; gameplay && gameplay->IsLive()) gameplay->HintHandle();
}

void MainMenuController::UpdateCoins() { CoinController::RefreshAllShown(); }

void MainMenuController::SoundClick() { SoundController::Play(SoundController::kClick); }

int GetCorrectSpriteByEnum(CategoryFootball categoryFootball) {
    switch (categoryFootball) {
    case CategoryFootball::player: return 0;
    case CategoryFootball::legend: return 1;
    case CategoryFootball::coach: return 2;
    // Also catches a category added to the enum later, so the result stays between 0 and 3.
    default: return 3;
    }
}

}  // namespace game
