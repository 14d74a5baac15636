#pragma once

#include <cstdint>
#include <string>

namespace game {

// How an answer is laid out over the lines of tiles.
struct SplitString {
    // Index, in UTF-16 code units of `formatedStr`, of the line break; -1 when not split.
    std::int32_t splitIndex = -1;
    // The raw answer with the space at the split replaced by "|".
    std::string formatedStr;
    // The cleaned answer, one character per tile.
    std::string cleanStr;

    bool operator==(const SplitString&) const = default;
};

}  // namespace game
