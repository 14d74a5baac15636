#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

// A texture owned by the renderer; 0 means none.
using TextureHandle = std::uint32_t;

// A region of a texture, with optional 9-slice borders in texture pixels.
struct Sprite {
    TextureHandle texture = 0;
    Rect region;  // in texture pixels
    float borderLeft = 0;
    float borderTop = 0;
    float borderRight = 0;
    float borderBottom = 0;

    bool Valid() const { return texture != 0 && !region.Empty(); }
    bool Sliced() const { return borderLeft > 0 || borderTop > 0 || borderRight > 0 || borderBottom > 0; }
};

struct DrawCommand {
    enum class Type : std::uint8_t { FillRect, Texture, PushClip, PopClip };
    Type type = Type::FillRect;
    TextureHandle texture = 0;
    Rect source;       // texture pixels (Texture)
    Rect destination;  // output pixels (FillRect, Texture, PushClip)
    Color color;       // fill colour or tint, alpha included
    // Degrees clockwise about the destination's centre; a rotated group is drawn
    // as each quad rotated about its own centre at its rotated position.
    float rotation = 0;
};

// One frame's drawing, in output pixels, back to front. The UI fills it; the
// renderer draws it into a window or a headless surface.
class DrawList {
public:
    void FillRect(const Rect& destination, Color color, float rotation = 0);
    void DrawTexture(TextureHandle texture, const Rect& source, const Rect& destination, Color tint,
                     float rotation = 0);
    // Clips are nested; each clip is the intersection with the enclosing one.
    void PushClip(const Rect& clip);
    void PopClip();

    void Clear() { commands.clear(); }
    const std::vector<DrawCommand>& Commands() const { return commands; }
    bool operator==(const DrawList& other) const;

private:
    std::vector<DrawCommand> commands;
};

}  // namespace engine
