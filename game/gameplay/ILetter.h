#pragma once

#include "game/state/ModelEnums.h"

namespace game {

// One key of the keyboard, which moves into a tile when placed. The word engine
// judges through this; the gameplay screen's key widget implements it and shows
// the colour changes.
class ILetter {
public:
    virtual ~ILetter() = default;

    // Puts the key on the keyboard at slot `currentIndex` showing `text`, white and clickable.
    virtual void CreateLetter(int currentIndex, char16_t text) = 0;
    virtual char16_t GetLetter() const = 0;

    virtual bool IsKeyBoard() const = 0;
    virtual void SetIsKeyBoard(bool isKeyBoard) = 0;
    virtual void SetTileIndex(int tileIndex) = 0;
    virtual int GetTileIndex() const = 0;
    // The key's slot in the question's `letters`; never changes.
    virtual int GetKeyBoardIndex() const = 0;
    virtual ColorLetterState GetColorState() const = 0;

    // Green keys stay in their tile and can no longer be clicked.
    virtual void SetGreen() = 0;
    // Yellow keys go back to the keyboard and stay clickable.
    virtual void SetYellow() = 0;
    // A decoy: it goes back and cannot be clicked again.
    virtual void DisableLetter() = 0;
};

}  // namespace game
