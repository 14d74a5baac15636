/*
 * Measures two lines of tiles and, when either overflows, derives one shared scale from the line
 * that needs more width.
 */
#include "game/gameplay/TilesFitting.h"

#include <numeric>

namespace game {

float TilesFitting::Line::RequiredWidth() const {
    return std::accumulate(childWidths.begin(), childWidths.end(), 0.0f) +
           spacing * static_cast<float>(childWidths.size()) + paddingLeft + paddingRight;
}

std::optional<float> TilesFitting::Scale(const Line& first, const Line& second, float letterTileWidth) {
    const float firstWidth = first.RequiredWidth();
    const float secondWidth = second.RequiredWidth();
    if (firstWidth <= first.containerWidth && secondWidth <= second.containerWidth) return std::nullopt;
    const Line& wider = firstWidth >= secondWidth ? first : second;
    const auto n = static_cast<float>(wider.childWidths.size());
    // Width counted in letter tiles: 5 tiles of which 2 are symbols make 4 units.
    const float units = n - 0.5f * static_cast<float>(wider.symbolTiles);
    // An empty line or a zero tile width would make the division below meaningless.
    if (units <= 0 || letterTileWidth <= 0) return std::nullopt;
    const float room = wider.containerWidth - wider.paddingLeft - wider.paddingRight - wider.spacing * (n - 1);
    return room / units / letterTileWidth;
}

}  // namespace game
