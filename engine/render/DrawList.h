#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

// An axis-aligned rectangle, y pointing down.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Empty() const { return width <= 0 || height <= 0; }
    Rect Intersect(const Rect& other) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static Color White() { return {}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBB or 0xRRGGBBAA when `withAlpha`.
    static Color Hex(std::uint32_t value, bool withAlpha = false);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend bool operator==(Color, Color) = default;
};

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
