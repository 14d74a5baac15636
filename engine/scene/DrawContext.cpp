/*
 * Turns rectangles in a node's own space into output pixels for the draw list: Fill and Texture
 * both go through Place, then multiply the colour's alpha by the inherited one.
 */
#include "engine/scene/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

DrawContext::Placed DrawContext::Place(const Rect& local) const {
    const Transform2D& t = node.WorldTransform();
    if (!t.Rotated()) {
        // Without rotation two opposite corners are enough. A negative scale swaps them, so min
        // and fabs keep the size positive: corners at x 50 and 20 give x 20 and width 30.
        const Vec2 a = t.Apply({local.x, local.y});
        const Vec2 b = t.Apply({local.Right(), local.Bottom()});
        return {{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)}, 0};
    }
    // A rotated quad is drawn about its own centre, which sits where the rotation puts it.
    const Vec2 center = t.Apply(local.Center());
    const Vec2 scale = t.ScaleFactors();
    const Vec2 size{local.width * std::fabs(scale.x), local.height * std::fabs(scale.y)};
    return {{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y}, t.RotationDegrees()};
}

// Reads the x scale alone; a mirrored node still gets a positive value.
float DrawContext::PixelScale() const { return std::fabs(node.WorldTransform().ScaleFactors().x); }

void DrawContext::Fill(const Rect& local, Color color) const {
    const Placed placed = Place(local);
    list.FillRect(placed.destination, color.WithAlpha(color.a * alpha), placed.rotation);
}

void DrawContext::Texture(TextureHandle texture, const Rect& source, const Rect& local, Color tint) const {
    const Placed placed = Place(local);
    list.DrawTexture(texture, source, placed.destination, tint.WithAlpha(tint.a * alpha), placed.rotation);
}

}  // namespace engine
