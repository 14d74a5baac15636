#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// An app or content version: two to four dotted non-negative integers (major, minor,
// build, revision). A part that one version lacks counts as less than any part the
// other has, so 1.2 < 1.2.0 < 1.2.0.0.
class Version {
public:
    // Nothing for any other text (empty parts, signs, spaces, more than 32 bits).
    static std::optional<Version> Parse(std::string_view text);

    // The parts as decimal numbers joined by dots ("01.2" reads back as "1.2").
    std::string ToString() const;
    std::size_t PartCount() const { return parts.size(); }

    // Lexicographic over the parts: a shorter prefix is the smaller, as the rule wants.
    friend std::strong_ordering operator<=>(const Version& a, const Version& b) { return a.parts <=> b.parts; }
    friend bool operator==(const Version& a, const Version& b) { return a.parts == b.parts; }

private:
    std::vector<std::int32_t> parts;
};

}  // namespace game
