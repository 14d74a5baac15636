/*
 * Reserves a padded rectangle on a page for a glyph bitmap and uploads its pixels there. Add
 * offers the block to the pages in order, oldest first, and creates a page only when none accepts
 * it. Space is never given back: textures live until the destructor, which needs the renderer to
 * be still alive.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Transparent pixels around each glyph keep filtering from pulling in a neighbour.
constexpr int kPadding = 1;

}  // namespace

GlyphAtlas::GlyphAtlas(Renderer& target) : renderer(target) {}

GlyphAtlas::~GlyphAtlas() {
    for (const auto& page : pages) renderer.DestroyTexture(page.texture);
}

// Blocks go left to right on one open shelf. After a 20x30 block at (0,0), a 10x40 one is too
// tall, so a shelf opens at (0,30) and the room right of the first is given up.
std::optional<std::pair<int, int>> GlyphAtlas::Reserve(Page& page, int w, int h) {
    if (page.cursor + w > page.width || h > page.shelfHeight) {
        // The current shelf is full or too low: start the next one below it.
        const int top = page.shelfTop + page.shelfHeight;
        // Refusing before any field changes leaves the shelf open for a later, smaller block.
        if (top + h > page.height || w > page.width) return std::nullopt;
        if (page.cursor + w <= page.width && page.shelfHeight == 0) {
            page.shelfHeight = h;
        } else {
            page.shelfTop = top;
            page.shelfHeight = h;
            page.cursor = 0;
        }
    }
    const std::pair<int, int> at{page.cursor, page.shelfTop};
    page.cursor += w;
    return at;
}

std::optional<AtlasGlyph> GlyphAtlas::Add(const GlyphBitmap& bitmap) {
    AtlasGlyph glyph;
    glyph.left = static_cast<float>(bitmap.left);
    glyph.top = static_cast<float>(bitmap.top);
    glyph.colored = bitmap.colored;
    // A blank succeeds with texture 0, so callers can tell it from a failure.
    if (bitmap.width <= 0 || bitmap.height <= 0) return glyph;

    const int w = bitmap.width + 2 * kPadding;
    const int h = bitmap.height + 2 * kPadding;
    std::optional<std::pair<int, int>> at;
    Page* page = nullptr;
    for (auto& candidate : pages) {
        if ((at = Reserve(candidate, w, h))) {
            page = &candidate;
            break;
        }
    }
    if (!at) {
        // A glyph larger than a page gets a page of its own size.
        Page fresh;
        fresh.width = std::max(kPageSize, w);
        fresh.height = std::max(kPageSize, h);
        fresh.texture = renderer.CreateTexture(fresh.width, fresh.height, nullptr);
        if (fresh.texture == 0) {
            Log::Warning("GlyphAtlas: no texture for a new page; glyph not drawn");
            return std::nullopt;
        }
        pages.push_back(fresh);
        page = &pages.back();
        // This always finds room, because the new page is at least w by h.
        at = Reserve(*page, w, h);
    }
    const int x = at->first + kPadding;
    const int y = at->second + kPadding;
    if (!renderer.UpdateTexture(page->texture, x, y, bitmap.width, bitmap.height, bitmap.rgba.data(),
                                bitmap.width * 4))
        return std::nullopt;
    glyph.texture = page->texture;
    glyph.source = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(bitmap.width),
                    static_cast<float>(bitmap.height)};
    return glyph;
}

}  // namespace engine
