#pragma once

#include "content/art/generator/PaintContext.h"

namespace content::art {

// The cover of a level on the level map when its art asks for a plain level
// emblem: a ball in a golden wreath on the level's colours.
class Cover {
public:
    static Layer Draw(const PaintContext& context);
};

}  // namespace content::art
