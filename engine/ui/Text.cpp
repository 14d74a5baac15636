/*
 * Lays out a label through one shared engine and draws the resulting glyphs. Two caches spare
 * repeated work: LayoutFor keeps the layout in pixels for the last box and scale, used by Draw,
 * and PreferredSize keeps a measurement in canvas units for the last width. Setters that affect
 * layout end in Changed, which drops both.
 */
#include "engine/ui/Text.h"

#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

TextEngine* sharedEngine = nullptr;

TextStyle Scaled(TextStyle style, float scale) {
    style.fontSize *= scale;
    style.minFontSize *= scale;
    style.maxFontSize *= scale;
    return style;
}

}  // namespace

Text::Text(std::string value, float fontSize) : text(std::move(value)) { style.fontSize = fontSize; }

void Text::SetEngine(TextEngine* engine) { sharedEngine = engine; }
TextEngine* Text::Engine() { return sharedEngine; }

// Layout groups and fitters measure the text, so a new text or style is a layout change.
void Text::Changed() {
    cacheValid = false;
    measuredValid = false;
    MarkLayoutDirty();
}

void Text::SetText(std::string value) {
    if (value == text) return;
    text = std::move(value);
    Changed();
}

void Text::SetColor(Color value) {
    if (value == color) return;
    color = value;
    // Color is applied while drawing, so both caches stay valid.
    MarkVisualDirty();
}

// A style setter that skipped Changed would leave LayoutFor and PreferredSize answering for the
// old style.
void Text::SetFontSize(float size) {
    style.fontSize = size;
    Changed();
}

void Text::SetAutoSize(float minSize, float maxSize) {
    style.autoSize = true;
    style.minFontSize = minSize;
    style.maxFontSize = maxSize;
    Changed();
}

void Text::SetAutoSizeOff() {
    style.autoSize = false;
    Changed();
}

void Text::SetAlignment(TextAlign horizontal, VerticalAlign vertical) {
    style.align = horizontal;
    style.verticalAlign = vertical;
    Changed();
}

void Text::SetWrap(bool wrap) {
    style.wrap = wrap;
    Changed();
}

void Text::SetBold(bool bold) {
    style.weight = bold ? FontWeight::Bold : FontWeight::Regular;
    Changed();
}

void Text::SetRightToLeft(bool rightToLeft) {
    style.rightToLeft = rightToLeft;
    Changed();
}

void Text::SetCharacterSpacing(float spacing) {
    style.characterSpacing = spacing;
    Changed();
}

void Text::SetLineSpacing(float spacing) {
    style.lineSpacing = spacing;
    Changed();
}

const TextLayout& Text::LayoutFor(Vec2 boxPixels, float pixelScale) const {
    if (cacheValid && boxPixels == cachedBox && pixelScale == cachedScale) return cached;
    cached = sharedEngine != nullptr ? sharedEngine->Layout(text, Scaled(style, pixelScale), boxPixels) : TextLayout{};
    cachedBox = boxPixels;
    cachedScale = pixelScale;
    cacheValid = true;
    return cached;
}

Vec2 Text::PreferredSize(float maxWidth) const {
    // Leaves before the cache is touched, so a label asked without an engine is measured afresh
    // once there is one.
    if (sharedEngine == nullptr || text.empty()) return {0, 0};
    // Layout asks on every pass (a scrolling list lays out each frame): measure once per change.
    if (measuredValid && measuredWidth == maxWidth) return measuredSize;
    // Auto-size is off and the height practically unlimited, so the answer depends on the font
    // size and width, not on the box being sized.
    TextStyle unbounded = style;
    unbounded.autoSize = false;
    measuredSize = sharedEngine->Layout(text, unbounded, {maxWidth, 1e6f}).size;
    measuredWidth = maxWidth;
    measuredValid = true;
    return measuredSize;
}

// The layout is in pixels, so 96 at a scale of 2 is reported as 48. Without a valid layout the
// style's own size is returned.
float Text::UsedFontSize() const { return cacheValid && cachedScale > 0 ? cached.fontSize / cachedScale : style.fontSize; }

void Text::Draw(DrawContext& context) const {
    if (text.empty() || sharedEngine == nullptr) return;
    const float scale = context.PixelScale();
    if (scale <= 0) return;
    const Vec2 size = GetNode().Size();
    const TextLayout& layout = LayoutFor({size.x * scale, size.y * scale}, scale);
    // Glyphs come in pixels of the box; place each through the node so rotation and alpha apply.
    const float toUnits = 1.0f / scale;
    for (const PlacedGlyph& glyph : layout.glyphs) {
        // A glyph 30 pixels in at a scale of 2 lands 15 units from the node's left edge.
        const Rect local{glyph.destination.x * toUnits, glyph.destination.y * toUnits, glyph.destination.width * toUnits,
                         glyph.destination.height * toUnits};
        // Colored glyphs keep their own colors and take only the label's alpha.
        context.Texture(glyph.atlas, glyph.source, local, glyph.colored ? Color::White().WithAlpha(color.a) : color);
    }
}

}  // namespace engine
