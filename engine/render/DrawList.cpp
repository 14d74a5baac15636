#include "engine/render/DrawList.h"

namespace engine {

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
