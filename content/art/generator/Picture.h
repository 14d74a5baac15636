#pragma once

#include <string>

#include "content/art/generator/PaintContext.h"

namespace content::art {

// Whole SVG documents for the three forms a picture takes: the question's
// still, its solved ("full_") form with the name, and the sprite sheet of an
// animated highlight.
class Picture {
public:
    static constexpr int kSize = 512;        // pixels of a still
    static constexpr int kCell = 384;        // pixels of a sheet cell
    static constexpr int kColumns = 10;      // frames per sheet row

    static std::string Still(const PaintContext& context);
    static std::string Full(const PaintContext& context, const std::string& name);
    // rows × 10 cells, of which the first `frames` hold the animation.
    static std::string Sheet(const PaintContext& context, int rows, int frames);

    static Layer Draw(const PaintContext& context);
    static bool IsBadgeKind(const std::string& kind);
};

}  // namespace content::art
