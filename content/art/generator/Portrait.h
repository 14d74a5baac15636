#pragma once

#include "content/art/generator/PaintContext.h"

namespace content::art {

// A head-and-shoulders portrait: players and legends in their shirt, coaches
// in a suit, and the same figure aged into an old photograph for retro pictures.
// The face sits in the middle so the game's shield frame crops it well.
class Portrait {
public:
    static Layer Draw(const PaintContext& context);

private:
    static Layer Background(const PaintContext& context);
    static Layer Body(const PaintContext& context);
    static Layer Head(const PaintContext& context);
    static Layer Badges(const PaintContext& context);
};

}  // namespace content::art
