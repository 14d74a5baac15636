#pragma once

#include <span>
#include <vector>

#include "game/gameplay/ILetter.h"
#include "game/gameplay/WordleGame.h"
#include "game/state/QuestionProgress.h"

namespace game {

// The rules of one question's board, without widgets: which key sits in which tile, placing and
// taking back keys, restoring a saved board, judging a full one and placing a hint. Every change
// is written to the question's `word`, `wordColorState` and `lettersColorState` at once, so the
// record alone can rebuild the board. The screen moves its key widgets to follow each key's
// `IsKeyBoard` / `GetTileIndex`.
class Board {
public:
    enum class Result {
        unchanged,  // nothing moved (a full board, a green key, no hearts)
        moved,      // a key went into a tile or back to the keyboard
        solved,     // the board was full and every tile is green
        failed,     // the board was full and wrong: `keysToReturn` go back after the pause
    };
    struct Outcome {
        Result result = Result::unchanged;
        std::vector<ILetter*> keysToReturn;
    };

    // `keys` in keyboard order (index = keyBoardindex); `engine` holds the question's answer.
    Board(QuestionProgress& question, WordleGame& engine, std::vector<ILetter*> keys);

    // Makes the record fit its answer before the board is built: a board whose length differs
    // from the cleaned answer is rebuilt empty, and a keyboard whose colours do not match its keys,
    // or that cannot spell the answer, is drawn anew (with the board, whose keys it held). A fresh
    // question gets both. The hearts are kept within the pool. True when anything saved was
    // replaced (logged).
    static bool PrepareQuestion(QuestionProgress& question, WordleGame& engine);

    // Puts the saved board back on the keys: each tile takes the first key on the keyboard with
    // its letter and colour; a tile whose key is not there is cleared. Keys left on the keyboard
    // take their saved colours.
    void Restore();

    // A tap: a key on the keyboard goes into the next empty tile (judging a full board), a key in
    // a tile goes back. Green and disabled keys do not move.
    Outcome Tap(ILetter& key);
    // The first step of a failed attempt: the keys count as on the keyboard and their tiles are
    // empty again, while their widgets still show in the tiles until the pause ends.
    void HandBack(std::span<ILetter* const> keys);

    // The highest tile holding a letter that is not green, or -1: what a step back takes.
    int LastTakeBackTile() const;
    bool CanTakeBack() const { return LastTakeBackTile() >= 0; }
    // Takes back the last such key, or every one from the highest tile down. False when none.
    bool StepBack();
    bool RemoveAll();

    // A hint: a correct, green letter in a random tile that is not green yet (`random` draws the
    // tile), clearing that tile and the chosen key's own tile first; judges a board it fills.
    // `hintTile` tells where it went. Unchanged when every tile is already green.
    Outcome Hint(const WordleGame::RandomRange& random, int* hintTile = nullptr);
    // Which of several keys carrying the letter of `randomIndex` the hint uses.
    ILetter* HintFewLetterLogic(std::span<ILetter* const> candidates, int randomIndex) const;

    ILetter* KeyInTile(int tile) const;
    int TileCount() const;
    const std::vector<ILetter*>& Keys() const { return keys; }

private:
    void MoveIntoTile(ILetter& key, int tile);
    void MoveToKeyboard(ILetter& key);
    Outcome JudgeIfFull();

    QuestionProgress& question;
    WordleGame& engine;
    std::vector<ILetter*> keys;
};

}  // namespace game
