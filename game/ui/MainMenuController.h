#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "game/state/LevelProgress.h"
#include "game/state/LevelsDataBase.h"
#include "game/state/ModelEnums.h"

namespace engine {
class Node;
}

namespace game {

// The six full screens of the main scene, the index into `gameScreens`.
enum class Screens : std::int32_t { levels = 0, celebs = 1, gamePlay = 2, luckyWheel = 3, leaderBoard = 4, championQuiz = 5 };
inline constexpr std::size_t kScreenCount = 6;

// The two music loops: one for gameplay, one for every other screen.
enum class MusicClip { gameClip, flowClip };

// The navigator of the main scene: shows exactly one screen at a time with a fade between, runs
// the top bar's back button, opens and closes the store overlay, switches the music between the
// gameplay and menu loops, and keeps the player's selection (level, question, champions quiz) that
// the level map, the question grid and gameplay share. Put it on the main scene's root; a second
// one destroys its own node. The scene builder fills the node fields before the first frame.
class MainMenuController : public engine::Component {
public:
    MainMenuController();
    ~MainMenuController() override;

    // The live controller, or null.
    static MainMenuController* instance;

    // Switches to `screen`: the shown screen goes off at once, the new one comes on at the end of
    // the frame (so it refreshes). Switching to the screen already shown re-shows it. Call at most
    // once per frame: `currentScreen` changes only in the delayed half.
    void GoToScreen(Screens screen);
    // The top bar's back button, Escape and the window's back: runs and drops every listener of
    // `backClickEvent`, then goes where the back table says.
    void BackClick();
    // The free-coins store overlay; it does not change `currentScreen`.
    void OpenStore();
    void CloseStore();
    // `nextUnlockedLevel` := the first locked level of the current database, or null.
    void CheckNextUnlockedLevel();
    // Refreshes every coin counter of the scene after coins changed outside their own animations.
    void UpdateCoins();
    // The "click" sound, for controls that need nothing else.
    void SoundClick();

    // The current database of the profile, or null when the profile holds none (logged).
    static LevelsDataBase* CurrentDataBase();
    // The dark strip over the bottom of the screen (the run's, else the popup layer's), or null.
    static engine::Node* BannerDark();

    // Scene objects, set by the scene builder. Not owned; null for a part the scene lacks.
    std::array<engine::Node*, kScreenCount> gameScreens{};
    engine::Node* topBarBack = nullptr;
    engine::Node* topBarSettings = nullptr;
    engine::Node* storeScreen = nullptr;
    // Full-screen overlay that blocks touches while a switch fades; it unblocks itself at the end.
    engine::Node* fadeScreen = nullptr;
    // Where flying coins and stars land, and the layer they fly in.
    engine::Node* coinAnimTarget = nullptr;
    engine::Node* starAnimTarget = nullptr;
    engine::Node* mainCanvas = nullptr;

    Screens currentScreen = Screens::levels;
    Screens lastScreen = Screens::levels;
    // Positions in the current database's level list and in that level's question list.
    std::int32_t currentLevelIndex = 0;
    std::int32_t currentCelebIndex = 0;
    // The first locked level of the current database; null when none is locked. Points into the
    // live level model.
    LevelProgress* nextUnlockedLevel = nullptr;
    // Set by question completion when its stars opened `nextUnlockedLevel`; gameplay's continue
    // step opens the new-level popup and clears it.
    bool isNewLevelOpen = false;
    bool canOpenRateUsMenu = true;
    bool canOpenRateUsGamePlay = true;
    bool isOutOfHeartsOpen = false;
    // Gameplay plays the champions quiz instead of the chosen level.
    bool isChampionEnter = false;

    // One-shot listeners run by the next back press and then dropped. A step that ends another
    // way disconnects its own listener (the Connection that Connect returns).
    engine::Signal<> backClickEvent;

    // Plays a music loop with a fade-in; set by the scene builder to the sound service. Called
    // only with music on, and only when a switch crosses between gameplay and the other screens.
    std::function<void(MusicClip)> playMusic;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The delayed second half of a switch.
    void GoToScreenActive(Screens screen);
    void FadeScreen();
    // A level stored locked although the database already has its stars opens.
    void DefenceFromUnopendLevels();
    void CheckIfNeedsToOpenChooseLanguagePopUp();
    void ShowTopBarFor(Screens screen);

    bool isDuplicate = false;
    engine::Connection backPressConnection;
};

// The category badge of a level card or grid cell: 0 player, 1 legend, 2 coach, 3 every other.
int GetCorrectSpriteByEnum(CategoryFootball categoryFootball);

}  // namespace game
