#pragma once

#include <cstdint>

#include "engine/core/Geometry.h"

namespace engine {

// One pointer (mouse or finger) event, in output pixels.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where it went down
    Vec2 delta;          // movement since the previous event of this press
};

// Keys the widgets react to; everything else arrives as text input.
enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape, Tab };

}  // namespace engine
