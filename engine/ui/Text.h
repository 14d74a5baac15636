#pragma once

#include <string>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/text/TextEngine.h"

namespace engine {

// A label. Sizes are in canvas units; the glyphs are laid out at the node's pixel scale and cached
// until the text, the style or the box changes. The text is drawn in the order held: strings that
// need it arrive already shaped and ordered, and the right-to-left mode only lays them out from
// the right edge.
class Text : public Component {
public:
    explicit Text(std::string text = {}, float fontSize = 48);

    // The engine that lays out every label of the run (set once by the application).
    static void SetEngine(TextEngine* engine);
    static TextEngine* Engine();

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    Color GetColor() const { return color; }
    void SetColor(Color value);

    // Style: sizes in canvas units.
    const TextStyle& Style() const { return style; }
    void SetFontSize(float size);
    void SetAutoSize(float minSize, float maxSize);
    void SetAutoSizeOff();
    void SetAlignment(TextAlign horizontal, VerticalAlign vertical = VerticalAlign::Middle);
    void SetWrap(bool wrap);
    void SetBold(bool bold);
    void SetRightToLeft(bool rightToLeft);
    bool RightToLeft() const { return style.rightToLeft; }
    void SetCharacterSpacing(float spacing);
    void SetLineSpacing(float spacing);

    // The size the text wants at the current font size, wrapped at `maxWidth` canvas units.
    Vec2 PreferredSize(float maxWidth) const;
    // The font size the last layout used (auto-size picks it), in canvas units.
    float UsedFontSize() const;

    void SetRaycastTarget(bool target) { raycastTarget = target; }
    bool IsRaycastTarget() const override { return raycastTarget; }
    void Draw(DrawContext& context) const override;
    const std::string* DebugText() const override { return &text; }

private:
    const TextLayout& LayoutFor(Vec2 boxPixels, float pixelScale) const;
    void Changed();

    std::string text;
    TextStyle style;  // canvas units
    Color color = Color::White();
    bool raycastTarget = false;

    mutable TextLayout cached;
    mutable Vec2 cachedBox{-1, -1};
    mutable float cachedScale = -1;
    mutable bool cacheValid = false;
    mutable Vec2 measuredSize;
    mutable float measuredWidth = -1;
    mutable bool measuredValid = false;
};

}  // namespace engine
