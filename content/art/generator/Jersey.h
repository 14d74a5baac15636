#pragma once

#include "content/art/generator/PaintContext.h"

namespace content::art {

// A match shirt on a hanger against the dressing-room wall.
class Jersey {
public:
    static Layer Draw(const PaintContext& context);
};

}  // namespace content::art
