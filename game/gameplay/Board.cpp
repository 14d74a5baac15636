/*
 * Keeps the keys and the saved question record in step while a board is filled, emptied, judged
 * and hinted. PrepareQuestion must run first, because the other methods read the record's optional
 * vectors without testing most of them; Restore then puts the saved letters back on the keys.
 * After that, placements go through MoveIntoTile and removals through MoveToKeyboard, which change
 * key and record together. Tap and Hint end in JudgeIfFull when they place a key, and the keys of
 * a failed attempt stay in their tiles until HandBack is called with them.
 */
#include "game/gameplay/Board.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Log.h"

namespace game {
namespace {

// Each letter of the answer must be on the keyboard at least as often as in the answer.
bool KeyboardSpells(const std::vector<char16_t>& letters, const std::u16string& answer) {
    // Counts down what the answer needs as keys are found. Spare keys may push a count below zero,
    // but with one L on the keyboard an answer with two leaves 1 and fails.
    std::map<char16_t, int> needed;
    for (char16_t c : answer) ++needed[c];
    for (char16_t c : letters)
        if (auto it = needed.find(c); it != needed.end()) --it->second;
    return std::all_of(needed.begin(), needed.end(), [](const auto& entry) { return entry.second <= 0; });
}

}  // namespace

// The record and the word engine are held by reference and the keys as plain pointers, so all of
// them must outlive the board.
Board::Board(QuestionProgress& questionProgress, WordleGame& wordEngine, std::vector<ILetter*> boardKeys)
    : question(questionProgress), engine(wordEngine), keys(std::move(boardKeys)) {}

bool Board::PrepareQuestion(QuestionProgress& q, WordleGame& wordEngine) {
    const std::u16string& answer = wordEngine.AnswerArray();
    const std::size_t n = answer.size();
    bool replaced = false;
    const std::string label = "question " + std::to_string(q.id) + " (\"" + q.answer + "\")";

    // The keyboard is checked before the board because a new keyboard makes the saved tiles
    // meaningless: they name keys that may no longer exist.
    const bool keyboardOk = q.letters && q.lettersColorState && q.letters->size() == q.lettersColorState->size() &&
                            KeyboardSpells(*q.letters, answer);
    if (!keyboardOk) {
        if (q.letters) engine::Log::Warning("saved keyboard of " + label + " does not fit its answer; drawn anew");
        if (q.word) engine::Log::Warning("saved board of " + label + " does not match its keyboard; rebuilt empty");
        replaced = q.letters.has_value() || q.word.has_value();
        q.letters = wordEngine.Keyboard(q.keyboardLang);
        q.lettersColorState = std::vector<ColorLetterState>(q.letters->size(), ColorLetterState::white);
        // Dropping the word makes the board check below fail, so the tiles are rebuilt along with
        // the keyboard.
        q.word.reset();
    }
    const bool boardOk = q.word && q.wordColorState && q.word->size() == n && q.wordColorState->size() == n;
    if (q.word && !boardOk) {
        engine::Log::Warning("saved board of " + label + " does not match its answer's " + std::to_string(n) +
                             " tiles; rebuilt empty");
        replaced = true;
    }
    if (!boardOk) {
        q.word = std::vector<char16_t>(n, u'\0');
        q.wordColorState = std::vector<ColorLetterState>(n, ColorLetterState::white);
        // The keys held by the old board are all back on the keyboard.
        for (auto& state : *q.lettersColorState)
            if (state == ColorLetterState::green) state = ColorLetterState::white;
    }
    const std::int32_t lives = std::clamp(q.lifeNum, 0, QuestionProgress::kMaxLives);
    if (lives != q.lifeNum) {
        engine::Log::Warning("hearts of " + label + " out of range (" + std::to_string(q.lifeNum) + "); kept at " +
                             std::to_string(lives));
        q.lifeNum = lives;
        replaced = true;
    }
    return replaced;
}

int Board::TileCount() const { return question.word ? static_cast<int>(question.word->size()) : 0; }

// Returns null for an empty tile. Keys on the keyboard are skipped, so a tile index left over from
// an earlier placement does not count.
ILetter* Board::KeyInTile(int tile) const {
    for (ILetter* key : keys)
        if (!key->IsKeyBoard() && key->GetTileIndex() == tile) return key;
    return nullptr;
}

// Copies the key's colour into the record as it is now, so a caller that recolours a key must do
// so before this call.
void Board::MoveIntoTile(ILetter& key, int tile) {
    key.SetIsKeyBoard(false);
    key.SetTileIndex(tile);
    (*question.word)[static_cast<std::size_t>(tile)] = key.GetLetter();
    (*question.wordColorState)[static_cast<std::size_t>(tile)] = key.GetColorState();
}

void Board::MoveToKeyboard(ILetter& key) {
    const auto tile = static_cast<std::size_t>(key.GetTileIndex());
    key.SetIsKeyBoard(true);
    // A negative tile index turns into a huge unsigned number and fails this test, so only the
    // key's flag changes.
    if (tile < question.word->size()) {
        (*question.word)[tile] = u'\0';
        (*question.wordColorState)[tile] = ColorLetterState::white;
    }
}

void Board::Restore() {
    auto& word = *question.word;
    auto& wordStates = *question.wordColorState;
    const auto& keyStates = *question.lettersColorState;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == u'\0') continue;
        const ColorLetterState wanted = wordStates[i];
        ILetter* found = nullptr;
        // A tile saved as disabled looks for no key and is therefore cleared below.
        if (wanted != ColorLetterState::disable) {
            for (ILetter* key : keys) {
                const auto slot = static_cast<std::size_t>(key->GetKeyBoardIndex());
                // Keys already placed are skipped, so two equal letters of the same colour take
                // two different keys. The colour is compared with the saved one for the key's
                // slot, as the keys get their colours only later in this method.
                if (key->IsKeyBoard() && key->GetLetter() == word[i] && slot < keyStates.size() &&
                    keyStates[slot] == wanted) {
                    found = key;
                    break;
                }
            }
        }
        if (found == nullptr) {
            engine::Log::Warning("tile " + std::to_string(i) + " of question " + std::to_string(question.id) +
                                 " names a key that is not on the keyboard; cleared");
            word[i] = u'\0';
            wordStates[i] = ColorLetterState::white;
            continue;
        }
        if (wanted == ColorLetterState::yellow) found->SetYellow();
        if (wanted == ColorLetterState::green) found->SetGreen();
        MoveIntoTile(*found, static_cast<int>(i));
    }
    // Runs after all tiles are filled, so it touches just the keys that no tile has claimed.
    for (ILetter* key : keys) {
        if (!key->IsKeyBoard()) continue;
        const auto slot = static_cast<std::size_t>(key->GetKeyBoardIndex());
        if (slot >= keyStates.size()) continue;
        if (keyStates[slot] == ColorLetterState::disable) key->DisableLetter();
        if (keyStates[slot] == ColorLetterState::yellow) key->SetYellow();
    }
}

Board::Outcome Board::JudgeIfFull() {
    if (!WordleGame::IsFinishTry(question)) return {Result::moved, {}};
    std::vector<ILetter*> tiles;
    // The position in this list is the tile number, so the judge receives the keys in answer
    // order.
    for (int t = 0; t < TileCount(); ++t) tiles.push_back(KeyInTile(t));
    JudgeResult judged = engine.JudgeBoard(question, tiles);
    if (judged.solved) return {Result::solved, {}};
    // A board that is not solved but has no keys to return counts as an ordinary move, since there
    // is nothing to hand back.
    if (judged.keysToReturn.empty()) return {Result::moved, {}};
    return {Result::failed, std::move(judged.keysToReturn)};
}

Board::Outcome Board::Tap(ILetter& key) {
    const ColorLetterState colour = key.GetColorState();
    if (colour == ColorLetterState::green || colour == ColorLetterState::disable) return {};
    if (!key.IsKeyBoard()) {
        MoveToKeyboard(key);
        return {Result::moved, {}};
    }
    const int tile = WordleGame::NextEmptyIndex(question);
    // With no empty tile the key stays where it is and the board is not judged again.
    if (tile < 0) return {};
    MoveIntoTile(key, tile);
    return JudgeIfFull();
}

void Board::HandBack(std::span<ILetter* const> returned) {
    for (ILetter* key : returned) MoveToKeyboard(*key);
}

int Board::LastTakeBackTile() const {
    // Green and empty tiles are passed over: with yellow in tile 0, green in tile 1 and nothing in
    // tile 2, the answer is 0.
    for (int t = TileCount() - 1; t >= 0; --t)
        if ((*question.wordColorState)[static_cast<std::size_t>(t)] != ColorLetterState::green && KeyInTile(t))
            return t;
    return -1;
}

bool Board::StepBack() {
    const int tile = LastTakeBackTile();
    if (tile < 0) return false;
    MoveToKeyboard(*KeyInTile(tile));
    return true;
}

// Ends because each step moves one key out of the tiles; green keys stay.
bool Board::RemoveAll() {
    bool any = false;
    while (StepBack()) any = true;
    return any;
}

// Prefers a key already in the wanted tile, then one still on the keyboard, so that other tiles
// are disturbed only when no spare key is left.
ILetter* Board::HintFewLetterLogic(std::span<ILetter* const> candidates, int randomIndex) const {
    for (ILetter* key : candidates)
        if (!key->IsKeyBoard() && key->GetTileIndex() == randomIndex) return key;
    for (ILetter* key : candidates)
        if (key->IsKeyBoard()) return key;
    std::vector<ILetter*> placed(candidates.begin(), candidates.end());
    std::stable_sort(placed.begin(), placed.end(),
                     [](const ILetter* a, const ILetter* b) { return a->GetTileIndex() < b->GetTileIndex(); });
    // Keys standing in their right tile are passed over, so a hint does not undo a correct letter.
    // If L is needed in tile 2 and the L keys stand in tiles 0 and 1, with tile 0 correct, the key
    // from tile 1 is taken.
    for (ILetter* key : placed)
        if (key->GetLetter() != engine.GetLetterInIndex(key->GetTileIndex())) return key;
    return nullptr;
}

Board::Outcome Board::Hint(const WordleGame::RandomRange& random, int* hintTile) {
    const auto& states = *question.wordColorState;
    // The draw below repeats until it meets a tile that is not green, so it would never end on an
    // all-green board.
    if (WordleGame::IsFinishLevel(question) || states.empty()) return {};
    int tile = 0;
    do {
        // The upper bound has to be excluded by the callback, because the drawn number indexes the
        // tile states directly.
        tile = random(0, TileCount());
    } while (states[static_cast<std::size_t>(tile)] == ColorLetterState::green);

    std::vector<ILetter*> candidates;
    const char16_t needed = engine.GetLetterInIndex(tile);
    for (ILetter* key : keys)
        if (key->GetLetter() == needed && key->GetColorState() != ColorLetterState::green) candidates.push_back(key);
    // A single candidate is used wherever it stands; an empty list falls through the helper and
    // comes back as null.
    ILetter* chosen = candidates.size() == 1 ? candidates.front() : HintFewLetterLogic(candidates, tile);
    if (chosen == nullptr) {
        engine::Log::Error("hint found no key for tile " + std::to_string(tile) + " of question " +
                           std::to_string(question.id) + "; board left as it was");
        return {};
    }
    // Both tiles are emptied before the key is placed. Clearing the target later would erase the
    // hint from the record, and leaving the key's old tile alone would keep its letter there
    // twice.
    if (ILetter* occupant = KeyInTile(tile); occupant != nullptr && occupant != chosen) MoveToKeyboard(*occupant);
    if (!chosen->IsKeyBoard() && chosen->GetTileIndex() != tile) MoveToKeyboard(*chosen);
    // Turned green before the move, so that the tile's saved colour is green too.
    chosen->SetGreen();
    MoveIntoTile(*chosen, tile);
    (*question.lettersColorState)[static_cast<std::size_t>(chosen->GetKeyBoardIndex())] = ColorLetterState::green;
    if (hintTile) *hintTile = tile;
    return JudgeIfFull();
}

}  // namespace game
