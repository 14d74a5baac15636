/*
 * Intersects rectangles and unpacks hex colours into float channels.
 */
#include "engine/core/Geometry.h"

#include <algorithm>

namespace engine {

Rect Rect::Intersect(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float top = std::max(y, other.y);
    const float right = std::min(Right(), other.Right());
    const float bottom = std::min(Bottom(), other.Bottom());
    // Rectangles that do not overlap would give negative sizes; clamping to zero makes the result
    // Empty().
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

Color Color::Hex(std::uint32_t value, bool withAlpha) {
    // For 0xFF8000, shift 16 gives 255 / 255 = 1 and shift 8 gives 128 / 255, about 0.5.
    const auto channel = [](std::uint32_t v, int shift) { return static_cast<float>((v >> shift) & 0xFF) / 255.0f; };
    if (withAlpha) return {channel(value, 24), channel(value, 16), channel(value, 8), channel(value, 0)};
    return {channel(value, 16), channel(value, 8), channel(value, 0), 1.0f};
}

}  // namespace engine
