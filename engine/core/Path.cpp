#include "engine/core/Path.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace engine {
namespace {

// Enough that the arc-length error of a curve segment stays far below a pixel on screen.
constexpr int kCurveSamples = 32;

float Distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

Path::Path(std::vector<Vec2> pathPoints, PathKind pathKind)
    : points(std::move(pathPoints)),
      kind(pathKind),
      samplesPerSegment(pathKind == PathKind::Linear ? 1 : kCurveSamples) {
    if (points.size() < 2) return;
    const std::size_t segments = points.size() - 1;
    lengths.reserve(segments * static_cast<std::size_t>(samplesPerSegment) + 1);
    lengths.push_back(0);
    Vec2 previous = points.front();
    for (std::size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= samplesPerSegment; ++k) {
            const Vec2 p = SegmentAt(s, static_cast<float>(k) / static_cast<float>(samplesPerSegment));
            lengths.push_back(lengths.back() + Distance(previous, p));
            previous = p;
        }
    }
}

Vec2 Path::SegmentAt(std::size_t i, float u) const {
    const Vec2 p1 = points[i];
    const Vec2 p2 = points[i + 1];
    if (kind == PathKind::Linear) return p1 + (p2 - p1) * u;
    // Uniform Catmull-Rom; the ends repeat their point so the curve starts and stops on them.
    const Vec2 p0 = i > 0 ? points[i - 1] : p1;
    const Vec2 p3 = i + 2 < points.size() ? points[i + 2] : p2;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

Vec2 Path::At(float t) const {
    if (points.empty()) return {};
    if (points.size() == 1 || !(t > 0)) return points.front();
    if (t >= 1) return points.back();
    const float total = Length();
    if (!(total > 0)) return points.front();
    const float target = t * total;
    // The first sample at or past the target; the one before it is short of it.
    const auto after = std::lower_bound(lengths.begin() + 1, lengths.end(), target);
    if (after == lengths.end()) return points.back();
    const auto k = static_cast<std::size_t>(std::distance(lengths.begin(), after)) - 1;
    const float span = lengths[k + 1] - lengths[k];
    const float within = span > 0 ? (target - lengths[k]) / span : 0;
    const auto perSegment = static_cast<std::size_t>(samplesPerSegment);
    const std::size_t segment = k / perSegment;
    const float u = (static_cast<float>(k % perSegment) + within) / static_cast<float>(samplesPerSegment);
    return SegmentAt(segment, u);
}

}  // namespace engine
