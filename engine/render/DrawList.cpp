/*
 * Records drawing as a flat list of commands and compares two such lists to find what a redraw
 * must cover. Fills and textures that could not show are dropped on entry, while clip pushes and
 * pops are always recorded. ChangedArea walks both lists by index, lets Same tell what changed,
 * and grows one bounding rectangle from Covered and Union.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DrawList::FillRect(const Rect& destination, Color color, float rotation) {
    // A fill that fades to zero alpha leaves the list, so the next comparison sees another length
    // and returns nullopt.
    if (color.a <= 0 || destination.Empty()) return;
    commands.push_back({DrawCommand::Type::FillRect, 0, {}, destination, color, rotation});
}

void DrawList::DrawTexture(TextureHandle texture, const Rect& source, const Rect& destination, Color tint,
                           float rotation) {
    if (texture == 0 || tint.a <= 0 || destination.Empty()) return;
    commands.push_back({DrawCommand::Type::Texture, texture, source, destination, tint, rotation});
}

void DrawList::PushClip(const Rect& clip) {
    // An empty clip is recorded too: without it, its PopClip would end the enclosing clip.
    commands.push_back({DrawCommand::Type::PushClip, 0, {}, clip, {}, 0});
}

void DrawList::PopClip() { commands.push_back({DrawCommand::Type::PopClip, 0, {}, {}, {}, 0}); }

Rect DrawCommand::Covered() const {
    if (rotation == 0) return destination;
    // Half the diagonal is as far as a corner gets from the centre at any angle: 30 by 40 gives
    // radius 25, a 50 by 50 square.
    const float radius = std::hypot(destination.width, destination.height) * 0.5f;
    const Vec2 centre = destination.Center();
    return {centre.x - radius, centre.y - radius, radius * 2, radius * 2};
}

namespace {

bool Same(const DrawCommand& a, const DrawCommand& b) {
    // Textures are compared by handle, so new pixels under the same handle go unseen here;
    // ChangedArea asks changedTexture about those.
    return a.type == b.type && a.texture == b.texture && a.source == b.source && a.destination == b.destination &&
           a.color == b.color && a.rotation == b.rotation;
}

Rect Union(const Rect& a, const Rect& b) {
    // An empty side adds nothing, so the empty start area does not stretch the result towards its
    // own position.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

}  // namespace

bool DrawList::operator==(const DrawList& other) const {
    return commands.size() == other.commands.size() &&
           std::equal(commands.begin(), commands.end(), other.commands.begin(), Same);
}

std::optional<Rect> DrawList::ChangedArea(const DrawList& previous,
                                          const std::function<bool(TextureHandle)>& changedTexture) const {
    if (commands.size() != previous.commands.size()) return std::nullopt;
    Rect area;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& now = commands[i];
        const DrawCommand& before = previous.commands[i];
        const bool clip = now.type == DrawCommand::Type::PushClip || now.type == DrawCommand::Type::PopClip;
        if (Same(now, before)) {
            if (!clip && now.texture != 0 && changedTexture && changedTexture(now.texture))
                area = Union(area, now.Covered());
            continue;
        }
        // A changed clip can alter later commands whose own fields are equal, so their rectangles
        // give no bound.
        if (clip || before.type == DrawCommand::Type::PushClip || before.type == DrawCommand::Type::PopClip)
            return std::nullopt;
        // The old place must be painted over and the new one drawn. Clips are not applied, so the
        // area may exceed what shows.
        area = Union(Union(area, before.Covered()), now.Covered());
    }
    return area;
}

}  // namespace engine
