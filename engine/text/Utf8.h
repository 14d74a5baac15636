#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// Code points of `text`; each malformed sequence becomes one U+FFFD, and
// `malformed` (when given) tells whether any was found.
std::vector<char32_t> Decode(std::string_view text, bool* malformed = nullptr);
std::string Encode(const std::vector<char32_t>& codePoints);
void Append(std::string& out, char32_t codePoint);

}  // namespace engine::utf8
