/*
 * Finds fonts by family name, chooses one per character and turns glyphs into RGBA bitmaps. The
 * constructor opens the families through fontconfig and lists them in a regular and a bold chain,
 * whose order is the order of preference. Pick walks a chain for a character and returns an index
 * into the shared font list, the same index Rasterise takes. A font is opened twice, by HarfBuzz
 * for coverage and metrics and by FreeType for pixels. Rasterise has two paths: outlines are
 * rendered at the exact size, while bitmap fonts are scaled from their nearest strike.
 */
#include "engine/text/FontSet.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Compares byte by byte and folds case through tolower; the cast is needed because tolower is
// undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct Match {
    std::string file;
    int index = 0;
};

// fontconfig always answers with its nearest font; only the family asked for will do.
std::optional<Match> FindFamily(const std::string& family, bool bold) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions have to come before FcFontMatch, which expects a pattern completed with
    // the configuration's rules and defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!found) return std::nullopt;

    std::optional<Match> match;
    FcChar8* name = nullptr;
    bool familyMatches = false;
    // A font may list several family names, for instance one per language, and a match on one of
    // them is enough.
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        familyMatches = familyMatches || SameName(reinterpret_cast<const char*>(name), family);
    FcChar8* file = nullptr;
    int index = 0;
    if (familyMatches && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        // The file string belongs to `found`, so it is copied into the match before the pattern is
        // destroyed.
        match = Match{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(found);
    return match;
}

// The zero-width joiner, the skin tones and the tag characters are listed by hand because their
// Unicode categories are not marks; the category test would miss them and split an emoji sequence
// between fonts.
bool IsMarkOrJoiner(char32_t c) {
    if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
        (c >= 0xE0020 && c <= 0xE007F))
        return true;
    const auto category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

// Characters that have a colour form shown by default, or asked for with U+FE0F.
bool WantsEmoji(char32_t c, char32_t next) {
    if (next == 0xFE0E) return false;
    return next == 0xFE0F || (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) ||
           (c >= 0x2300 && c <= 0x23FF) || (c >= 0x2B00 && c <= 0x2BFF);
}

// Common and inherited characters, such as spaces, digits and most punctuation, belong to no
// single script and so can follow the text around them.
bool IsCommonScript(char32_t c) {
    const auto script = hb_unicode_script(hb_unicode_funcs_get_default(), c);
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED;
}

// Does not check bounds: rgba must already be sized and x and y lie inside. In a bitmap 10 wide,
// pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
void PutPixel(GlyphBitmap& bitmap, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t* p = bitmap.rgba.data() + (static_cast<std::size_t>(y) * bitmap.width + x) * 4;
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

// Takes y from the top. With a negative pitch the rows are stored bottom up, so in a bitmap of 5
// rows y 0 reads stored row 4.
const std::uint8_t* Row(const FT_Bitmap& bitmap, int y) {
    const int pitch = std::abs(bitmap.pitch);
    const int row = bitmap.pitch >= 0 ? y : static_cast<int>(bitmap.rows) - 1 - y;
    return bitmap.buffer + static_cast<std::ptrdiff_t>(row) * pitch;
}

}  // namespace

// The order is a priority: Pick takes the first font in the chain that has the character.
const std::vector<std::string>& FontSet::DefaultFamilies() {
    // Latin and Cyrillic, Hebrew, Arabic (this one has the presentation forms the shaped
    // strings use), Japanese, colour emoji, and a wide last resort.
    static const std::vector<std::string> families = {"Noto Sans",        "Noto Sans Hebrew", "Noto Sans Arabic",
                                                      "Noto Sans CJK JP", "Noto Color Emoji", "DejaVu Sans"};
    return families;
}

FontSet::FontSet(const std::vector<std::string>& families) {
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        Log::Error("FontSet: FreeType did not start; no text will be drawn");
        // Both chains stay empty after such a failure, so Pick answers -1 and Metrics gives its
        // defaults.
        return;
    }
    if (!FcInit()) {
        Log::Error("FontSet: fontconfig did not start; no text will be drawn");
        return;
    }
    fonts.reserve(families.size() * 2);
    for (bool bold : {false, true}) {
        for (const auto& family : families) {
            const int font = Open(family, bold);
            // A family that cannot be opened is left out of the chain, and the later ones move up.
            if (font >= 0) (bold ? boldChain : regularChain).push_back(font);
        }
    }
}

// The faces go before the library they were made from.
FontSet::~FontSet() {
    for (auto& font : fonts) {
        hb_font_destroy(font.shaper);
        FT_Done_Face(font.face);
    }
    if (library) FT_Done_FreeType(library);
}

// Returns the font's index in `fonts`, or -1 after logging why. On failure, whatever was opened up
// to that point is released again.
int FontSet::Open(const std::string& family, bool bold) {
    const auto match = FindFamily(family, bold);
    if (!match) {
        Log::Warning("FontSet: font family '" + family + "'" + (bold ? " (bold)" : "") +
                     " not found; its characters fall back to other fonts");
        return -1;
    }
    // The same file may answer several requests, such as a bold one for a family with a single
    // weight. Both chains then share one index and the file is opened once.
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].file == match->file && fonts[i].face->face_index == match->index) return static_cast<int>(i);

    Font font;
    font.family = family;
    font.file = match->file;
    if (FT_New_Face(library, match->file.c_str(), match->index, &font.face) != 0) {
        Log::Warning("FontSet: FreeType cannot open " + match->file + " for '" + family + "'");
        return -1;
    }
    // The face keeps its own reference to the blob, so ours can be dropped at once. HarfBuzz's
    // destroy calls accept null, which covers a file that could not be read.
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(match->file.c_str());
    hb_face_t* face = blob ? hb_face_create(blob, static_cast<unsigned>(match->index)) : nullptr;
    hb_blob_destroy(blob);
    // HarfBuzz gives an empty face rather than null for data it cannot use, so the glyph count is
    // the real test.
    if (!face || hb_face_get_glyph_count(face) == 0) {
        Log::Warning("FontSet: HarfBuzz cannot read " + match->file + " for '" + family + "'");
        hb_face_destroy(face);
        FT_Done_Face(font.face);
        return -1;
    }
    const auto unitsPerEm = static_cast<int>(hb_face_get_upem(face));
    font.unitsPerEm = static_cast<float>(unitsPerEm);
    font.shaper = hb_font_create(face);
    hb_face_destroy(face);
    // With the scale equal to the units per em, HarfBuzz answers in font units, and dividing by
    // unitsPerEm gives fractions of the em.
    hb_font_set_scale(font.shaper, unitsPerEm, unitsPerEm);
    // True for fonts that hold only fixed-size strikes. It sends Rasterise down the scaling path
    // and makes Pick keep the font for emoji.
    font.bitmap = FT_HAS_FIXED_SIZES(font.face) && !FT_IS_SCALABLE(font.face);
    fonts.push_back(std::move(font));
    return static_cast<int>(fonts.size()) - 1;
}

// Describes the line by the first font of the chain alone, in fractions of the em, so fallback
// fonts do not change the line height. HarfBuzz gives the descender as negative below the baseline
// and it is turned positive here: -300 at 1000 units per em becomes 0.3.
LineMetrics FontSet::Metrics(bool bold) const {
    LineMetrics metrics;
    const auto& chain = Chain(bold);
    if (chain.empty()) return metrics;
    const Font& font = Get(chain.front());
    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(font.shaper, &extents)) {
        metrics.ascender = static_cast<float>(extents.ascender) / font.unitsPerEm;
        metrics.descender = static_cast<float>(-extents.descender) / font.unitsPerEm;
        metrics.lineGap = static_cast<float>(extents.line_gap) / font.unitsPerEm;
    }
    return metrics;
}

// Looks only at the font's character map; a glyph reached through ligatures or other shaping does
// not count.
bool FontSet::Covers(int font, char32_t c) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(Get(font).shaper, c, &glyph) != 0;
}

// `current` is the font of the run so far, or negative at its start, and `next` is the following
// character, which may be a variation selector. The rules go from strongest to weakest, and -1
// comes back only when the chain is empty.
int FontSet::Pick(char32_t c, char32_t next, int current, bool bold) const {
    const auto& chain = Chain(bold);
    if (chain.empty()) return -1;
    // Marks, joiners and selectors belong to the character before them.
    if (current >= 0 && IsMarkOrJoiner(c)) return current;
    const bool emoji = WantsEmoji(c, next);
    // When no bitmap font has the character, it goes on through the rules for ordinary text.
    if (emoji) {
        for (int font : chain)
            if (Get(font).bitmap && Covers(font, c)) return font;
    }
    // Blanks, digits and punctuation stay in the run they are in.
    if (current >= 0 && !Get(current).bitmap && IsCommonScript(c) && Covers(current, c)) return current;
    // Text fonts come before bitmap ones because a colour font may also hold digits, which would
    // otherwise come out as emoji glyphs. The second loop lets bitmap fonts in for characters
    // nobody else has.
    for (int font : chain)
        if (!Get(font).bitmap && Covers(font, c)) return font;
    for (int font : chain)
        if (Covers(font, c)) return font;
    return current >= 0 ? current : chain.front();  // nobody has it: its .notdef, drawn as nothing
}

// The size comes in quarter pixels per em: 50 means 12.5 pixels.
std::optional<GlyphBitmap> FontSet::Rasterise(int font, std::uint32_t glyph, int quarterPixels) const {
    const Font& f = Get(font);
    return f.bitmap ? RasteriseBitmap(f, glyph, quarterPixels) : RasteriseOutline(f, glyph, quarterPixels);
}

std::optional<GlyphBitmap> FontSet::RasteriseOutline(const Font& font, std::uint32_t glyph, int quarterPixels) const {
    FT_Face face = font.face;
    // FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel, so a quarter pixel is
    // 16 units: 50 * 16 = 800 = 12.5 * 64. FT_LOAD_NO_BITMAP passes over embedded strikes, so the
    // outline is rendered at this very size.
    if (FT_Set_Char_Size(face, 0, quarterPixels * 16, 72, 72) != 0 ||
        FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) != 0) {
        Log::Warning("FontSet: glyph " + std::to_string(glyph) + " of '" + font.family + "' cannot be drawn");
        return std::nullopt;
    }
    // This bitmap lives in the face's glyph slot and the next load on the face overwrites it, so
    // the pixels are copied out. For the same reason two threads must not rasterise from one font
    // at once.
    const FT_Bitmap& source = face->glyph->bitmap;
    GlyphBitmap bitmap;
    bitmap.width = static_cast<int>(source.width);
    bitmap.height = static_cast<int>(source.rows);
    bitmap.left = face->glyph->bitmap_left;
    bitmap.top = face->glyph->bitmap_top;
    bitmap.rgba.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    // A blank glyph such as a space has no pixels; the loops do nothing and an empty bitmap is
    // returned, not nullopt.
    for (int y = 0; y < bitmap.height; ++y) {
        const std::uint8_t* row = Row(source, y);
        for (int x = 0; x < bitmap.width; ++x) {
            // Mono bitmaps pack eight pixels to a byte, leftmost in the highest bit: x 10 is bit 5
            // of byte 1.
            const std::uint8_t coverage = source.pixel_mode == FT_PIXEL_MODE_MONO
                                              ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0)
                                              : row[x];
            PutPixel(bitmap, x, y, 255, 255, 255, coverage);
        }
    }
    return bitmap;
}

std::optional<GlyphBitmap> FontSet::RasteriseBitmap(const Font& font, std::uint32_t glyph, int quarterPixels) const {
    FT_Face face = font.face;
    const float wanted = static_cast<float>(quarterPixels) / 4.0f;
    // The smallest strike at least as large as wanted, else the largest: scaling down looks best.
    auto ppem = [&](int i) { return static_cast<float>(face->available_sizes[i].y_ppem) / 64.0f; };
    int strike = 0;
    // With strikes of 32, 64 and 128 and 50 wanted, 64 replaces 32 because it is large enough, and
    // 128 loses because it is larger than needed. With 200 wanted none is large enough, so the
    // choice climbs to 128.
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        const bool large = ppem(i) >= wanted;
        const bool bestLarge = ppem(strike) >= wanted;
        if (large ? (!bestLarge || ppem(i) < ppem(strike)) : (!bestLarge && ppem(i) > ppem(strike))) strike = i;
    }
    // The count is tested first, since without strikes there is no index 0 to select.
    if (face->num_fixed_sizes == 0 || FT_Select_Size(face, strike) != 0 ||
        FT_Load_Glyph(face, glyph, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0) {
        Log::Warning("FontSet: colour glyph " + std::to_string(glyph) + " of '" + font.family + "' cannot be drawn");
        return std::nullopt;
    }
    const FT_Bitmap& source = face->glyph->bitmap;
    // The filter below reads four bytes per pixel, so another pixel format cannot go through it.
    if (source.pixel_mode != FT_PIXEL_MODE_BGRA) {
        Log::Warning("FontSet: '" + font.family + "' gave no colour bitmap for glyph " + std::to_string(glyph));
        return std::nullopt;
    }
    const float strikePpem = ppem(strike);
    // Size and offsets share this factor, so the glyph keeps its place on the baseline. With 32
    // wanted from a strike of 128 it is 0.25, and a 136 by 128 bitmap becomes 34 by 32.
    const float scale = strikePpem > 0 ? wanted / strikePpem : 1.0f;
    const int sourceWidth = static_cast<int>(source.width);
    const int sourceHeight = static_cast<int>(source.rows);
    GlyphBitmap bitmap;
    bitmap.colored = true;
    // At least one pixel each way, so a small size cannot round the glyph away.
    bitmap.width = std::max(1, static_cast<int>(std::lround(sourceWidth * scale)));
    bitmap.height = std::max(1, static_cast<int>(std::lround(sourceHeight * scale)));
    bitmap.left = static_cast<int>(std::lround(face->glyph->bitmap_left * scale));
    bitmap.top = static_cast<int>(std::lround(face->glyph->bitmap_top * scale));
    bitmap.rgba.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height * 4);
    // Box filter over the source pixels each target pixel covers, on premultiplied values.
    for (int y = 0; y < bitmap.height; ++y) {
        // Shrinking 10 rows to 4, target row 1 covers source rows 2 to 4, from 1 * 10 / 4 = 2 up
        // to 2 * 10 / 4 = 5 exclusive. When enlarging, the two ends can coincide, and y0 + 1 keeps
        // one row in the box.
        const int y0 = std::min(sourceHeight - 1, y * sourceHeight / bitmap.height);
        const int y1 = std::max(y0 + 1, (y + 1) * sourceHeight / bitmap.height);
        for (int x = 0; x < bitmap.width; ++x) {
            const int x0 = std::min(sourceWidth - 1, x * sourceWidth / bitmap.width);
            const int x1 = std::max(x0 + 1, (x + 1) * sourceWidth / bitmap.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* row = Row(source, sy);
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
            }
            // The box holds at least one pixel, so this is never zero.
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            const unsigned alpha = sum[3] / count;
            // FreeType gives premultiplied BGRA; the atlas holds straight RGBA.
            auto straight = [&](unsigned premultiplied) {
                // Divides the averaged channel by alpha to undo the premultiplication: 64 at alpha
                // 128 gives 64 * 255 / 128 = 127. Zero alpha has no colour to recover and would
                // divide by zero; the limit of 255 keeps a channel above its alpha from wrapping
                // in the byte.
                return static_cast<std::uint8_t>(alpha == 0 ? 0 : std::min(255u, premultiplied / count * 255 / alpha));
            };
            // The sums are in BGRA order, so red comes from index 2 and blue from index 0.
            PutPixel(bitmap, x, y, straight(sum[2]), straight(sum[1]), straight(sum[0]),
                     static_cast<std::uint8_t>(alpha));
        }
    }
    return bitmap;
}

}  // namespace engine

#if defined(__SANITIZE_ADDRESS__)
// fontconfig's configuration parser loses a few hundred bytes once per process when it first
// loads the system configuration; that is its fault, not ours, and must not fail our checks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
