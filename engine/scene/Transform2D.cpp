/*
 * Builds, composes, inverts and takes apart the 2D affine transforms that layout chains from
 * parent to child.
 */
#include "engine/scene/Transform2D.h"

#include <cmath>
#include <numbers>

namespace engine {

Transform2D Transform2D::Rotation(float degreesClockwise) {
    const float radians = degreesClockwise * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // y points down, so a positive angle turns clockwise on screen.
    return {cosine, sine, -sine, cosine, 0, 0};
}

Transform2D Transform2D::operator*(const Transform2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

// On failure `inverse` is left untouched, so callers must look at the result before using it.
bool Transform2D::Invert(Transform2D& inverse) const {
    const float determinant = a * d - b * c;
    if (std::fabs(determinant) < 1e-12f) return false;
    const float inv = 1.0f / determinant;
    inverse = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    return true;
}

// The angle is that of the transformed x axis (a, b), so a mirrored x axis, Scale({-1, 1}), reads
// as 180 degrees.
float Transform2D::RotationDegrees() const {
    return std::atan2(b, a) * 180.0f / std::numbers::pi_v<float>;
}

// The x factor is a length and never negative; a mirroring shows up in y through the determinant.
// Scale({-1, 1}) gives (1, -1), which matches the 180 degrees above.
Vec2 Transform2D::ScaleFactors() const {
    const float sx = std::sqrt(a * a + b * b);
    const float determinant = a * d - b * c;
    return {sx, sx > 0 ? determinant / sx : 0};
}

}  // namespace engine
