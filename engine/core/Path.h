#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

enum class PathKind {
    Linear,      // straight segments between the points
    CatmullRom,  // a smooth curve through every point
};

// A path through points, walked by arc length: At(0.5) is halfway along the path's length, so a
// tween along it moves at an even speed. Repeated points are allowed.
class Path {
public:
    Path() = default;
    explicit Path(std::vector<Vec2> pathPoints, PathKind pathKind = PathKind::Linear);

    // `t` is clamped to 0..1. A path of one point stays there; an empty path is at the origin.
    Vec2 At(float t) const;
    float Length() const { return lengths.empty() ? 0 : lengths.back(); }
    const std::vector<Vec2>& Points() const { return points; }
    PathKind Kind() const { return kind; }

private:
    // The point at parameter u (0..1) of segment i, from points[i] to points[i + 1].
    Vec2 SegmentAt(std::size_t i, float u) const;

    std::vector<Vec2> points;
    PathKind kind = PathKind::Linear;
    int samplesPerSegment = 1;
    // Length along the path at each sample: index k is sample k % samplesPerSegment of segment
    // k / samplesPerSegment; lengths[0] is 0.
    std::vector<float> lengths;
};

}  // namespace engine
