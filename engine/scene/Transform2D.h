#pragma once

#include "engine/core/Geometry.h"

namespace engine {

// A 2D affine transform: p' = (a·x + c·y + tx, b·x + d·y + ty). Composes a node's
// position, scale and rotation with its parent's, from canvas units to pixels.
struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform2D Translation(Vec2 offset) { return {1, 0, 0, 1, offset.x, offset.y}; }
    static Transform2D Scale(Vec2 scale) { return {scale.x, 0, 0, scale.y, 0, 0}; }
    static Transform2D Rotation(float degreesClockwise);

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ other: applies `other` first.
    Transform2D operator*(const Transform2D& other) const;
    // Nothing when the transform cannot be inverted (a zero scale).
    bool Invert(Transform2D& inverse) const;

    float RotationDegrees() const;
    Vec2 ScaleFactors() const;
    bool Rotated() const { return b != 0 || c != 0; }
};

}  // namespace engine
