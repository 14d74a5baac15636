#pragma once

#include <optional>
#include <vector>

namespace game {

// Shrinks the board's tiles when a line is wider than its container: the wider line then exactly
// fills it, and both lines take the same scale so every letter tile stays the same size.
class TilesFitting {
public:
    struct Line {
        float containerWidth = 0;
        float paddingLeft = 0;
        float paddingRight = 0;
        float spacing = 0;
        std::vector<float> childWidths;  // letter and symbol tiles in order
        int symbolTiles = 0;             // how many of them are half-width symbol tiles

        float RequiredWidth() const;
    };

    // The factor each tile's width (and height) is multiplied by, or nothing when both lines fit.
    // `letterTileWidth` is a letter tile's width before fitting; a symbol tile is half of it.
    static std::optional<float> Scale(const Line& first, const Line& second, float letterTileWidth);
};

}  // namespace game
