#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/gameplay/Board.h"
#include "game/gameplay/QuestionCompletion.h"
#include "game/gameplay/SplitString.h"
#include "game/state/LevelProgress.h"
#include "game/state/QuestionProgress.h"

namespace engine {
class Button;
class Image;
class OpacityGroup;
class Text;
}  // namespace engine

namespace game {

class KitButton;
class Letter;
class LifeTimerController;
class PopUpManager;
class TileView;
struct SpriteContainer;

// The gameplay screen: one question's picture in its category's frame, the tiles of its answer
// on one or two lines, the keyboard, the heart bar, the hint and take-back buttons, and the
// celebration with the present when the question is solved.
//
// The main menu builds it once with Build() and switches it on and off like its other screens.
// Each showing opens the question the menu has selected (`currentLevelIndex`,
// `currentCelebIndex`, or the champions quiz when `isChampionEnter` is set); each hiding
// destroys the board's tiles and keys, which live only in the question record between showings.
//
// Node names, for the control interface: Gameplay/Keyboard/Key N, Gameplay/Board/Line 1|2/Tile N,
// Gameplay/BottomBar/StepBack|RemoveAll|HintFree|HintCoin,
// Gameplay/PictureArea/Picture/Portrait|Jersey|Retro|Stadium/Picture, Gameplay/Wheel/Button,
// Gameplay/WatchVideo/Button,
// Gameplay/Finish/Next|Back|Share|Claim/Buttons/ClaimButton|Claim/NoThanks, Gameplay/Skip.
class Gameplay : public engine::Component {
public:
    Gameplay();
    ~Gameplay() override;

    // The one screen, or null before it is built.
    static Gameplay* Instance;
    // Whether the screen is open and showing.
    static bool IsShowing() { return Instance != nullptr && Instance->IsLive(); }

    // Creates the screen's node tree under `parent`, hidden, named "Gameplay", and returns its
    // root; the component is on the root.
    static engine::Node& Build(engine::Node& parent);
    // Registers the popups that belong to this screen ("out_of_hearts").
    static void RegisterPopups(PopUpManager& manager);

    // The question on screen (null while hidden).
    LevelProgress* levelProgress = nullptr;
    QuestionProgress* questionProgress = nullptr;
    bool isChampionNow = false;
    bool isFailLevel = false;
    bool isBigImageMode = false;
    bool finishFingerTutorial = false;
    bool activeLifeTimer = false;
    bool isLastLevel = false;
    int coinsAnountPresent = 0;
    // The picture widget of the question's frame (null while hidden).
    engine::Image* currentImage = nullptr;

    // A key was tapped: into the next empty tile, or back to the keyboard.
    void OnLetterClick(Letter& letter);
    void StepBack();
    void RemoveAllSelections();
    // The hint buttons: a free hint while there are any, else coins; unavailable without hearts.
    void Hint();
    void HintHandle();
    void ImageClick();
    // The side button: to the lucky wheel, and back to this board as it is.
    void LuckyWheelClick();
    // The text and link go to the clipboard and the picture is written as a PNG into the user's
    // pictures folder, with a short confirmation on screen.
    void ShareClick();

    // True when the question has hearts; otherwise opens the out-of-hearts popup (once).
    bool EnoughLife();
    // Refreshes the heart bar and makes sure a refill is scheduled.
    void SetLifeUI();
    // In the champions quiz, copies the current question's hearts to all its questions.
    void UpdateChampionHearts();
    // The out-of-hearts tutorial's overlay was tapped.
    void DisableOutOfLifes();

    // Completion: the solve, the skip area, the claim choice and the next button.
    void FinishLevel();
    void SkipAnimationButton();
    void NoThanksClick();
    void ClaimClick();
    void NextClick();

    LifeTimerController& LifeTimer() const { return *lifeTimer; }

    // The champions quiz may not be paused to think: going to the background takes a heart from
    // it, and coming back gives it back. Kept when the player never comes back.
    void OnLifecycle(engine::LifecycleEvent event);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Parts;

    // The open and close sequences.
    void TextsLocalize();
    // The heart bar and the side buttons read from the right in Hebrew and Arabic.
    void MirrorRows();
    void InitLevel();
    void ShowPictureFrame();
    void CreateTiles(int nlIndex, const SplitString& splitString);
    void TilesLayout();
    void CreateKeyboard();
    void LoadGameData();
    void ShowSolvedBoard();
    void CloseSequence();

    // The board on screen follows the record.
    void RefreshBoard();
    void ActiveStepButtons();
    void HandleOutcome(Board::Outcome outcome);
    void WaitBeforeAnswer(std::vector<ILetter*> lettersToKeyboardList);
    void RemoveFinger();
    void UpdateLevelProgress(float value);

    // The celebration chain.
    void FinishLevel1();
    void FinishLevel3();
    void PresentProgressFull();
    void PresentAnimStart();
    void PresentAnimFinish();
    void ClaimUI();
    void ClaimButtonsUI();
    // The present's coins over the picture, or in the claim card.
    void CoinInClaim(bool inClaim);
    void GetCoinsClaim(int amount);
    void NextClickUI();
    void ShowToUnlockLine();
    void SetPresentBar(float fraction);
    engine::Routine ProgressFillUpdate();
    engine::Routine PresentBarFill();
    void OnTileClick(int tileIndex);

    std::unique_ptr<Parts> parts;
    LifeTimerController* lifeTimer = nullptr;
    std::vector<TileView*> tilesObjects;
    std::vector<Letter*> keyboardObjects;
    std::unique_ptr<Board> board;
    QuestionCompletion::Solve solve;
    std::shared_ptr<SpriteContainer> fullLogoSprite;
    engine::Connection noThanksOnBack;
    engine::Node* finger = nullptr;
    engine::AppLifecycle::ListenerId lifecycleListener = 0;
    bool heartHeldInBackground = false;
};

}  // namespace game
