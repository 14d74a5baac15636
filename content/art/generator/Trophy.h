#pragma once

#include "content/art/generator/PaintContext.h"

namespace content::art {

// A cup on a stage under a spotlight, with confetti in the competition's colours.
class Trophy {
public:
    static Layer Draw(const PaintContext& context);
};

}  // namespace content::art
