/*
 * Plays the letter board through its public calls: tapping keys, judging a full board, taking
 * letters back, hints, and rebuilding from a saved record. Play builds the pieces in the order a
 * screen would: it prepares the record, creates one key for each letter, then lets the board
 * restore placed letters. The record, the keys and the board describe the same state, so the tests
 * compare them with each other after a move. A failed board is settled in two steps, the outcome
 * first and HandBack after it. Random draws are replaced by fixed ones, which makes keyboard slots
 * and hinted tiles predictable.
 */
#include "game/gameplay/Board.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/gameplay/LetterState.h"
#include "game/state/Utf16.h"

namespace game {
namespace {

using C = ColorLetterState;

// Always the lowest value: the keyboard is the answer's letters in order, then the first
// letters of the pool that the answer does not use.
int Lowest(int minInclusive, int) { return minInclusive; }

// A saved record of `answer` with the keyboard Play draws: its letters in order, then decoys.
// `board` uses '_' for an empty tile.
QuestionProgress Saved(const char* answer, const std::u16string& board, std::vector<C> tiles,
                       std::vector<C> keyStates = {}) {
    WordleGame engine(Lowest, Lowest);
    engine.SetWord(answer);
    QuestionProgress saved;
    saved.letters = engine.Keyboard("en");
    // Missing key states are filled up with white, so a case may give none at all or just those of
    // the first keys.
    keyStates.resize(saved.letters->size(), C::white);
    saved.lettersColorState = keyStates;
    saved.word.emplace();
    // The record stores an empty tile as 0; the underscore exists in the tests' strings alone.
    for (char16_t l : board) saved.word->push_back(l == u'_' ? 0 : l);
    saved.wordColorState = std::move(tiles);
    return saved;
}

// One question on a board of plain key states, as the screen would build it.
struct Play {
    // The order matters. The engine must know the word before PrepareQuestion draws a keyboard
    // from it, and a fresh record has no letters until that call, so the keys can be sized only
    // afterwards. The board is given pointers into the vector of keys, which must not be resized
    // from then on. Restore then puts the keys of a saved board back into their tiles.
    explicit Play(const char* answer, QuestionProgress saved = {}) : question(std::move(saved)) {
        question.answer = answer;
        if (question.keyboardLang.empty()) question.keyboardLang = "en";
        engine.SetWord(answer);
        Board::PrepareQuestion(question, engine);
        keys.resize(question.letters->size());
        std::vector<ILetter*> pointers;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            keys[i].CreateLetter(static_cast<int>(i), (*question.letters)[i]);
            pointers.push_back(&keys[i]);
        }
        board = std::make_unique<Board>(question, engine, pointers);
        board->Restore();
    }

    // The first key on the keyboard showing `letter` that is not disabled.
    LetterState& Key(char16_t letter) {
        for (auto& key : keys)
            if (key.IsKeyBoard() && key.GetLetter() == letter && key.GetColorState() != C::disable) return key;
        ADD_FAILURE() << "no key " << static_cast<int>(letter) << " on the keyboard";
        return keys.front();
    }
    // Taps the keys of `letters` one by one and returns the last outcome.
    Board::Outcome Type(const char16_t* letters) {
        Board::Outcome last;
        // Each key is looked up just before its tap. A placed key is no longer on the keyboard, so
        // a second A in the text finds the second A key.
        for (const char16_t* c = letters; *c; ++c) last = board->Tap(Key(*c));
        return last;
    }
    std::u16string Word() const {
        std::u16string text;
        for (char16_t c : *question.word) text += c == 0 ? u'_' : c;
        return text;
    }

    // The board works on this very record, so a test can read the effect of a tap here.
    QuestionProgress question;
    WordleGame engine{Lowest, Lowest};
    std::vector<LetterState> keys;
    std::unique_ptr<Board> board;
};

TEST(Board, KeysFillTheNextEmptyTileAndAFullRightBoardIsSolved) {
    // The space in the answer gets no tile, which leaves three tiles for A, B and C.
    Play play("AB C");
    EXPECT_EQ(play.Word(), u"___");
    EXPECT_EQ(play.board->Tap(play.Key(u'A')).result, Board::Result::moved);
    EXPECT_EQ(play.Word(), u"A__");
    EXPECT_EQ(play.Type(u"BC").result, Board::Result::solved);
    EXPECT_EQ(*play.question.wordColorState, (std::vector<C>{C::green, C::green, C::green}));
    for (int t = 0; t < 3; ++t) EXPECT_EQ(play.board->KeyInTile(t)->GetColorState(), C::green);
    // All tiles are green once the board is solved, and green letters cannot be taken back.
    EXPECT_FALSE(play.board->CanTakeBack());
}

TEST(Board, AFailedBoardColoursEachTileAndHandsTheWrongKeysBack) {
    struct Case {
        const char* answer;
        const char16_t* typed;
        std::vector<C> tiles;  // after the hand-back
        std::vector<C> keysJudged;  // the colour of the key typed into each tile
        std::u16string boardAfter;
    };
    // The tile and its key are coloured separately. For ABC typed as ABD, the D key becomes
    // disabled while its tile turns white and empty after the hand-back. In XAAX against AXXA each
    // letter occurs in the answer but stands in the wrong place, so all four keys turn yellow and
    // the board ends empty.
    const Case cases[] = {
        {"AXXA", u"XAAX", {C::white, C::white, C::white, C::white}, {C::yellow, C::yellow, C::yellow, C::yellow}, u"____"},
        {"ABC", u"ABD", {C::green, C::green, C::white}, {C::green, C::green, C::disable}, u"AB_"},
        {"ABC", u"CBA", {C::white, C::green, C::white}, {C::yellow, C::green, C::yellow}, u"_B_"},
    };
    for (const Case& c : cases) {
        Play play(c.answer);
        std::vector<LetterState*> typed;
        Board::Outcome outcome;
        for (const char16_t* l = c.typed; *l; ++l) {
            // The key is remembered before its tap, because afterwards it sits in a tile and Key
            // would not find it.
            typed.push_back(&play.Key(*l));
            outcome = play.board->Tap(*typed.back());
        }
        ASSERT_EQ(outcome.result, Board::Result::failed) << c.answer;
        // The keys carry their new colours as soon as the board has failed, before HandBack runs.
        for (std::size_t t = 0; t < typed.size(); ++t) EXPECT_EQ(typed[t]->GetColorState(), c.keysJudged[t]) << c.answer;
        // Until the pause ends the wrong keys still count as placed.
        EXPECT_TRUE(WordleGame::IsFinishTry(play.question)) << c.answer;
        play.board->HandBack(outcome.keysToReturn);
        EXPECT_EQ(*play.question.wordColorState, c.tiles) << c.answer;
        EXPECT_EQ(play.Word(), c.boardAfter) << c.answer;
        for (ILetter* key : outcome.keysToReturn) EXPECT_TRUE(key->IsKeyBoard()) << c.answer;
        // The record keeps key colours by keyboard slot, not by tile, so the index comes from the
        // key itself.
        for (std::size_t t = 0; t < typed.size(); ++t)
            EXPECT_EQ((*play.question.lettersColorState)[static_cast<std::size_t>(typed[t]->GetKeyBoardIndex())],
                      c.keysJudged[t])
                << c.answer;
    }
}

TEST(Board, GreenAndDisabledKeysDoNotMoveAndAFullBoardTakesNoKey) {
    Play play("ABC");
    const auto failed = play.Type(u"ABD");
    play.board->HandBack(failed.keysToReturn);
    // Slots 0 to 2 hold A, B and C, so slot 3 is the first decoy, D. The failed try ABD has just
    // disabled it.
    LetterState& decoy = play.keys[3];
    ASSERT_EQ(decoy.GetColorState(), C::disable);
    EXPECT_EQ(play.board->Tap(decoy).result, Board::Result::unchanged);
    EXPECT_EQ(play.board->Tap(*static_cast<LetterState*>(play.board->KeyInTile(0))).result, Board::Result::unchanged);
    EXPECT_EQ(play.Word(), u"AB_");

    // A saved board that is full but was never judged.
    Play full("AB", Saved("AB", u"BA", {C::white, C::white}));
    EXPECT_EQ(full.Word(), u"BA");
    EXPECT_EQ(full.board->Tap(full.Key(u'C')).result, Board::Result::unchanged);
    EXPECT_TRUE(full.Key(u'C').IsKeyBoard());
}

TEST(Board, TakeBacksRemoveTheHighestNonGreenTilesFirst) {
    Play play("ABCDE");
    play.Type(u"ABC");
    EXPECT_EQ(play.board->LastTakeBackTile(), 2);
    EXPECT_TRUE(play.board->StepBack());
    EXPECT_EQ(play.Word(), u"AB___");
    EXPECT_TRUE(play.board->RemoveAll());
    EXPECT_EQ(play.Word(), u"_____");
    // The second call finds nothing to remove and says so.
    EXPECT_FALSE(play.board->RemoveAll());

    // Against ABCDE this try has A, B and D in place. Handing back E and C leaves tiles 2 and 4
    // empty, with nothing but green letters on the board.
    const auto failed = play.Type(u"ABEDC");  // E and C yellow, the rest green
    play.board->HandBack(failed.keysToReturn);
    EXPECT_EQ(play.Word(), u"AB_D_");
    EXPECT_FALSE(play.board->CanTakeBack());
    // E goes to tile 2, the lowest empty one, although tile 4 is where it belongs.
    play.Type(u"E");  // a yellow key placed again keeps its colour in the tile
    EXPECT_EQ(play.Word(), u"ABED_");
    EXPECT_EQ((*play.question.wordColorState)[2], C::yellow);
    EXPECT_EQ(play.board->LastTakeBackTile(), 2);
    EXPECT_TRUE(play.board->RemoveAll());
    EXPECT_EQ(play.Word(), u"AB_D_");
    // Removing the yellow E turns its tile white again, while the green tiles are passed over.
    EXPECT_EQ(*play.question.wordColorState, (std::vector<C>{C::green, C::green, C::white, C::green, C::white}));
}

TEST(Board, RestoringPutsTheSameKeysInTheSameTilesWithTheirColours) {
    // Play half a question, then rebuild the screen from the record alone.
    Play first("ABCDE");
    // This gives the record a mix to restore: green keys in tiles, a disabled decoy, and a yellow
    // key that the next tap places in tile 2.
    const auto failed = first.Type(u"ABEDF");  // E yellow, F a decoy
    first.board->HandBack(failed.keysToReturn);
    first.Type(u"E");

    Play again("ABCDE", first.question);
    // Preparing and restoring a sound record must not change it.
    EXPECT_EQ(again.question, first.question);
    for (std::size_t i = 0; i < first.keys.size(); ++i) {
        EXPECT_EQ(again.keys[i].IsKeyBoard(), first.keys[i].IsKeyBoard()) << i;
        EXPECT_EQ(again.keys[i].GetColorState(), first.keys[i].GetColorState()) << i;
        // A tile index is compared just for keys that stand in a tile.
        if (!first.keys[i].IsKeyBoard()) {
            EXPECT_EQ(again.keys[i].GetTileIndex(), first.keys[i].GetTileIndex()) << i;
        }
        EXPECT_EQ(again.keys[i].IsInteractable(), first.keys[i].IsInteractable()) << i;
    }
}

TEST(Board, RestoringClearsTilesWhoseKeyIsNotOnTheKeyboard) {
    struct Case {
        std::u16string word;
        std::vector<C> tiles;
        std::vector<C> keyStates;  // of the keys A, B, C
        std::u16string restored;
    };
    // A tile is kept when a key not yet used shows its letter in the same colour. In the third row
    // the green A matches its green key, but the yellow C meets a white key and is cleared. The
    // last row shows that yellow letters in the wrong tiles are kept when their keys are yellow
    // too.
    const Case cases[] = {
        {u"AQ_", {C::white, C::white, C::white}, {}, u"A__"},                       // Q is on no key
        {u"AA_", {C::white, C::white, C::white}, {}, u"A__"},                       // one A key only
        {u"A_C", {C::green, C::white, C::yellow}, {C::green, C::white, C::white}, u"A__"},  // C's key is not yellow
        {u"_B_", {C::white, C::disable, C::white}, {}, u"___"},                     // a tile is never disabled
        {u"CAB", {C::yellow, C::yellow, C::yellow}, {C::yellow, C::yellow, C::yellow}, u"CAB"},
    };
    for (const Case& c : cases) {
        Play play("ABC", Saved("ABC", c.word, c.tiles, c.keyStates));
        EXPECT_EQ(play.Word(), c.restored) << ToUtf8(c.word);
    }
}

TEST(Board, PreparingAQuestionRebuildsOnlyWhatDoesNotFitItsAnswer) {
    struct Case {
        const char* name;
        QuestionProgress saved;
        bool replaced;
        std::u16string board;
        bool keyboardKept;
        std::int32_t lives;
    };
    QuestionProgress fresh;
    QuestionProgress half = Saved("ABC", u"A__", {C::white, C::white, C::white});
    // The green key belongs to a board that will be thrown away, so its colour has to go with it;
    // the check for green keys on an empty board covers this.
    QuestionProgress shortBoard = Saved("ABC", u"AB", {C::white, C::white}, {C::green});
    QuestionProgress wrongKeys = Saved("ABC", u"A__", {C::white, C::white, C::white});
    (*wrongKeys.letters)[2] = u'Z';  // the keyboard cannot spell C
    QuestionProgress unevenColours = Saved("ABC", u"A__", {C::white, C::white, C::white});
    unevenColours.lettersColorState->pop_back();
    QuestionProgress tooManyHearts = half;
    tooManyHearts.lifeNum = 12;
    QuestionProgress negativeHearts = half;
    negativeHearts.lifeNum = -3;
    // A fresh record is filled in without being reported as replaced. Hearts are brought into the
    // range 0 to 8, so 12 becomes 8 and -3 becomes 0. That counts as a replacement, yet the
    // letters already placed stay.
    const Case cases[] = {
        {"fresh", fresh, false, u"___", false, 5},
        {"half played", half, false, u"A__", true, 5},
        {"board of another length", shortBoard, true, u"___", true, 5},
        {"keyboard that cannot spell it", wrongKeys, true, u"___", false, 5},
        {"key colours of another length", unevenColours, true, u"___", false, 5},
        {"too many hearts", tooManyHearts, true, u"A__", true, 8},
        {"negative hearts", negativeHearts, true, u"A__", true, 0},
    };
    for (const Case& c : cases) {
        // PrepareQuestion edits the record it is given, so a copy is used and the saved one stays
        // available for the comparison below.
        QuestionProgress q = c.saved;
        q.answer = "ABC";
        q.keyboardLang = "en";
        WordleGame engine(Lowest, Lowest);
        engine.SetWord(q.answer);
        EXPECT_EQ(Board::PrepareQuestion(q, engine), c.replaced) << c.name;
        std::u16string board;
        for (char16_t l : *q.word) board += l == 0 ? u'_' : l;
        EXPECT_EQ(board, c.board) << c.name;
        ASSERT_EQ(q.wordColorState->size(), 3u) << c.name;
        ASSERT_EQ(q.letters->size(), q.lettersColorState->size()) << c.name;
        // The three letters of the answer are joined by seven decoys.
        EXPECT_EQ(q.letters->size(), 10u) << c.name;
        if (c.keyboardKept) {
            EXPECT_EQ(*q.letters, *c.saved.letters) << c.name;
        }
        // A board rebuilt empty leaves no key green.
        if (board == u"___") {
            for (C state : *q.lettersColorState) EXPECT_NE(state, C::green) << c.name;
        }
        EXPECT_EQ(q.lifeNum, c.lives) << c.name;
    }
}

TEST(Board, AHintPlacesTheRightLetterGreenAndJudgesABoardItFills) {
    struct Case {
        const char* name;
        const char* answer;
        const char16_t* typed;  // before the hint
        int tile;               // the tile the hint picks
        std::u16string board;   // after the hint (and a hand-back)
        Board::Result result;
    };
    // With BA typed for ABCD, a hint on tile 1 sends the wrong A back and moves the B over from
    // tile 0, giving _B__. With BA typed for ABC, a hint on tile 2 fills the board as BAC, which
    // is judged at once and fails; after the hand-back just the hinted C is left.
    const Case cases[] = {
        {"empty tile", "ABCD", u"", 2, u"__C_", Board::Result::moved},
        {"wrong letter sent back", "ABCD", u"D", 0, u"A___", Board::Result::moved},
        {"key taken from its wrong tile", "ABCD", u"BA", 1, u"_B__", Board::Result::moved},
        {"last letter solves", "ABC", u"AB", 2, u"ABC", Board::Result::solved},
        {"last tile with a wrong one elsewhere", "ABC", u"BA", 2, u"__C", Board::Result::failed},
    };
    for (const Case& c : cases) {
        Play play(c.answer);
        play.Type(c.typed);
        int hinted = -1;
        // The picker ignores the range it is offered and names the tile of the case. The second
        // argument receives the tile that was finally used.
        const auto outcome = play.board->Hint([&](int, int) { return c.tile; }, &hinted);
        EXPECT_EQ(outcome.result, c.result) << c.name;
        EXPECT_EQ(hinted, c.tile) << c.name;
        EXPECT_EQ(play.board->KeyInTile(c.tile)->GetColorState(), C::green) << c.name;
        EXPECT_EQ((*play.question.wordColorState)[static_cast<std::size_t>(c.tile)], C::green) << c.name;
        play.board->HandBack(outcome.keysToReturn);
        EXPECT_EQ(play.Word(), c.board) << c.name;
    }
}

TEST(Board, AHintRedrawsGreenTilesAndLeavesASolvedBoardAlone) {
    Play play("ABC");
    play.Type(u"A");  // right but not judged: the hint may still pick it
    play.board->Hint([](int, int) { return 0; });
    EXPECT_EQ((*play.question.wordColorState)[0], C::green);
    // The A that was already in place is turned green where it stands, with no other key brought
    // in.
    EXPECT_EQ(play.board->KeyInTile(0), &play.keys[0]);

    // Tile 0 is green by now, so the first two draws are rejected and the third one gives tile 2.
    // The count checked below shows that all three draws were used and no more.
    const std::vector<int> draws{0, 0, 2};
    std::size_t next = 0;
    int hinted = -1;
    play.board->Hint([&](int, int) { return draws[next++]; }, &hinted);
    EXPECT_EQ(hinted, 2);
    EXPECT_EQ(next, draws.size());
    EXPECT_EQ(play.board->Hint([](int, int) { return 1; }).result, Board::Result::solved);
    // A solved board has no tile left to hint, so the call has to return before it draws;
    // redrawing green tiles with a picker that keeps giving 0 would never end.
    EXPECT_EQ(play.board->Hint([](int, int) { return 0; }).result, Board::Result::unchanged);
}

TEST(Board, AHintPrefersThePlacedKeyThenTheKeyboardThenAMisplacedKey) {
    // ANNA draws the keys A N N A, then decoys. Both As are candidates for tile 3.
    struct Case {
        const char* name;
        int firstATile;   // -1: on the keyboard
        int secondATile;
        int chosen;       // keyboard slot of the chosen key, -1 for none
    };
    // An A is right in tiles 0 and 3, and the hint is for tile 3. In the fourth row the key in
    // tile 0 is right and stays, so the one in tile 2 is chosen, slot 3. The last row swaps the
    // roles: slot 3 is right in tile 0, and slot 0 is taken from tile 2.
    const Case cases[] = {
        {"both on the keyboard: the first", -1, -1, 0},
        {"one already in the tile", -1, 3, 3},
        {"a placed one loses to one on the keyboard", 1, -1, 3},
        {"the lowest misplaced one", 0, 2, 3},
        {"a right one is skipped", 2, 0, 0},
    };
    for (const Case& c : cases) {
        Play play("ANNA");
        // The keys are put in place directly instead of by taps, which allows positions such as
        // tile 2 while tiles before it are empty.
        for (auto [slot, tile] : {std::pair{0, c.firstATile}, std::pair{3, c.secondATile}}) {
            play.keys[static_cast<std::size_t>(slot)].SetIsKeyBoard(tile < 0);
            play.keys[static_cast<std::size_t>(slot)].SetTileIndex(tile);
        }
        const std::vector<ILetter*> candidates{&play.keys[0], &play.keys[3]};
        ILetter* chosen = play.board->HintFewLetterLogic(candidates, 3);
        EXPECT_EQ(chosen ? chosen->GetKeyBoardIndex() : -1, c.chosen) << c.name;
    }
    Play play("ANNA");
    play.keys[0].SetIsKeyBoard(false);
    play.keys[0].SetTileIndex(0);
    const std::vector<ILetter*> rightOnly{&play.keys[0]};
    // Moving this key would fill tile 3 by breaking tile 0, so no key is chosen.
    EXPECT_EQ(play.board->HintFewLetterLogic(rightOnly, 3), nullptr);
}

}  // namespace
}  // namespace game
