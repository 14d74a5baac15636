#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace studio {

// The catalogue is UTF-8; the game's tiles are UTF-16 code units. Answers are
// judged by code point here, which matches the game as long as they stay in
// the Basic Multilingual Plane (the check makes sure they do).
class Utf8 {
public:
    // None for a malformed sequence, an overlong form or a surrogate.
    static std::optional<std::u32string> Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static std::string Encode(char32_t codePoint);
};

}  // namespace studio
