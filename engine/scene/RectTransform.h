#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// Where a node sits inside its parent, in canvas units (y down, origin top-left).
// Anchors are fractions of the parent's rectangle; when both anchors of an axis
// are equal the node has a fixed size on that axis, otherwise it stretches with
// the parent and `sizeDelta` is what it adds to the anchored span. The pivot is a
// fraction of the node's own rectangle: `anchoredPosition` places it relative to
// the anchor point, and scale and rotation turn about it.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 scale{1, 1};
    float rotation = 0;  // degrees, clockwise

    // The node's rectangle in its parent's local space, from the parent's size.
    Rect Resolve(Vec2 parentSize) const;

    static RectTransform Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    static RectTransform Fixed(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
};

}  // namespace engine
