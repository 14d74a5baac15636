#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/state/LevelProgress.h"
#include "game/state/QuestionProgress.h"

namespace game {

class Letter;

// The gameplay screen: one question's picture in its category's frame, the tiles of its answer
// on one or two lines, the keyboard, the heart bar, the hint and take-back buttons, and the
// celebration with the present when the question is solved.
//
// The main menu builds it once with Build() and switches it on and off like its other screens.
// Each showing opens the question the menu has selected (`currentLevelIndex`,
// `currentCelebIndex`, or the champions quiz when `isChampionEnter` is set); each hiding
// destroys the board's tiles and keys, which live only in the question record between showings.
class Gameplay : public engine::Component {
public:
    Gameplay();
    ~Gameplay() override;

    // The one screen, or null before it is built.
    static Gameplay* Instance;

    // Creates the screen's node tree under `parent`, hidden, named "Gameplay", and returns its
    // root; the component is on the root.
    static engine::Node& Build(engine::Node& parent);

    // The question on screen (null while hidden).
    LevelProgress* levelProgress = nullptr;
    QuestionProgress* questionProgress = nullptr;
    bool isChampionNow = false;

    // A key was tapped: into the next empty tile, or back to the keyboard.
    void OnLetterClick(Letter& letter);
    void StepBack();
    void RemoveAllSelections();
    void Hint();
    void ImageClick();
    void ShareClick();

    // True when the question has hearts; otherwise opens the out-of-hearts popup (once).
    bool EnoughLife();
    // Refreshes the heart bar and makes sure a refill is scheduled.
    void SetLifeUI();
    // In the champions quiz, copies the current question's hearts to all its questions.
    void UpdateChampionHearts();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
