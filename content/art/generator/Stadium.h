#pragma once

#include "content/art/generator/PaintContext.h"

namespace content::art {

// A stadium seen from above at an angle: the bowl of stands in the club's
// colours, the pitch, the roof, and floodlights against an evening sky.
// The highlight scenes reuse its sky and crowd.
class Stadium {
public:
    static Layer Draw(const PaintContext& context);
    static Layer Sky(const PaintContext& context, double horizon);
};

}  // namespace content::art
