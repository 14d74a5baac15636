#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

class FontSet;

enum class TextAlign { Left, Center, Right, Justified };
enum class VerticalAlign { Top, Middle, Bottom };
enum class FontWeight { Regular, Bold };

struct TextStyle {
    float fontSize = 36;  // output pixels (the caller scales reference units)
    bool autoSize = false;  // the largest size in [minFontSize, maxFontSize] that fits the box
    float minFontSize = 18;
    float maxFontSize = 72;
    TextAlign align = TextAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool wrap = true;
    FontWeight weight = FontWeight::Regular;
    // Each line is laid out from its right end towards the left, characters in the order held.
    bool rightToLeft = false;
    float characterSpacing = 0;  // extra advance between characters, 1/100 em (may be negative)
    float lineSpacing = 0;       // extra gap between lines, 1/100 em
};

// One drawn glyph; a layout holds them in the order their characters are held.
struct PlacedGlyph {
    TextureHandle atlas = 0;
    Rect source;       // atlas pixels
    Rect destination;  // output pixels, from the box's top-left corner
    bool colored = false;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    float fontSize = 0;  // the size used (auto-size picks it)
    Vec2 size;           // of the laid-out text
    int lines = 0;
    bool overflows = false;  // the text does not fit the box
};

// Lays out and draws text: fonts found with fontconfig, shaped with HarfBuzz run by run in
// the order the characters are held (no bidi reordering: callers give display order),
// glyphs rasterised once into atlas textures.
class TextEngine {
public:
    explicit TextEngine(Renderer& renderer);
    // A fallback chain of font families, first choice first.
    TextEngine(Renderer& renderer, const std::vector<std::string>& families);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    TextLayout Layout(std::string_view utf8, const TextStyle& style, Vec2 box);
    // Colour emoji keep their colours; only `color`'s alpha applies to them.
    void Append(DrawList& list, const TextLayout& layout, Vec2 origin, Color color) const;

    std::size_t AtlasPages() const;

private:
    struct Shaped;
    struct Lines;
    Shaped Shape(std::string_view utf8, bool bold);
    Lines Break(const Shaped& shaped, int quarterPixels, const TextStyle& style, Vec2 box) const;
    const AtlasGlyph* Glyph(int font, std::uint32_t glyph, int quarterPixels);

    std::unique_ptr<FontSet> fonts;
    GlyphAtlas atlas;
    // By font, size and glyph; nullopt for a glyph that cannot be drawn, so it is tried once.
    std::unordered_map<std::uint64_t, std::optional<AtlasGlyph>> glyphs;
    std::unordered_set<char32_t> reportedMissing;  // characters no font has, logged once each
    bool reportedNoFonts = false;
};

}  // namespace engine
