#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace engine {

// A rasterised glyph: straight RGBA rows, and where its top-left corner sits from the pen
// on the baseline (x right, y up), in pixels.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    bool colored = false;
    std::vector<std::uint8_t> rgba;
};

// Metrics of a chain's first font, in em.
struct LineMetrics {
    float ascender = 0.8f;
    float descender = 0.2f;  // positive, below the baseline
    float lineGap = 0;
};

// The fonts text is drawn with: a fallback chain per weight, found through fontconfig,
// each font opened for shaping (HarfBuzz) and rasterising (FreeType).
class FontSet {
public:
    struct Font {
        std::string family;
        std::filesystem::path file;
        hb_font_t* shaper = nullptr;  // scaled to font units: positions come out in units per em
        FT_FaceRec_* face = nullptr;
        float unitsPerEm = 1000;
        bool bitmap = false;  // colour bitmaps in fixed sizes (emoji)
    };

    // `families` in fallback order; a family that fontconfig does not have is logged and left out.
    explicit FontSet(const std::vector<std::string>& families);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    static const std::vector<std::string>& DefaultFamilies();

    bool Empty(bool bold) const { return Chain(bold).empty(); }
    const Font& Get(int font) const { return fonts[static_cast<std::size_t>(font)]; }
    LineMetrics Metrics(bool bold) const;

    // The font to draw `c` with, given the character after it and the font of the run so far
    // (-1 at a run's start). -1 when there are no fonts.
    int Pick(char32_t c, char32_t next, int current, bool bold) const;
    bool Covers(int font, char32_t c) const;

    // `quarterPixels` is the font size in quarter pixels. nullopt when FreeType fails.
    std::optional<GlyphBitmap> Rasterise(int font, std::uint32_t glyph, int quarterPixels) const;

private:
    const std::vector<int>& Chain(bool bold) const { return bold ? boldChain : regularChain; }
    int Open(const std::string& family, bool bold);
    std::optional<GlyphBitmap> RasteriseOutline(const Font& font, std::uint32_t glyph, int quarterPixels) const;
    std::optional<GlyphBitmap> RasteriseBitmap(const Font& font, std::uint32_t glyph, int quarterPixels) const;

    FT_LibraryRec_* library = nullptr;
    std::vector<Font> fonts;
    std::vector<int> regularChain;
    std::vector<int> boldChain;
};

}  // namespace engine
