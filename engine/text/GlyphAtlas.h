#pragma once

#include <optional>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/text/FontSet.h"

namespace engine {

// Where a glyph was put: its texture and region, and its offset from the pen (x right, y up).
struct AtlasGlyph {
    TextureHandle texture = 0;  // 0 for a glyph with no pixels (a blank)
    Rect source;
    float left = 0;
    float top = 0;
    bool colored = false;
};

// Packs glyph bitmaps into shelves on large textures, adding pages as they fill.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    explicit GlyphAtlas(Renderer& renderer);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // nullopt when no texture could be had for it.
    std::optional<AtlasGlyph> Add(const GlyphBitmap& bitmap);
    std::size_t PageCount() const { return pages.size(); }

private:
    struct Page {
        TextureHandle texture = 0;
        int width = 0;
        int height = 0;
        int shelfTop = 0;
        int shelfHeight = 0;
        int cursor = 0;
    };
    // A place for a w×h block (padding included) on `page`, opening a new shelf if needed.
    static std::optional<std::pair<int, int>> Reserve(Page& page, int w, int h);

    Renderer& renderer;
    std::vector<Page> pages;
};

}  // namespace engine
