#pragma once

#include <string>

#include "content/art/generator/PaintContext.h"

namespace content::art {

// Club crests, national team and association badges and league logos: the
// shape in a metal rim, the field in the team's pattern, a motif in the middle
// and an empty ribbon (the solved picture writes the name on it).
class Badge {
public:
    static Layer Draw(const PaintContext& context);
    // The outline of a badge shape in the 512 box.
    static std::string ShapePath(const std::string& shape);
    // The motif template scaled into a circle of the given radius.
    static std::string Motif(const PaintContext& context, double cx, double cy, double radius,
                             Rgb ink, Rgb accent);
    // Whether the badge is placed by its framing (clubs vary their layout instead).
    static bool IsFramed(const ArtSpec& art);
    // Bright page behind a badge or a trophy.
    static Layer Backdrop(const PaintContext& context, Rgb tint);
};

}  // namespace content::art
