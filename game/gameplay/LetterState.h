#pragma once

#include "game/gameplay/ILetter.h"

namespace game {

// The state of a key without any widget: what the screen's key keeps and shows.
// The screen's key can derive from it and add the drawing to each change.
class LetterState : public ILetter {
public:
    void CreateLetter(int currentIndex, char16_t text) override;
    char16_t GetLetter() const override { return letter; }

    bool IsKeyBoard() const override { return isKeyBoard; }
    void SetIsKeyBoard(bool value) override { isKeyBoard = value; }
    void SetTileIndex(int value) override { tileIndex = value; }
    int GetTileIndex() const override { return tileIndex; }
    int GetKeyBoardIndex() const override { return keyBoardindex; }
    ColorLetterState GetColorState() const override { return letterColorLetterState; }

    void SetGreen() override;
    void SetYellow() override;
    void DisableLetter() override;

    bool IsInteractable() const { return interactable; }

private:
    int tileIndex = -1;
    int keyBoardindex = -1;
    bool isKeyBoard = true;
    char16_t letter = 0;
    bool interactable = true;
    ColorLetterState letterColorLetterState = ColorLetterState::white;
};

}  // namespace game
