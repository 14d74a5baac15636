/*
 * Turns UTF-8 text into positioned glyph quads and adds them to a draw list. Layout has Shape run
 * once in em units, then Break wraps the result for a concrete pixel size, so auto-sizing tries
 * many sizes without shaping again. Glyphs are rasterised only when a quad is placed, and kept by
 * font, glyph and size for later layouts. A finished layout refers to atlas textures, so it can be
 * drawn only while the engine that made it lives.
 */
#include "engine/text/TextEngine.h"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/text/FontSet.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

constexpr int kMinQuarterPixels = 4;      // 1 px
constexpr int kMaxQuarterPixels = 4096;   // 1024 px
constexpr float kFitSlack = 0.01f;        // float rounding must not turn a fit into an overflow

// Text in these ranges may wrap between characters without a blank; Break relies on this.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line.
bool IsClosing(char32_t c) {
    switch (c) {
    case U'!': case U'?': case U')': case U'.': case U',': case U':': case U';':
    case 0x3001: case 0x3002: case 0x300D: case 0x300F: case 0x3011: case 0x30FC:
    case 0xFF01: case 0xFF09: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1F:
        return true;
    default:
        return false;
    }
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Arabic presentation forms only arrive from shaping, which leaves a line in display order.
bool IsPresentationForm(char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC); }

int ToQuarterPixels(float size) {
    if (!std::isfinite(size)) return 36 * 4;
    return std::clamp(static_cast<int>(std::lround(size * 4)), kMinQuarterPixels, kMaxQuarterPixels);
}

std::string CodePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

}  // namespace

// The text shaped once, independent of size: advances and offsets in em.
struct TextEngine::Shaped {
    struct Glyph {
        int font = 0;
        std::uint32_t id = 0;  // 0: no font has the character, drawn as nothing
        float advance = 0;
        float xOffset = 0;
        float yOffset = 0;  // up
    };
    // What wrapping moves as a whole: a character with its marks, or a ligature.
    struct Cluster {
        // The glyphs of a cluster are consecutive in Shaped::glyphs, so a start and a count are
        // enough to find them.
        std::uint32_t firstGlyph = 0;
        std::uint32_t glyphCount = 0;
        float advance = 0;
        bool blank = false;
        bool cjk = false;
        bool closing = false;
    };
    struct Paragraph {
        std::uint32_t firstCluster = 0;
        std::uint32_t clusterCount = 0;
        // Held in display order and read from the right: it wraps from its right end.
        bool readFromRight = false;
    };
    std::vector<Glyph> glyphs;
    std::vector<Cluster> clusters;
    std::vector<Paragraph> paragraphs;
    bool empty = true;
};

struct TextEngine::Lines {
    struct Line {
        // Both bounds index Shaped::clusters, so a Lines is only meaningful beside the Shaped it
        // was broken from.
        std::uint32_t first = 0;
        std::uint32_t end = 0;  // past the last cluster drawn (trailing blanks left off)
        float width = 0;
        bool endsParagraph = false;
    };
    std::vector<Line> lines;
    float width = 0;
    float height = 0;
    bool brokeWord = false;  // a word was wider than the box and had to be cut
};

TextEngine::TextEngine(Renderer& renderer) : TextEngine(renderer, FontSet::DefaultFamilies()) {}

TextEngine::TextEngine(Renderer& renderer, const std::vector<std::string>& families)
    : fonts(std::make_unique<FontSet>(families)), atlas(renderer) {}

TextEngine::~TextEngine() = default;

std::size_t TextEngine::AtlasPages() const { return atlas.PageCount(); }

// Splits the text into paragraphs at newlines, each paragraph into runs of one font, and appends
// the glyphs HarfBuzz returns to flat arrays shared by all paragraphs.
TextEngine::Shaped TextEngine::Shape(std::string_view utf8, bool bold) {
    Shaped shaped;
    shaped.empty = utf8.empty();
    bool malformed = false;
    std::vector<char32_t> text = utf8::Decode(utf8, &malformed);
    if (malformed) Log::Warning("TextEngine: malformed UTF-8 shown as U+FFFD");
    // With carriage returns gone, a CR LF pair ends a paragraph once and leaves no stray character
    // to shape.
    std::erase(text, U'\r');

    hb_buffer_t* buffer = hb_buffer_create();
    std::size_t paragraphStart = 0;
    // The comparison includes the end of the text, so "a\n" gives two paragraphs, the second one
    // empty.
    while (paragraphStart <= text.size()) {
        const auto newline = std::find(text.begin() + static_cast<std::ptrdiff_t>(paragraphStart), text.end(), U'\n');
        const std::size_t paragraphEnd = static_cast<std::size_t>(newline - text.begin());
        Shaped::Paragraph paragraph;
        paragraph.firstCluster = static_cast<std::uint32_t>(shaped.clusters.size());
        const auto* paragraphText = reinterpret_cast<const std::uint32_t*>(text.data() + paragraphStart);
        const auto length = static_cast<int>(paragraphEnd - paragraphStart);
        // One presentation form is enough to make the whole paragraph wrap from its right end.
        paragraph.readFromRight = std::any_of(text.begin() + static_cast<std::ptrdiff_t>(paragraphStart),
                                              text.begin() + static_cast<std::ptrdiff_t>(paragraphEnd), IsPresentationForm);

        // Runs of one font each, in the order held; every run is shaped left to right so that
        // HarfBuzz keeps that order.
        int runStart = 0;
        int runFont = -1;
        auto shapeRun = [&](int runEnd) {
            if (runEnd <= runStart || runFont < 0) return;
            const FontSet::Font& font = fonts->Get(runFont);
            hb_buffer_clear_contents(buffer);
            // HarfBuzz gets the whole paragraph with the run marked inside it, so it can see the
            // characters around the run. Cluster values therefore count from the paragraph's
            // start, not the run's.
            hb_buffer_add_utf32(buffer, paragraphText, length, static_cast<unsigned>(runStart), runEnd - runStart);
            // Clearing the buffer also dropped its direction, so it is set again for each run. It
            // must come before the guess, which only fills in properties still unset.
            hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font.shaper, buffer, nullptr, 0);
            unsigned count = 0;
            const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
            const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
            for (unsigned i = 0; i < count; ++i) {
                const char32_t c = text[paragraphStart + infos[i].cluster];
                // Neighbouring glyphs with one cluster value belong together. If characters 3 and
                // 4 form a ligature, its glyph carries value 3, and character 3 decides whether
                // the cluster is blank, CJK or closing.
                if (i == 0 || infos[i].cluster != infos[i - 1].cluster) {
                    Shaped::Cluster cluster;
                    cluster.firstGlyph = static_cast<std::uint32_t>(shaped.glyphs.size());
                    cluster.blank = IsBlank(c);
                    cluster.cjk = IsCjk(c);
                    cluster.closing = IsClosing(c);
                    shaped.clusters.push_back(cluster);
                }
                Shaped::Glyph glyph;
                glyph.font = runFont;
                glyph.id = infos[i].codepoint;
                // Dividing by units per em makes the result independent of size: 500 units of 1000
                // is 0.5 em, or 12 px at size 24.
                glyph.advance = static_cast<float>(positions[i].x_advance) / font.unitsPerEm;
                glyph.xOffset = static_cast<float>(positions[i].x_offset) / font.unitsPerEm;
                glyph.yOffset = static_cast<float>(positions[i].y_offset) / font.unitsPerEm;
                // The set remembers reported characters across calls, so each is logged once. The
                // glyph is still stored, and its advance keeps its place in the line.
                if (glyph.id == 0 && reportedMissing.insert(c).second)
                    Log::Warning("TextEngine: no font has " + CodePointName(c) + "; it is drawn as nothing");
                shaped.glyphs.push_back(glyph);
                shaped.clusters.back().glyphCount++;
                shaped.clusters.back().advance += glyph.advance;
            }
        };
        for (int i = 0; i < length; ++i) {
            const char32_t next = i + 1 < length ? static_cast<char32_t>(paragraphText[i + 1]) : 0;
            const int font = fonts->Pick(static_cast<char32_t>(paragraphText[i]), next, runFont, bold);
            if (font != runFont) {
                // The finished run must be shaped before runStart and runFont change, because
                // shapeRun reads both. At the first character there is nothing to shape and it
                // returns at once.
                shapeRun(i);
                runStart = i;
                runFont = font;
            }
        }
        shapeRun(length);

        paragraph.clusterCount = static_cast<std::uint32_t>(shaped.clusters.size()) - paragraph.firstCluster;
        shaped.paragraphs.push_back(paragraph);
        paragraphStart = paragraphEnd + 1;
    }
    hb_buffer_destroy(buffer);
    return shaped;
}

// Works only on advances and touches neither glyph bitmaps nor the atlas, which keeps repeated
// calls for different sizes cheap.
TextEngine::Lines TextEngine::Break(const Shaped& shaped, int quarterPixels, const TextStyle& style, Vec2 box) const {
    const float size = static_cast<float>(quarterPixels) / 4.0f;
    // Character spacing is a percentage of the font size: 10 at 20 px adds 2 px between clusters.
    const float spacing = style.characterSpacing / 100.0f * size;
    const bool wrapping = style.wrap && box.x > 0;
    const auto& clusters = shaped.clusters;
    Lines result;

    // Width of [first, end) without its trailing blanks; `drawnEnd` gets where those begin.
    auto measure = [&](std::uint32_t first, std::uint32_t end, std::uint32_t& drawnEnd) {
        drawnEnd = end;
        while (drawnEnd > first && clusters[drawnEnd - 1].blank) --drawnEnd;
        float width = 0;
        // Spacing goes between clusters only, so n drawn clusters have n - 1 gaps.
        for (std::uint32_t i = first; i < drawnEnd; ++i) width += clusters[i].advance * size + (i > first ? spacing : 0);
        return width;
    };
    auto emit = [&](std::uint32_t first, std::uint32_t end, bool endsParagraph) {
        Lines::Line line;
        line.first = first;
        line.width = measure(first, end, line.end);
        line.endsParagraph = endsParagraph;
        result.width = std::max(result.width, line.width);
        result.lines.push_back(line);
    };

    // Shaped Arabic is held in display order, so its first words are at the right end: the top
    // line takes as many words from that end as fit, and so on down. Each line is still drawn in
    // the order held.
    auto breakFromRight = [&](const Shaped::Paragraph& paragraph) {
        // Take A, B and C of 40 px each, 10 px blanks and a 100 px box. From the right, C, blank,
        // B and blank reach 100; A would make 140, so the line starts at B, and A goes alone on
        // the next line.
        const std::uint32_t first = paragraph.firstCluster;
        std::uint32_t lineEnd = first + paragraph.clusterCount;
        while (lineEnd > first) {
            std::uint32_t start = first;
            std::uint32_t lastBreak = lineEnd;  // where the line starts, if broken at the last blank
            float width = 0;
            for (std::uint32_t i = lineEnd; i > first; --i) {
                const auto& cluster = clusters[i - 1];
                // Cluster i begins a word with a blank on its left, so the line may start there.
                if (i < lineEnd && cluster.blank && !clusters[i].blank) lastBreak = i;
                const float widened = (i == lineEnd ? 0 : width + spacing) + cluster.advance * size;
                // The line's rightmost cluster is accepted whatever its width, so every pass
                // consumes something and the loop ends.
                if (!cluster.blank && i < lineEnd && widened > box.x + kFitSlack) {
                    start = lastBreak < lineEnd ? lastBreak : i;
                    result.brokeWord = result.brokeWord || lastBreak >= lineEnd;
                    break;
                }
                width = widened;
            }
            // Blanks between two lines belong to neither.
            std::uint32_t drawnStart = start;
            while (drawnStart < lineEnd && clusters[drawnStart].blank) ++drawnStart;
            emit(drawnStart, lineEnd, start == first);
            lineEnd = start;
            while (lineEnd > first && clusters[lineEnd - 1].blank) --lineEnd;
        }
    };

    for (const auto& paragraph : shaped.paragraphs) {
        // An empty paragraph takes the ordinary path below even here, because breakFromRight would
        // emit no line for it.
        if (paragraph.readFromRight && wrapping && paragraph.clusterCount > 0) {
            breakFromRight(paragraph);
            continue;
        }
        const std::uint32_t end = paragraph.firstCluster + paragraph.clusterCount;
        std::uint32_t lineStart = paragraph.firstCluster;
        std::uint32_t lastBreak = lineStart;  // the first cluster of the next line, if broken there
        float width = 0;
        for (std::uint32_t i = lineStart; i < end;) {
            const auto& cluster = clusters[i];
            if (i > lineStart) {
                const auto& previous = clusters[i - 1];
                const bool afterBlank = previous.blank && !cluster.blank;
                // A break is allowed on either side of a CJK character, but not before a blank or
                // closing punctuation.
                const bool aroundCjk = (previous.cjk || cluster.cjk) && !cluster.blank && !cluster.closing;
                if (afterBlank || aroundCjk) lastBreak = i;
            }
            const float widened = (i == lineStart ? 0 : width + spacing) + cluster.advance * size;
            // Blanks may hang past the edge; anything else starts a new line.
            if (wrapping && !cluster.blank && i > lineStart && widened > box.x + kFitSlack) {
                // With 10 px clusters and a 45 px box, "one two" overflows at "t" with 50 px; the
                // last break is also at "t", so "one" is emitted at 30 px. Without a break point
                // the word is cut at i and brokeWord is set.
                const std::uint32_t breakAt = lastBreak > lineStart ? lastBreak : i;
                result.brokeWord = result.brokeWord || lastBreak <= lineStart;
                emit(lineStart, breakAt, false);
                // Scanning goes back to the break, so clusters already measured past it are
                // measured again for the new line.
                lineStart = lastBreak = i = breakAt;
                width = 0;
                continue;
            }
            width = widened;
            ++i;
        }
        // Emits what is left, including an empty line for an empty paragraph, which still takes up
        // a full line height.
        emit(lineStart, end, true);
    }

    const LineMetrics metrics = fonts->Metrics(style.weight == FontWeight::Bold);
    const float lineHeight = (metrics.ascender + metrics.descender + metrics.lineGap) * size;
    const auto count = static_cast<float>(result.lines.size());
    // Line spacing, a percentage of the font size, goes only between lines: three lines of 24 px
    // with 2 px spacing are 76 px high.
    result.height = count * lineHeight + std::max(0.0f, count - 1) * style.lineSpacing / 100.0f * size;
    return result;
}

const AtlasGlyph* TextEngine::Glyph(int font, std::uint32_t glyph, int quarterPixels) {
    // The glyph index fills the low 32 bits, the size the next 16 and the font the top 16. The
    // size limit of 4096 stays within its field, and font is never negative because shapeRun skips
    // runs without one.
    const std::uint64_t key = (static_cast<std::uint64_t>(font) << 48) |
                              (static_cast<std::uint64_t>(quarterPixels) << 32) | glyph;
    auto found = glyphs.find(key);
    if (found == glyphs.end()) {
        const auto bitmap = fonts->Rasterise(font, glyph, quarterPixels);
        // A failure is cached as nullopt too, so a glyph that could not be rasterised or placed is
        // not tried again at this size.
        found = glyphs.emplace(key, bitmap ? atlas.Add(*bitmap) : std::nullopt).first;
    }
    return found->second ? &*found->second : nullptr;
}

// Glyph positions are relative to the box's top-left corner, with y growing downwards; Append adds
// the origin later.
TextLayout TextEngine::Layout(std::string_view utf8, const TextStyle& style, Vec2 box) {
    TextLayout layout;
    const bool bold = style.weight == FontWeight::Bold;
    int quarterPixels = ToQuarterPixels(style.autoSize ? style.maxFontSize : style.fontSize);
    layout.fontSize = static_cast<float>(quarterPixels) / 4.0f;
    if (fonts->Empty(bold)) {
        if (!reportedNoFonts) Log::Error("TextEngine: no fonts were found; text is drawn as nothing");
        reportedNoFonts = true;
        return layout;
    }
    const Shaped shaped = Shape(utf8, bold);
    if (shaped.empty) return layout;

    auto fits = [&](const Lines& lines) {
        // A size that forces a word to be cut counts as not fitting, even if the resulting lines
        // stay inside the box.
        return !lines.brokeWord && lines.width <= box.x + kFitSlack && lines.height <= box.y + kFitSlack;
    };
    if (style.autoSize) {
        // The largest size that fits; fitting only gets harder as the size grows.
        int low = ToQuarterPixels(std::min(style.minFontSize, style.maxFontSize));
        int high = quarterPixels;
        // The minimum stands if no size fits, and the layout then reports any overflow.
        quarterPixels = low;
        while (low <= high) {
            // A binary search over quarter pixels: between 48 and 96 it tries 72 first, then 84 if
            // that fits or 59 if not. The full range takes at most twelve tries.
            const int middle = low + (high - low) / 2;
            if (fits(Break(shaped, middle, style, box))) {
                quarterPixels = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
    }
    // The last size tried may not be the one chosen, so the lines are broken again at the final
    // size.
    const Lines lines = Break(shaped, quarterPixels, style, box);
    const float size = static_cast<float>(quarterPixels) / 4.0f;
    layout.fontSize = size;
    layout.lines = static_cast<int>(lines.lines.size());
    layout.size = {lines.width, lines.height};
    layout.overflows = lines.width > box.x + kFitSlack || lines.height > box.y + kFitSlack;

    const LineMetrics metrics = fonts->Metrics(bold);
    // This must agree with the height computed in Break, or vertical alignment would be off.
    const float lineAdvance = (metrics.ascender + metrics.descender + metrics.lineGap + style.lineSpacing / 100.0f) * size;
    const float spacing = style.characterSpacing / 100.0f * size;
    float top = 0;
    // Text taller than the box gets a negative top here and sticks out equally above and below.
    if (style.verticalAlign == VerticalAlign::Middle) top = (box.y - lines.height) / 2;
    if (style.verticalAlign == VerticalAlign::Bottom) top = box.y - lines.height;

    for (std::size_t index = 0; index < lines.lines.size(); ++index) {
        const auto& line = lines.lines[index];
        const float baseline = top + static_cast<float>(index) * lineAdvance + metrics.ascender * size;
        float left = 0;
        float blankExtra = 0;
        if (style.align == TextAlign::Center) left = (box.x - line.width) / 2;
        if (style.align == TextAlign::Right) left = box.x - line.width;
        float span = line.width;
        if (style.align == TextAlign::Justified) {
            const auto blanks = static_cast<float>(
                std::count_if(shaped.clusters.begin() + line.first, shaped.clusters.begin() + line.end,
                              [](const Shaped::Cluster& c) { return c.blank; }));
            if (!line.endsParagraph && blanks > 0 && box.x > line.width) {
                // The spare width is shared among the drawn blanks: a 180 px line in a 200 px box
                // with four blanks widens each by 5 px.
                blankExtra = (box.x - line.width) / blanks;
                span = box.x;
            } else if (style.rightToLeft) {
                left = box.x - line.width;  // a paragraph's last line keeps to its starting side
            }
        }
        // Right to left: the first character held sits at the right end, each next one to its left.
        float pen = style.rightToLeft ? left + span : left;
        for (std::uint32_t c = line.first; c < line.end; ++c) {
            const auto& cluster = shaped.clusters[c];
            const float advance = cluster.advance * size;
            const float gap = spacing + (cluster.blank ? blankExtra : 0);
            // Glyphs are drawn rightwards from a cluster's left edge, so when going right to left
            // the pen first moves by the advance.
            if (style.rightToLeft) pen -= advance;
            float x = pen;
            for (std::uint32_t g = cluster.firstGlyph; g < cluster.firstGlyph + cluster.glyphCount; ++g) {
                const auto& glyph = shaped.glyphs[g];
                const AtlasGlyph* placed = glyph.id != 0 ? Glyph(glyph.font, glyph.id, quarterPixels) : nullptr;
                if (placed && placed->texture != 0) {
                    // Whole-pixel positions and a destination as large as the source keep the
                    // bitmap unscaled within the layout. Offsets count upwards while y here grows
                    // downwards, hence the subtractions below.
                    const float gx = std::round(x + glyph.xOffset * size + placed->left);
                    const float gy = std::round(baseline - glyph.yOffset * size - placed->top);
                    layout.glyphs.push_back(
                        {placed->texture, placed->source, {gx, gy, placed->source.width, placed->source.height},
                         placed->colored});
                }
                // Moves on even for a glyph that draws nothing, so later marks of the cluster keep
                // their place.
                x += glyph.advance * size;
            }
            pen = style.rightToLeft ? pen - gap : pen + advance + gap;
        }
    }
    return layout;
}

void TextEngine::Append(DrawList& list, const TextLayout& layout, Vec2 origin, Color color) const {
    for (const auto& glyph : layout.glyphs) {
        const Rect destination{glyph.destination.x + origin.x, glyph.destination.y + origin.y,
                               glyph.destination.width, glyph.destination.height};
        // Coloured glyphs keep their own colours and take only the alpha of the text colour; the
        // others are tinted with it.
        list.DrawTexture(glyph.atlas, glyph.source, destination, glyph.colored ? Color::White().WithAlpha(color.a) : color);
    }
}

}  // namespace engine
