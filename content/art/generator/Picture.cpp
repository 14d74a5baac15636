/*
 * Turns one piece of art into a complete SVG document. Draw picks the painter by the art's kind
 * and returns a layer; Still wraps that layer as it is, Full adds the name on top, and Sheet calls
 * Draw once per frame and lays the results out in a grid. The helpers at the top size and place
 * the name for Full.
 */
#include "content/art/generator/Picture.h"

#include <algorithm>

#include "content/art/generator/Badge.h"
#include "content/art/generator/Cover.h"
#include "content/art/generator/Highlight.h"
#include "content/art/generator/Jersey.h"
#include "content/art/generator/Portrait.h"
#include "content/art/generator/Stadium.h"
#include "content/art/generator/Svg.h"
#include "content/art/generator/Trophy.h"

namespace content::art {

namespace {

// Counts code points, so a name in Cyrillic or kana is measured like one in Latin.
size_t Glyphs(const std::string& text) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes of "é"
    // count once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A font size at which the name fits the width (bold glyphs are about 0.62 em wide).
double FitFont(const std::string& name, double width, double largest) {
    // An empty name counts as one glyph, which avoids a division by zero.
    double n = std::max<size_t>(1, Glyphs(name));
    // Ten glyphs in 300 give 46.9, capped at 44 on a badge. Thirty give 15.6, raised to 18, so a
    // very long name can run past the width. The cap must not be below 18, as std::clamp requires.
    return std::clamp(width / (0.64 * n), 18.0, largest);
}

std::string NameText(const std::string& name, double x, double y, double width, double largest, const std::string& fill,
                     const std::string& outline) {
    double size = FitFont(name, width, largest);
    // A text's y is its baseline, so adding 0.36 of the size centres the letters on the given y.
    // The outline is painted first and does not eat into the fill.
    return Svg::F("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\" font-family=\"DejaVu Sans, Noto Sans, Noto Sans CJK JP, sans-serif\" "
                  "font-weight=\"bold\" font-size=\"{}\" fill=\"{}\" stroke=\"{}\" stroke-width=\"{}\" paint-order=\"stroke\">{}</text>",
                  x, y + size * 0.36, size, fill, outline, std::max(2.0, size / 12), Palette::EscapeXml(name));
}

}  // namespace

// Draw and Full both ask this, so a kind added here gets the badge painter and the ribbon name
// together.
bool Picture::IsBadgeKind(const std::string& kind) {
    return kind == "club" || kind == "national" || kind == "league" || kind == "association";
}

Layer Picture::Draw(const PaintContext& context) {
    const std::string& kind = context.art.kind;
    if (kind == "player" || kind == "legend" || kind == "coach" || kind == "retro") return Portrait::Draw(context);
    if (IsBadgeKind(kind)) return Badge::Draw(context);
    if (kind == "cup") return Trophy::Draw(context);
    if (kind == "jersey") return Jersey::Draw(context);
    if (kind == "stadium") return Stadium::Draw(context);
    if (kind == "highlight") return Highlight::Draw(context);
    // Any kind not matched above becomes a cover.
    return Cover::Draw(context);
}

std::string Picture::Still(const PaintContext& context) {
    Layer layer = Draw(context);
    return Svg::Document(kSize, kSize, kSize, kSize, layer.defs, layer.body);
}

std::string Picture::Full(const PaintContext& context, const std::string& name) {
    Layer layer = Draw(context);
    const ArtSpec& art = context.art;
    if (IsBadgeKind(art.kind)) {
        // On the badge's own ribbon.
        Rgb band = Palette::Luma(art.colors[0]) > 0.85 ? art.colors[1] : art.colors[0];
        const std::string text = NameText(name, 256, 378, 300, 44, Palette::InkOn(band), Palette::Darker(band, 0.5));
        // A framed badge has its name put through the same framing, so the text stays on the
        // ribbon.
        layer.body += Badge::IsFramed(art) ? Svg::Framed(art.framing, text) : text;
    } else {
        // The group opened here is closed after the name below.
        layer.body += Svg::F(
            "<g><path d=\"M18 430 L52 420 L52 490 L18 500 L34 462 Z M494 430 L460 420 L460 490 L494 500 L478 462 Z\" fill=\"#8a5a0c\"/>"
            "<rect x=\"40\" y=\"410\" width=\"432\" height=\"72\" rx=\"14\" fill=\"url(#{}banner)\" stroke=\"#8a5a0c\" stroke-width=\"4\"/>"
            "<rect x=\"50\" y=\"416\" width=\"412\" height=\"14\" rx=\"7\" fill=\"#ffffff\" opacity=\"0.35\"/>",
            context.id);
        layer.defs += Svg::F("<linearGradient id=\"{}banner\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0%\" stop-color=\"#ffe58a\"/>"
                             "<stop offset=\"100%\" stop-color=\"#e3a92b\"/></linearGradient>",
                             context.id);
        layer.body += NameText(name, 256, 446, 400, 46, "#2a1c05", "#fff3c4") + "</g>";
    }
    return Svg::Document(kSize, kSize, kSize, kSize, layer.defs, layer.body);
}

std::string Picture::Sheet(const PaintContext& context, int rows, int frames) {
    std::string defs, body;
    for (int f = 0; f < frames; ++f) {
        // All frames share one document, so each gets its own id prefix; otherwise their gradients
        // would collide.
        PaintContext frame{context.art, context.id + "f" + std::to_string(f) + "-", context.templates, context.flag,
                           static_cast<double>(f) / frames};
        Layer layer = Draw(frame);
        defs += layer.defs;
        // With 24 frames, frame 12 has time 0.5 and sits in column 2, row 1, at x 768, y 384.
        // Frames beyond rows * 10 would land below the canvas.
        body += Svg::F("<svg x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\">{}</svg>\n", (f % kColumns) * kCell,
                       (f / kColumns) * kCell, kCell, kCell, kSize, kSize, layer.body);
    }
    return Svg::Document(kColumns * kCell, rows * kCell, kColumns * kCell, rows * kCell, defs, body);
}

}  // namespace content::art
