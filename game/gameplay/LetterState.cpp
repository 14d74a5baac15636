/*
 * Holds a key's colour, place and clickability as plain fields; CreateLetter resets all of them
 * but the tile index.
 */
#include "game/gameplay/LetterState.h"

namespace game {

void LetterState::CreateLetter(int currentIndex, char16_t text) {
    keyBoardindex = currentIndex;
    letter = text;
    interactable = true;
    letterColorLetterState = ColorLetterState::white;
    isKeyBoard = true;
}

void LetterState::SetGreen() {
    interactable = false;
    letterColorLetterState = ColorLetterState::green;
}

// Leaves `interactable` as it was, unlike green and disable.
void LetterState::SetYellow() { letterColorLetterState = ColorLetterState::yellow; }

void LetterState::DisableLetter() {
    letterColorLetterState = ColorLetterState::disable;
    interactable = false;
}

}  // namespace game
