/*
 * Turns dotted version text into a list of integers and back, refusing whatever breaks the form.
 */
#include "game/startup/Version.h"

#include <charconv>

namespace game {

std::optional<Version> Version::Parse(std::string_view text) {
    Version version;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = text.find('.', start);
        // Without a further dot the part runs to the end of the text. "1.2." leaves an empty last
        // part and is refused.
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // from_chars alone would take a sign; a part is digits only.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // 2147483647 is the largest part accepted; 2147483648 overflows the 32-bit value and is
        // reported as an error.
        if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        version.parts.push_back(value);
        // Checked inside the loop, so a long text stops at its fifth part.
        if (version.parts.size() > 4) return std::nullopt;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (version.parts.size() < 2) return std::nullopt;
    return version;
}

std::string Version::ToString() const {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) text += '.';
        text += std::to_string(parts[i]);
    }
    return text;
}

}  // namespace game
