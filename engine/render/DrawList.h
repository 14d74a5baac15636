#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

    // The pixels it may touch: its destination, or a turned quad's turning circle.
    Rect Covered() const;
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

    // What a redraw must cover to turn a picture of `previous` into one of this list: the old and
    // the new area of every command that changed (a turned quad by its turning circle), and of
    // every command drawing a texture `changedTexture` names. Empty when nothing changed; nullopt
    // when the lists differ in shape (another length, a moved clip) and everything must be drawn.
    std::optional<Rect> ChangedArea(const DrawList& previous,
                                    const std::function<bool(TextureHandle)>& changedTexture) const;

private:
    std::vector<DrawCommand> commands;
};

}  // namespace engine
