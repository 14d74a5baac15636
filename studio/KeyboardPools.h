#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace studio {

// What the game's word engine does with an answer: the extra-letter pool of
// each keyboard, the symbols it strips, and the size of the keyboard it draws.
// The studio repeats these rules so that `check` can refuse an answer the game
// would turn into a broken or giveaway keyboard.
class KeyboardPools {
public:
    static const std::vector<std::string>& Codes();
    static bool IsKnown(std::string_view keyboard);
    // The pool of a known keyboard; any other code gets the English pool, as in the game.
    static const std::u32string& Pool(std::string_view keyboard);
    // The answer without the symbols the game removes (space, hyphen, apostrophe ...).
    static std::u32string Clean(std::u32string_view answer);
    // Keys on the keyboard for an answer of `letters` tiles.
    static int KeyboardSize(int letters);
    static int DecoysNeeded(int letters);
    // Pool letters that do not occur in the cleaned answer: where decoys come from.
    static std::u32string DecoySource(std::string_view keyboard, std::u32string_view cleaned);
    // The letters a keyboard's answers are written in: upper-case Latin, upper-case
    // Cyrillic, Hebrew, Arabic or Japanese kana.
    static bool IsLetterOf(std::string_view keyboard, char32_t cp);
};

}  // namespace studio
