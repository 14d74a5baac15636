/*
 * Turns an answer into a board: it strips the symbols, picks the line break, draws a shuffled
 * keyboard with decoy letters and colours a full guess. TakeAnswer sets the state that the rest
 * reads, so SetWord or SetWordFromCloud must run before Keyboard, the letter queries and
 * JudgeBoard. The cleaned answer is held both as UTF-16, where one code unit is one tile, and as
 * UTF-8 for logs and callers. The keyboard is drawn lazily and kept until the next answer. Line
 * splitting is static and works on the raw answer, as it needs the spaces.
 */
#include "game/gameplay/WordleGame.h"

#include <algorithm>
#include <memory>
#include <random>
#include <utility>

#include "engine/core/Log.h"
#include "game/state/Utf16.h"

namespace game {
namespace {

// Both views point at string literals, so they stay valid for the whole run and the table owns
// nothing.
struct Pool {
    std::string_view keyboardLang;
    std::u16string_view letters;
};

// The Latin pools hold A to Z twice and the language's own letters once, so plain
// letters come up twice as often; repeats elsewhere weight those letters too.
constexpr Pool kPools[] = {
    {"fr", u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÉÈÇ"},
    {"he", u"אבגדהוזחטיכלמנסעפצטקרשתאבגדהוזחטיכלמנסעפצטקרשתךםןףץ"},
    {"de", u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ"},
    {"es", u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÁÉÍÓÚÜÑ"},
    {"pt", u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÁÂÃÀÇÉÊÍÓÔÕÚ"},
    {"ru", u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
    {"pl", u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZĄĆĘŁŃÓŚŹŻ"},
    {"it", u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZÀÈÙ"},
    {"ar", u"تأبتثجحخدذرزسشصضطظعغفقكلمنهوي"},
    {"jp", u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"},
};
// Used for a language code that has no row in the table above.
constexpr std::u16string_view kDefaultPool = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

WordleGame::RandomRange SystemRandom() {
    // Shared ownership, because std::function copies its target: copies of the function then go on
    // with one sequence instead of each repeating it.
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine](int minInclusive, int maxExclusive) {
        // The distribution includes both ends, so the exclusive maximum is lowered by 1.
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(*engine);
    };
}

// Splits at every single space, keeping empty pieces.
std::vector<std::u16string_view> Pieces(std::u16string_view text) {
    std::vector<std::u16string_view> pieces;
    std::size_t start = 0;
    // The loop runs one past the end so that the last piece is pushed too. An empty text gives one
    // empty piece, and a trailing space gives an empty last piece.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u' ') {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

SplitString SplitAt(std::u16string text, std::size_t position) {
    SplitString result;
    // A failed find arrives as npos, which is past the end as well, and so ends as an unsplit
    // answer.
    if (position >= text.size() || text[position] != u' ') {
        result.formatedStr = ToUtf8(text);
        return result;
    }
    text[position] = u'|';
    // A space right after the break would start the second line with a gap.
    for (std::size_t at = text.find(u"| "); at != std::u16string::npos; at = text.find(u"| ", at)) text.erase(at + 1, 1);
    // Erasing behind the bar does not move it, so the position is still its index.
    result.splitIndex = static_cast<std::int32_t>(position);
    result.formatedStr = ToUtf8(text);
    return result;
}

SplitString NotSplit(std::string_view str) {
    SplitString result;
    result.formatedStr = std::string(str);
    return result;
}

}  // namespace

// Two separate engines, so the number of decoys drawn does not shift the shuffle's sequence.
WordleGame::WordleGame() : WordleGame(SystemRandom(), SystemRandom()) {}

WordleGame::WordleGame(RandomRange shuffleRandomIn, RandomRange extraLetterRandomIn)
    : shuffleRandom(std::move(shuffleRandomIn)), extraLetterRandom(std::move(extraLetterRandomIn)) {}

WordleGame& WordleGame::Shared() {
    static WordleGame shared;
    return shared;
}

// A keyboard that is already drawn stays; the new sources count from the next draw.
void WordleGame::SetRandomSources(RandomRange shuffleRandomIn, RandomRange extraLetterRandomIn) {
    shuffleRandom = std::move(shuffleRandomIn);
    extraLetterRandom = std::move(extraLetterRandomIn);
}

// Works on single code units and leaves case and accents alone: "T. REX" becomes "TREX".
std::u16string WordleGame::Clean(std::u16string_view word) {
    std::u16string clean(word);
    for (const char16_t symbol : specialSymbols) std::erase(clean, symbol);
    return clean;
}

void WordleGame::TakeAnswer(std::string_view word) {
    // Without this reset Keyboard would go on returning the keys of the previous answer.
    keyboard.reset();
    answerArray = Clean(ToUtf16(word));
    answerTxt = ToUtf8(answerArray);
}

SplitString WordleGame::SetWord(std::string_view word) {
    TakeAnswer(word);
    // The split reads the raw word, since the cleaned answer has no spaces left to break at.
    SplitString split = SplitIndex(word);
    split.cleanStr = answerTxt;
    return split;
}

std::vector<char16_t> WordleGame::SetWordFromCloud(std::string_view word) {
    TakeAnswer(word);
    return {answerArray.begin(), answerArray.end()};
}

SplitString WordleGame::SplitIndex(std::string_view str) {
    // Empty pieces count, so two words with a double space between them are laid out as three.
    switch (Pieces(ToUtf16(str)).size()) {
        case 2: return Place2Word(str);
        case 3: return Place3Word(str);
        case 4: return Place4Word(str);
        default: return NotSplit(str);
    }
}

SplitString WordleGame::Place2Word(std::string_view str) {
    const std::u16string text = ToUtf16(str);
    const std::size_t space = text.find(u' ');
    // A short two-word answer stays on one line with its space.
    if (text.size() < 10 || space == std::u16string::npos || space < 1) return NotSplit(str);
    // The length includes the space: "GREEN APPLE" has 11 units and breaks at 5, while "RED APPLE"
    // has 9 and was returned whole above.
    return SplitAt(text, space);
}

SplitString WordleGame::Place3Word(std::string_view str) {
    const std::u16string text = ToUtf16(str);
    const auto pieces = Pieces(text);
    if (pieces.size() != 3) return NotSplit(str);
    // The longer outer word gets a line of its own.
    const std::size_t position = pieces[0].size() < pieces[2].size()
                                     ? text.find(u' ', pieces[0].size() + pieces[1].size())
                                     : text.find(u' ');
    // "THE BIG ELEPHANT" has outer words of 3 and 8, so the search starts at 6, past the first
    // space, and breaks at 7: "THE BIG|ELEPHANT". Outer words of equal length break at the first
    // space.
    return SplitAt(text, position);
}

SplitString WordleGame::Place4Word(std::string_view str) {
    const std::u16string text = ToUtf16(str);
    const auto pieces = Pieces(text);
    if (pieces.size() != 4) return NotSplit(str);
    // The index of the second space, which puts two words on each line: in "ONE TWO SIX TEN" it is
    // 3 + 3 + 1 = 7.
    return SplitAt(text, pieces[0].size() + pieces[1].size() + 1);
}

int WordleGame::ExtraLettersCount(int count) {
    // Adding the remainder makes the total even before the limits apply: 9 letters give 12 keys, 7
    // give 10, and 17 give 18 instead of 20. Beyond 18 letters the result is smaller than the
    // answer, which Keyboard has to allow for.
    return std::max(10, std::min(18, count + 2 + count % 2));
}

std::u16string_view WordleGame::ExtraLetterPool(std::string_view keyboardLang) {
    for (const auto& pool : kPools) {
        if (pool.keyboardLang == keyboardLang) return pool.letters;
    }
    return kDefaultPool;
}

char16_t WordleGame::GetLetter(std::u16string_view chars) {
    // `chars` must not be empty, or the range to draw from would be empty too.
    return chars[static_cast<std::size_t>(extraLetterRandom(0, static_cast<int>(chars.size())))];
}

std::vector<char16_t> WordleGame::GetLetters(std::u16string_view trimStr, int size, std::string_view keyboardLang) {
    std::u16string pool(ExtraLetterPool(keyboardLang));
    // Takes out every copy of a letter, by exact code unit: an E in the answer leaves É in the
    // pool.
    std::erase_if(pool, [&](char16_t c) { return trimStr.find(c) != std::u16string_view::npos; });
    std::vector<char16_t> letters;
    // Comes before the empty pool check, so an answer that needs no decoys logs no warning.
    if (size <= 0) return letters;
    if (pool.empty()) {
        // Only an answer that uses every letter of its pool gets here: no decoy is
        // possible, so the keyboard holds the answer's letters alone.
        engine::Log::Warning("no extra letters left for \"" + ToUtf8(trimStr) + "\" (" + std::string(keyboardLang) + ")");
        return letters;
    }
    letters.reserve(static_cast<std::size_t>(size));
    // Each draw is made from the whole pool, so a decoy may occur more than once.
    for (int i = 0; i < size; ++i) letters.push_back(GetLetter(pool));
    return letters;
}

std::vector<char16_t>& WordleGame::Shuffle(std::vector<char16_t>& arr) {
    const int size = static_cast<int>(arr.size());
    for (int i = 0; i < size; ++i) {
        // The range starts at i, so a key may stay in place and keys already settled are not moved
        // again. That makes all orders equally likely when the source is uniform.
        std::swap(arr[static_cast<std::size_t>(i)], arr[static_cast<std::size_t>(shuffleRandom(i, size))]);
    }
    return arr;
}

const std::vector<char16_t>& WordleGame::Keyboard(std::string_view keyboardLang) {
    // The cached keys win even when another language is passed. The returned reference lives until
    // the next answer resets the keyboard.
    if (keyboard) return *keyboard;
    const int n = static_cast<int>(answerArray.size());
    // A 7-letter answer gets 10 - 7 = 3 decoys; one of 20 letters would get -2 and is held at 0.
    const int extra = std::max(0, ExtraLettersCount(n) - n);
    std::vector<char16_t> keys(answerArray.begin(), answerArray.end());
    const auto decoys = GetLetters(answerArray, extra, keyboardLang);
    keys.insert(keys.end(), decoys.begin(), decoys.end());
    Shuffle(keys);
    keyboard = std::move(keys);
    return *keyboard;
}

int WordleGame::NextEmptyIndex(const QuestionProgress& question) {
    // -1 stands for a missing board as well as for a full one, so callers that must tell them
    // apart check `word` themselves.
    if (!question.word) return -1;
    const auto found = std::find(question.word->begin(), question.word->end(), u'\0');
    return found == question.word->end() ? -1 : static_cast<int>(found - question.word->begin());
}

bool WordleGame::IsFinishTry(const QuestionProgress& question) {
    // The has_value test keeps a question without a board from passing as a full one.
    return question.word.has_value() && NextEmptyIndex(question) == -1;
}

bool WordleGame::IsFinishLevel(const QuestionProgress& question) {
    return question.wordColorState.has_value() &&
           std::all_of(question.wordColorState->begin(), question.wordColorState->end(),
                       [](ColorLetterState s) { return s == ColorLetterState::green; });
}

bool WordleGame::LetterCorrent(const QuestionProgress& question, int index) const {
    if (!question.word || index < 0 || static_cast<std::size_t>(index) >= question.word->size() ||
        static_cast<std::size_t>(index) >= answerArray.size()) {
        return false;
    }
    return (*question.word)[static_cast<std::size_t>(index)] == answerArray[static_cast<std::size_t>(index)];
}

bool WordleGame::LetterExists(char16_t letter) const { return answerArray.find(letter) != std::u16string::npos; }

char16_t WordleGame::GetLetterInIndex(int index) const {
    // Out of range gives 0, the same value that marks an empty tile on the board.
    if (index < 0 || static_cast<std::size_t>(index) >= answerArray.size()) return 0;
    return answerArray[static_cast<std::size_t>(index)];
}

JudgeResult WordleGame::JudgeBoard(QuestionProgress& question, std::span<ILetter* const> tiles) {
    JudgeResult result;
    const std::size_t n = answerArray.size();
    const bool shapeOk = question.word && question.wordColorState && question.lettersColorState &&
                         question.word->size() == n && question.wordColorState->size() == n && tiles.size() == n;
    // The sizes are checked before anything is written, because the loops below index all these
    // arrays by tile.
    if (!shapeOk || !IsFinishTry(question)) {
        engine::Log::Warning("board of \"" + answerTxt + "\" is not full or does not match the answer; not judged");
        return result;
    }
    auto& keyStates = *question.lettersColorState;
    // A separate pass over all tiles, so a bad key late in the row is found before the first one
    // has been coloured.
    for (std::size_t t = 0; t < n; ++t) {
        ILetter* key = tiles[t];
        // A null key gets the first slot past the end and fails the test below; a negative index
        // turns huge in the cast and fails it too.
        const auto slot = key ? static_cast<std::size_t>(key->GetKeyBoardIndex()) : keyStates.size();
        if (slot >= keyStates.size()) {
            engine::Log::Warning("tile " + std::to_string(t) + " holds no key of this keyboard; not judged");
            return JudgeResult{};
        }
    }
    for (std::size_t t = 0; t < n; ++t) {
        ILetter* key = tiles[t];
        const auto slot = static_cast<std::size_t>(key->GetKeyBoardIndex());
        if (LetterCorrent(question, static_cast<int>(t))) {
            key->SetGreen();
            (*question.wordColorState)[t] = ColorLetterState::green;
            keyStates[slot] = ColorLetterState::green;
        } else if (LetterExists(key->GetLetter())) {
            // Occurrences are not counted: for the answer APPLE the board LLAMA turns both L keys
            // yellow. The colour goes into the key's state, while the tile's `wordColorState` is
            // left as it was.
            key->SetYellow();
            result.keysToReturn.push_back(key);
            keyStates[slot] = ColorLetterState::yellow;
        } else {
            result.keysToReturn.push_back(key);
            keyStates[slot] = ColorLetterState::disable;
            key->DisableLetter();
        }
    }
    // Read only after the loop, since it depends on the green marks just written for every tile.
    result.solved = IsFinishLevel(question);
    return result;
}

}  // namespace game
