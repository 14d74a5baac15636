/*
 * Checks the word game from answer to judged board. SetWord cleans the answer and clears the old
 * keyboard, Keyboard draws the answer's letters plus decoys from a language pool, and JudgeBoard
 * compares the placed keys with the answer and colours them. A WordleGame takes two random
 * sources, the first for the shuffle and the second for the decoys, and the tests replace them to
 * fix or record the draws. JudgeTest keeps question, keys and tiles in step, as JudgeBoard reads
 * and writes all three.
 */
#include "game/gameplay/WordleGame.h"

#include <algorithm>
#include <map>
#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "game/gameplay/LetterState.h"
#include "game/state/Utf16.h"

namespace game {
namespace {

// Always the lowest value: the shuffle then leaves the keys in order and every
// extra letter is the first of its pool.
int Lowest(int minInclusive, int) { return minInclusive; }

// The engine sits behind a shared pointer because the returned function may be copied, and copies
// must continue one sequence. The distribution includes its upper end, hence hi - 1 for an
// exclusive bound.
WordleGame::RandomRange Seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(*engine); };
}

std::u16string U16(const char* utf8) { return ToUtf16(utf8); }

TEST(WordleGame, CleaningRemovesOnlyTheSpecialSymbols) {
    const std::pair<const char*, const char*> cases[] = {
        {"A'BCDE FGHÉJ", "ABCDEFGHÉJ"},
        {"a-b c|d.e\"f`g", "abcdefg"},
        {"בן־גוריון ג׳ ת״א ײ", "בן־גוריוןגתא"},  // maqaf U+05BE is a letter of the board, geresh and gershayim are not
        {"Ñoño Müller", "ÑoñoMüller"},
        {"''  --", ""},
    };
    for (const auto& [raw, clean] : cases) {
        WordleGame game(Lowest, Lowest);
        const SplitString split = game.SetWord(raw);
        EXPECT_EQ(split.cleanStr, clean) << raw;
        EXPECT_EQ(game.AnswerTxt(), clean) << raw;
        EXPECT_EQ(game.AnswerArray(), U16(clean)) << raw;
        // The cloud variant returns the same cleaned letters, as a vector of UTF-16 units.
        EXPECT_EQ(game.SetWordFromCloud(raw), std::vector<char16_t>(game.AnswerArray().begin(), game.AnswerArray().end()));
    }
    WordleGame game(Lowest, Lowest);
    // cleanStr is UTF-8, so its size counts bytes: É takes two, which makes 11 bytes for the 10
    // tiles in AnswerArray.
    EXPECT_EQ(game.SetWord("A'BCDE FGHÉJ").cleanStr.size(), std::string("ABCDEFGHÉJ").size());
    EXPECT_EQ(game.AnswerArray().size(), 10u);
}

TEST(WordleGame, LineSplit) {
    struct Case {
        const char* raw;
        const char* formated;
        int splitIndex;
    };
    // The bar replaces a space, and splitIndex is that space's position in the raw text. Two words
    // split from 10 characters on. Three words split whatever their length, after the first if it
    // is at least as long as the last, otherwise after the second: ЛЕВ has 3 letters and ЯШИН 4,
    // so the split comes at 3 + 1 + 8 = 12. Four words split in the middle.
    const Case cases[] = {
        {"ABCDEF GHIJKL", "ABCDEF|GHIJKL", 6},
        {"AB CDEFG", "AB CDEFG", -1},                 // two words under 10 characters stay on one line
        {"ABCD EFGHI", "ABCD|EFGHI", 4},              // exactly 10 characters
        {"A'BCDE FGHÉJ", "A'BCDE|FGHÉJ", 6},          // counted in characters, not bytes
        {"ABCDEF GHI JKLM", "ABCDEF|GHI JKLM", 6},    // A not shorter than C
        {"ABCD EFGHI JKLMNOPQ", "ABCD EFGHI|JKLMNOPQ", 10},
        {"AB C DE", "AB|C DE", 2},                    // A = C: first space
        {"ABCDE FGHI JKLMN OPQRST", "ABCDE FGHI|JKLMN OPQRST", 10},
        {"A B C D E", "A B C D E", -1},               // five words
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP", -1}, // one word
        {" ABCDEFGHIJKL", " ABCDEFGHIJKL", -1},       // the only space at position 0
        {"ABCDEFGHI  JKL", "ABCDEFGHI|JKL", 9},       // double space: three pieces, "| " reduced
        {"ЛЕВ ИВАНОВИЧ ЯШИН", "ЛЕВ ИВАНОВИЧ|ЯШИН", 12},
    };
    for (const auto& c : cases) {
        const SplitString split = WordleGame::SplitIndex(c.raw);
        EXPECT_EQ(split.formatedStr, c.formated) << c.raw;
        EXPECT_EQ(split.splitIndex, c.splitIndex) << c.raw;
    }
}

TEST(WordleGame, KeyboardSizes) {
    // At least 10 keys, then some room for decoys up to 18. From 18 letters on the keyboard holds
    // just the answer and no decoys.
    const std::pair<int, int> cases[] = {{1, 10}, {5, 10}, {7, 10}, {8, 10}, {9, 12}, {10, 12}, {11, 14},
                                         {15, 18}, {16, 18}, {17, 18}, {18, 18}, {19, 19}, {20, 20}, {0, 10}};
    for (const auto& [letters, size] : cases) {
        WordleGame game(Seeded(1), Seeded(2));
        game.SetWord(std::string(static_cast<std::size_t>(letters), 'A'));
        const auto& keys = game.Keyboard("en");
        EXPECT_EQ(static_cast<int>(keys.size()), size) << letters;
        // An answer of A's alone makes the count exact: one more A could only be a decoy. An empty
        // answer excludes nothing from the pool, so A may turn up there.
        if (letters > 0) {
            EXPECT_EQ(std::count(keys.begin(), keys.end(), u'A'), letters) << "decoys never repeat an answer letter";
        }
    }
}

TEST(WordleGame, ExtraLettersComeFromTheLanguagePoolWithoutTheAnswerLetters) {
    struct Case {
        const char* keyboardLang;
        const char* answer;
        int poolSizeLeft;  // what the draw chooses from
        const char* lastOfPool;
    };
    // Answer letters are taken out of the pool before the draw, so en keeps 25 of 26 after one
    // letter and 24 after two. An empty or unknown language gives the same counts as en. In fr,
    // removing A leaves one entry fewer than removing Ç, so repeated entries of an answer letter
    // must all go.
    const Case cases[] = {
        {"en", "A", 25, "Z"},  {"", "Z", 25, "Y"},   {"xx", "AB", 24, "Z"},  {"fr", "A", 53, "Ç"},
        {"fr", "Ç", 54, "È"},  {"he", "ט", 47, "ץ"}, {"de", "Ü", 54, "Ö"},   {"es", "Ñ", 58, "Ü"},
        {"pt", "AB", 60, "Ú"}, {"ru", "А", 31, "Я"}, {"pl", "Ż", 60, "Ź"},   {"it", "Ù", 54, "È"},
        {"ar", "ت", 27, "ي"},  {"jp", "ン", 90, "ワ"}, {"jp", "あ", 90, "ン"},
    };
    for (const auto& c : cases) {
        int seenRange = -1;
        // The upper bound of the draw is the size of the remaining pool. Returning the last index
        // picks its last letter, which reveals both the size and the order.
        WordleGame game(Lowest, [&](int, int maxExclusive) {
            seenRange = maxExclusive;
            return maxExclusive - 1;
        });
        game.SetWord(c.answer);
        const auto& keys = game.Keyboard(c.keyboardLang);
        EXPECT_EQ(seenRange, c.poolSizeLeft) << c.keyboardLang << " " << c.answer;
        // Lowest shuffle keeps the order: the answer, then the decoys.
        ASSERT_GT(keys.size(), U16(c.answer).size());
        EXPECT_EQ(keys.back(), U16(c.lastOfPool)[0]) << c.keyboardLang << " " << c.answer;
    }
}

TEST(WordleGame, KeyboardHoldsTheAnswerLettersAndDecoysOnly) {
    for (unsigned seed = 0; seed < 50; ++seed) {
        WordleGame game(Seeded(seed), Seeded(seed + 1000));
        game.SetWord("ABBA CD");
        const auto& keys = game.Keyboard("en");
        // The space is cleaned away, leaving six letters and therefore four decoys.
        ASSERT_EQ(keys.size(), 10u);
        std::map<char16_t, int> count;
        for (char16_t key : keys) ++count[key];
        // Exact counts hold for any seed because the decoys come from a pool without A, B, C and
        // D.
        EXPECT_EQ(count[u'A'], 2);
        EXPECT_EQ(count[u'B'], 2);
        EXPECT_EQ(count[u'C'], 1);
        EXPECT_EQ(count[u'D'], 1);
        for (const auto& [key, n] : count) EXPECT_TRUE(key >= u'A' && key <= u'Z') << static_cast<int>(key);
    }
}

TEST(WordleGame, KeyboardIsDrawnOnceUntilTheNextAnswer) {
    WordleGame game(Seeded(7), Seeded(8));
    game.SetWord("MESSI");
    // A copy, so the comparison still holds the first draw after the keyboard has been cleared and
    // drawn again.
    const std::vector<char16_t> first = game.Keyboard("en");
    EXPECT_EQ(game.Keyboard("en"), first);
    game.SetWord("MESSI");
    bool redrawn = false;
    // A new draw may happen to equal the first one, so several are tried and one difference is
    // enough.
    for (int i = 0; i < 20 && !redrawn; ++i) {
        game.SetWord("MESSI");
        redrawn = game.Keyboard("en") != first;
    }
    EXPECT_TRUE(redrawn) << "SetWord must clear the keyboard";
}

TEST(WordleGame, ShuffleSwapsEachPlaceWithOneAtOrAfterIt) {
    std::vector<std::pair<int, int>> calls;
    WordleGame game([&](int lo, int hi) {
        calls.emplace_back(lo, hi);
        return hi - 1;
    }, Lowest);
    std::vector<char16_t> keys = {u'A', u'B', u'C', u'D'};
    game.Shuffle(keys);
    // One draw per place, with the place itself as lower bound, so an element may stay where it
    // is. Taking the last index turns ABCD into DBCA, then DACB, then DABC, and the fourth swap
    // changes nothing.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
    EXPECT_EQ(keys, (std::vector<char16_t>{u'D', u'A', u'B', u'C'}));
}

TEST(WordleGame, NoDecoysWhenThePoolIsUsedUp) {
    WordleGame game(Lowest, Lowest);
    // With all 26 letters in the answer the pool is empty, so there is nothing to draw from and
    // the result is empty instead of three letters.
    EXPECT_TRUE(game.GetLetters(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, "en").empty());
    // Drawn letters stay in the pool, so a single remaining letter can fill all three places.
    EXPECT_EQ(game.GetLetters(u"ABCDEFGHIJKLMNOPQRSTUVWXY", 3, "en"), (std::vector<char16_t>{u'Z', u'Z', u'Z'}));
}

QuestionProgress Board(std::vector<char16_t> word, std::vector<ColorLetterState> colours) {
    QuestionProgress q;
    q.word = std::move(word);
    q.wordColorState = std::move(colours);
    return q;
}

TEST(WordleGame, BoardQueries) {
    using C = ColorLetterState;
    struct Case {
        const char* name;
        QuestionProgress question;
        int nextEmpty;
        bool finishTry;
        bool finishLevel;
    };
    // A tile of 0 is empty. A question whose word was not set yet counts neither as a finished try
    // nor as solved, even though it has no empty tile to report. A full board is a finished try,
    // but it takes green on each tile to finish the level.
    const Case cases[] = {
        {"not opened", QuestionProgress{}, -1, false, false},
        {"empty", Board({0, 0, 0}, {C::white, C::white, C::white}), 0, false, false},
        {"gap", Board({u'A', 0, u'C'}, {C::green, C::white, C::white}), 1, false, false},
        {"full, judged wrong", Board({u'A', u'B', u'C'}, {C::green, C::white, C::green}), -1, true, false},
        {"solved", Board({u'A', u'B', u'C'}, {C::green, C::green, C::green}), -1, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WordleGame::NextEmptyIndex(c.question), c.nextEmpty) << c.name;
        EXPECT_EQ(WordleGame::IsFinishTry(c.question), c.finishTry) << c.name;
        EXPECT_EQ(WordleGame::IsFinishLevel(c.question), c.finishLevel) << c.name;
    }
}

// A question opened on screen: keys created from a keyboard, placed by tile.
class JudgeTest : public ::testing::Test {
protected:
    // Sizes the board by the cleaned answer while the question keeps the raw one. Call it before
    // Place.
    void Open(const char* answer, std::vector<char16_t> keyboard) {
        game.SetWord(answer);
        const std::size_t n = game.AnswerArray().size();
        question.answer = answer;
        question.word = std::vector<char16_t>(n, 0);
        question.wordColorState = std::vector<ColorLetterState>(n, ColorLetterState::white);
        question.letters = keyboard;
        question.lettersColorState = std::vector<ColorLetterState>(keyboard.size(), ColorLetterState::white);
        // The tiles will point into this vector, so it must not grow after the first Place.
        keys.assign(keyboard.size(), LetterState{});
        for (std::size_t i = 0; i < keyboard.size(); ++i) keys[i].CreateLetter(static_cast<int>(i), keyboard[i]);
        tiles.assign(n, nullptr);
    }
    // Moves a key to a tile in the three places the judge looks at: the key's own state, the
    // question's word and the tile list. Leaving one out would give a board that contradicts
    // itself.
    void Place(std::size_t tile, std::size_t key) {
        keys[key].SetIsKeyBoard(false);
        keys[key].SetTileIndex(static_cast<int>(tile));
        (*question.word)[tile] = keys[key].GetLetter();
        tiles[tile] = &keys[key];
    }

    WordleGame game{Lowest, Lowest};
    QuestionProgress question;
    std::vector<LetterState> keys;
    std::vector<ILetter*> tiles;
};

TEST_F(JudgeTest, RepeatedLettersInWrongPlacesAreEachYellow) {
    // Answer AXXA, board X A A X.
    Open("AXXA", {u'A', u'X', u'X', u'A', u'Q', u'R'});
    Place(0, 1);
    Place(1, 0);
    Place(2, 3);
    Place(3, 2);
    const JudgeResult result = game.JudgeBoard(question, tiles);
    EXPECT_FALSE(result.solved);
    // The keys come back in tile order, not in keyboard order.
    EXPECT_EQ(result.keysToReturn, (std::vector<ILetter*>{&keys[1], &keys[0], &keys[3], &keys[2]}));
    for (std::size_t k = 0; k < 4; ++k) {
        // The answer has two A's and two X's, and none sits in its place. So both keys of each
        // letter still find an unused match and turn yellow, which keeps them playable.
        EXPECT_EQ(keys[k].GetColorState(), ColorLetterState::yellow) << k;
        EXPECT_TRUE(keys[k].IsInteractable()) << k;
        EXPECT_EQ((*question.lettersColorState)[k], ColorLetterState::yellow) << k;
    }
    EXPECT_EQ(*question.wordColorState, std::vector<ColorLetterState>(4, ColorLetterState::white))
        << "yellow tiles are not coloured here";
    EXPECT_EQ((*question.lettersColorState)[4], ColorLetterState::white);
}

TEST_F(JudgeTest, GreenStaysYellowReturnsDecoyIsDisabled) {
    Open("MESSI", {u'S', u'M', u'I', u'E', u'S', u'Q', u'Z', u'A', u'B', u'C'});
    Place(0, 1);  // M right
    Place(1, 4);  // S where E belongs: yellow
    Place(2, 0);  // S right
    Place(3, 5);  // Q decoy
    Place(4, 2);  // I right
    const JudgeResult result = game.JudgeBoard(question, tiles);
    EXPECT_FALSE(result.solved);
    EXPECT_EQ(result.keysToReturn, (std::vector<ILetter*>{&keys[4], &keys[5]}));
    using C = ColorLetterState;
    EXPECT_EQ(*question.wordColorState, (std::vector<C>{C::green, C::white, C::green, C::white, C::green}));
    EXPECT_EQ(*question.lettersColorState,
              (std::vector<C>{C::green, C::green, C::green, C::white, C::yellow, C::disable, C::white, C::white,
                              C::white, C::white}));
    // Green and disabled keys can no longer be pressed, unlike yellow ones.
    EXPECT_FALSE(keys[1].IsInteractable());
    EXPECT_FALSE(keys[5].IsInteractable());
    EXPECT_EQ(keys[5].GetColorState(), C::disable);
}

TEST_F(JudgeTest, RightBoardIsSolved) {
    Open("ג׳ורג׳", {u'ר', u'ג', u'ו', u'ג', u'ש'});
    // The geresh marks are dropped from the answer, so the board has four tiles although the raw
    // text has six characters.
    ASSERT_EQ(game.AnswerArray(), U16("גורג"));
    Place(0, 1);
    Place(1, 2);
    Place(2, 0);
    Place(3, 3);
    const JudgeResult result = game.JudgeBoard(question, tiles);
    EXPECT_TRUE(result.solved);
    EXPECT_TRUE(result.keysToReturn.empty());
    EXPECT_TRUE(WordleGame::IsFinishLevel(question));
}

TEST_F(JudgeTest, BoardThatIsNotFullOrDoesNotMatchIsLeftAlone) {
    Open("AB", {u'A', u'B', u'C'});
    Place(0, 0);
    const auto before = question;
    // The second tile is still empty, so nothing is judged and no colour changes.
    EXPECT_FALSE(game.JudgeBoard(question, tiles).solved);
    EXPECT_EQ(question, before);
    Place(1, 1);
    // The word is full and right now, but the tile list is one short of the answer. That mismatch
    // must also leave question and keys untouched.
    tiles.pop_back();
    const auto full = question;
    EXPECT_FALSE(game.JudgeBoard(question, tiles).solved);
    EXPECT_EQ(question, full);
    EXPECT_EQ(keys[0].GetColorState(), ColorLetterState::white);
}

}  // namespace
}  // namespace game
