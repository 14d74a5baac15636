#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

Rect Rect::Intersect(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float top = std::max(y, other.y);
    const float right = std::min(Right(), other.Right());
    const float bottom = std::min(Bottom(), other.Bottom());
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

Color Color::Hex(std::uint32_t value, bool withAlpha) {
    const auto channel = [](std::uint32_t v, int shift) { return static_cast<float>((v >> shift) & 0xFF) / 255.0f; };
    if (withAlpha) return {channel(value, 24), channel(value, 16), channel(value, 8), channel(value, 0)};
    return {channel(value, 16), channel(value, 8), channel(value, 0), 1.0f};
}

void DrawList::FillRect(const Rect& destination, Color color, float rotation) {
    if (color.a <= 0 || destination.Empty()) return;
    commands.push_back({DrawCommand::Type::FillRect, 0, {}, destination, color, rotation});
}

void DrawList::DrawTexture(TextureHandle texture, const Rect& source, const Rect& destination, Color tint,
                           float rotation) {
    if (texture == 0 || tint.a <= 0 || destination.Empty()) return;
    commands.push_back({DrawCommand::Type::Texture, texture, source, destination, tint, rotation});
}

void DrawList::PushClip(const Rect& clip) {
    commands.push_back({DrawCommand::Type::PushClip, 0, {}, clip, {}, 0});
}

void DrawList::PopClip() { commands.push_back({DrawCommand::Type::PopClip, 0, {}, {}, {}, 0}); }

bool DrawList::operator==(const DrawList& other) const {
    if (commands.size() != other.commands.size()) return false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const auto& a = commands[i];
        const auto& b = other.commands[i];
        if (a.type != b.type || a.texture != b.texture || !(a.source == b.source) ||
            !(a.destination == b.destination) || !(a.color == b.color) || a.rotation != b.rotation)
            return false;
    }
    return true;
}

}  // namespace engine
