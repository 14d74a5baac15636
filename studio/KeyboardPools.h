#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace studio {

// What the game's word engine does with an answer: the extra-letter pool of
// each keyboard and the symbols it strips. The studio repeats these rules so
// that `check` can refuse an answer the game would turn into a broken or
// giveaway keyboard.
class KeyboardPools {
public:
    static const std::vector<std::string>& Codes();
    static bool IsKnown(std::string_view keyboard);
    // The pool of a known keyboard; any other code gets the English pool, as in the game.
    static const std::u32string& Pool(std::string_view keyboard);
    // The answer without the symbols the game removes (space, hyphen, apostrophe ...).
    static std::u32string Clean(std::u32string_view answer);
    // The letters a keyboard's answers are written in: upper-case Latin, upper-case
    // Cyrillic, Hebrew, Arabic or Japanese kana.
    static bool IsLetterOf(std::string_view keyboard, char32_t cp);
};

}  // namespace studio
