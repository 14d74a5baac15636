#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/gameplay/ILetter.h"
#include "game/gameplay/JudgeResult.h"
#include "game/gameplay/SplitString.h"
#include "game/state/QuestionProgress.h"

namespace game {

// The word engine: cleans an answer, splits it over two lines, draws its keyboard
// and judges a full board. Holds the answer of the question on screen; one
// question is on screen at a time, so the game uses Shared().
class WordleGame {
public:
    // A uniform integer in [minInclusive, maxExclusive).
    using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

    // Random sources seeded from the system; tests inject their own.
    WordleGame();
    WordleGame(RandomRange shuffleRandom, RandomRange extraLetterRandom);

    static WordleGame& Shared();

    // The characters removed from answers, in removal order.
    static constexpr std::array<char16_t, 10> specialSymbols = {u'\'', u'-', u' ', u'|', u'.',
                                                                u'"', u'\u05F2', u'\u05F4', u'\u05F3', u'`'};

    // Takes the answer of the question being opened: clears the keyboard, cleans
    // the answer and returns its line split.
    SplitString SetWord(std::string_view word);
    // Takes an answer and returns its cleaned code units (the board of a solved question).
    std::vector<char16_t> SetWordFromCloud(std::string_view word);

    static std::u16string Clean(std::u16string_view word);
    static SplitString SplitIndex(std::string_view str);
    static SplitString Place2Word(std::string_view str);
    static SplitString Place3Word(std::string_view str);
    static SplitString Place4Word(std::string_view str);

    // Draws the keyboard for the current answer once; later calls return the same
    // keys until the next SetWord.
    const std::vector<char16_t>& Keyboard(std::string_view keyboardLang);
    // `size` extra letters from the language's pool, none of them in `trimStr`.
    // Fewer (logged) when the pool has nothing left once the answer's letters are out.
    std::vector<char16_t> GetLetters(std::u16string_view trimStr, int size, std::string_view keyboardLang);
    char16_t GetLetter(std::u16string_view chars);
    std::vector<char16_t>& Shuffle(std::vector<char16_t>& arr);
    // The keyboard size for an answer of `count` letters (before the 19-and-more rule).
    static int ExtraLettersCount(int count);
    static std::u16string_view ExtraLetterPool(std::string_view keyboardLang);

    // Board queries on the question on screen.
    static int NextEmptyIndex(const QuestionProgress& question);
    static bool IsFinishTry(const QuestionProgress& question);
    static bool IsFinishLevel(const QuestionProgress& question);
    bool LetterCorrent(const QuestionProgress& question, int index) const;
    bool LetterExists(char16_t letter) const;
    char16_t GetLetterInIndex(int index) const;

    // Judges a full board: `tiles[t]` is the key sitting in tile t. Colours the
    // keys and the question's states and says which keys go back. A board that is
    // not full, or does not match the answer, is left alone (logged).
    JudgeResult JudgeBoard(QuestionProgress& question, std::span<ILetter* const> tiles);

    const std::u16string& AnswerArray() const { return answerArray; }
    const std::string& AnswerTxt() const { return answerTxt; }

    void SetRandomSources(RandomRange shuffleRandom, RandomRange extraLetterRandom);

private:
    void TakeAnswer(std::string_view word);

    std::u16string answerArray;
    std::string answerTxt;
    std::optional<std::vector<char16_t>> keyboard;
    RandomRange shuffleRandom;
    RandomRange extraLetterRandom;
};

}  // namespace game
