#pragma once

#include <string>
#include <string_view>

namespace game {

// The model keeps text as UTF-8 and boards as UTF-16 code units, so both
// directions are needed. Malformed UTF-8 becomes U+FFFD instead of failing:
// a broken byte in one answer must not lose the rest of a profile.
std::u16string ToUtf16(std::string_view utf8);
// Lone surrogates become U+FFFD, since UTF-8 cannot hold them.
std::string ToUtf8(std::u16string_view utf16);
// Appends the UTF-8 form of one code unit (a lone surrogate as U+FFFD).
void AppendUtf8(std::string& out, char16_t unit);

}  // namespace game
