/*
 * Builds a badge as SVG text in a 512 by 512 box, gathering definitions and visible shapes
 * separately in a Layer. SVG paints in document order, so the order of the appends is the stacking
 * order: page, shadow, rim, patterned field, emblem, title stars and ribbon. The kind of the art
 * decides how the emblem is laid out, and the colours are chosen by comparing luma so that
 * neighbouring parts stay distinct. Ids start with the context's id, and each url(#...) has to
 * repeat the same prefix and suffix as its definition.
 */
#include "content/art/generator/Badge.h"

#include <cmath>

#include "content/art/generator/Fabric.h"
#include "content/art/generator/Svg.h"

namespace content::art {

// A name without its own line, "shield" included, gets the last path. The round shape stops at x
// 255.9 instead of 256 because SVG drops an arc whose ends coincide; Z closes the tiny gap. Its
// centre is (256, 256), as the arc starts 194 above it.
std::string Badge::ShapePath(const std::string& shape) {
    if (shape == "round") return "M256 62 A194 194 0 1 1 255.9 62 Z";
    if (shape == "oval") return "M256 50 C356 50 414 150 414 256 C414 362 356 462 256 462 C156 462 98 362 98 256 C98 150 156 50 256 50 Z";
    if (shape == "diamond") return "M256 44 L462 256 L256 468 L50 256 Z";
    if (shape == "square") return "M110 72 H402 Q440 72 440 110 V402 Q440 440 402 440 H110 Q72 440 72 402 V110 Q72 72 110 72 Z";
    if (shape == "crest") return "M84 108 Q170 58 256 96 Q342 58 428 108 L428 262 C428 364 350 430 256 470 C162 430 84 364 84 262 Z";
    return "M88 74 H424 L424 250 C424 362 346 428 256 468 C166 428 88 362 88 250 Z";
}

// The ink and accent are filled into the template as hex colours, and the group around it does the
// placing, so a template needs to know nothing of its position.
std::string Badge::Motif(const PaintContext& context, double cx, double cy, double radius, Rgb ink,
                         Rgb accent) {
    std::string fragment = context.templates.Fill(
        "motifs/" + context.art.motif, {{"ink", Palette::Hex(ink)}, {"accent", Palette::Hex(accent)}});
    // Treats templates as drawn in a 200 unit box. With radius 70 at (256, 236) the scale is 0.7
    // and the shift (186, 166), so the box's middle, 100 units in, lands at 186 + 70 = 256 and 166
    // + 70 = 236.
    double scale = radius * 2 / 200.0;
    return Svg::F("<g transform=\"translate({} {}) scale({})\">{}</g>", cx - radius, cy - radius, scale, fragment);
}

Layer Badge::Backdrop(const PaintContext& context, Rgb tint) {
    const std::string& id = context.id;
    Layer layer;
    layer.defs += Svg::F(
        "<radialGradient id=\"{}page\" cx=\"50%\" cy=\"42%\" r=\"72%\"><stop offset=\"0%\" stop-color=\"{}\"/>"
        "<stop offset=\"100%\" stop-color=\"{}\"/></radialGradient>",
        id, Palette::Hex(Palette::Mix(tint, {255, 255, 255}, 0.85)), Palette::Hex(Palette::Mix(tint, {40, 50, 70}, 0.55)));
    layer.body += Svg::F("<rect width=\"512\" height=\"512\" fill=\"url(#{}page)\"/>", id);
    std::string rays;
    // Twelve wedges of 12 degrees start every 30 degrees, leaving gaps of 18. Their length of 520
    // is more than the roughly 374 units from (256, 240) to the farthest corner, so their outer
    // edges stay off the picture.
    for (int i = 0; i < 12; ++i) {
        double a0 = i * 30 * M_PI / 180, a1 = (i * 30 + 12) * M_PI / 180;
        rays += Svg::F("<path d=\"M256 240 L{} {} L{} {} Z\"/>", 256 + 520 * std::cos(a0), 240 + 520 * std::sin(a0),
                       256 + 520 * std::cos(a1), 240 + 520 * std::sin(a1));
    }
    layer.body += "<g fill=\"#ffffff\" opacity=\"0.10\">" + rays + "</g>";
    return layer;
}

// Needs at least three colours in the art, which ArtSpec::Read provides; the indexing below does
// not check.
Layer Badge::Draw(const PaintContext& context) {
    const ArtSpec& art = context.art;
    const std::string& id = context.id;
    Layer layer;
    layer.defs += context.templates.Fill("defs", {{"id", id}});
    const std::string shape = ShapePath(art.shape);
    const Rgb main = art.colors[0];
    const Rgb second = art.colors[1];
    const Rgb third = art.colors[2];
    // National teams and associations wear gold; clubs a rim in their third colour.
    bool golden = art.kind == "national" || art.kind == "association" || Palette::Luma(third) < 0.15 ||
                  Palette::Luma(third) > 0.92;
    // The golden rim is not only for the two kinds named above: a club gets it too when its third
    // colour is nearly black (luma under 0.15) or nearly white (over 0.92). The rim may be a
    // gradient reference, so it fits only where SVG takes a paint, while rimDark is always a plain
    // colour.
    std::string rim = golden ? "url(#" + id + "gold)" : Palette::Hex(third);
    std::string rimDark = golden ? "#8a5a0c" : Palette::Darker(third, 0.35);
    // Scales about the centre by moving it to the origin and back; a bare scale would pull the
    // shape towards the top left corner. The shield's left edge at x 88 goes to about 108 at 0.88
    // and 115 at 0.84, which leaves a rim 20 wide and a dark line of about 7 inside it.
    std::string inner = "transform=\"translate(256 256) scale(0.88) translate(-256 -256)\"";
    std::string innerMost = "transform=\"translate(256 256) scale(0.84) translate(-256 -256)\"";

    // Uses the smallest outline, so the field stops short of the dark inner line. The chief and
    // bend layouts below use this clip again.
    layer.defs += Svg::F("<clipPath id=\"{}clip\"><path d=\"{}\" {}/></clipPath>", id, shape, innerMost);
    // The rect that paints the field refers to this pattern as the id followed by "field", so the
    // two must change together.
    layer.defs += Fabric::Defs(id + "field", art.pattern, main, second, third, 72, 44, 368, 424);
    layer.body += Svg::F("<path d=\"{}\" fill=\"#000\" opacity=\"0.35\" transform=\"translate(0 14)\" filter=\"url(#{}shadow)\"/>",
                         shape, id);
    layer.body += Svg::F("<path d=\"{}\" fill=\"{}\" stroke=\"{}\" stroke-width=\"4\"/>", shape, rim, rimDark);
    layer.body += Svg::F("<path d=\"{}\" {} fill=\"{}\"/>", shape, inner, rimDark);
    // The group opened here is closed by the "</g>" at the end of the soft light ellipse. Whatever
    // is appended in between, such as the league swoosh, is clipped to the field; what comes after
    // is not.
    layer.body += Svg::F("<g clip-path=\"url(#{}clip)\"><rect width=\"512\" height=\"512\" fill=\"url(#{}field)\"/>", id, id);
    if (art.kind == "league") {
        // A league logo is a swoosh over the field rather than a coat of arms.
        layer.body += Svg::F("<path d=\"M40 360 C160 250 330 420 480 250 L480 512 L40 512 Z\" fill=\"{}\" opacity=\"0.9\"/>"
                             "<path d=\"M40 330 C170 220 320 380 480 220\" fill=\"none\" stroke=\"{}\" stroke-width=\"14\"/>",
                             Palette::Darker(main, 0.25), Palette::Hex(second));
    }
    // Soft light from the upper left over the field.
    layer.body += "<ellipse cx=\"190\" cy=\"130\" rx=\"220\" ry=\"150\" fill=\"#ffffff\" opacity=\"0.16\"/></g>";

    // The motif takes whichever team colour stands out most on what it sits on.
    auto inkOn = [&](Rgb ground) {
        // Takes the first colour that differs from the ground by more than 0.35 in luma, not the
        // one with the greatest contrast, so team colours win over the neutral dark and white at
        // the end. For inkOn(main) the main colour differs by 0 and is passed over.
        for (Rgb candidate : {main, second, third, Rgb{25, 28, 40}, Rgb{255, 255, 255}}) {
            if (std::abs(Palette::Luma(candidate) - Palette::Luma(ground)) > 0.35) return candidate;
        }
        return Rgb{25, 28, 40};
    };
    // With a golden rim the accent is the same brown as rimDark: {138, 90, 12} is #8a5a0c.
    const Rgb accent = golden ? Rgb{138, 90, 12} : Palette::Mix(third, {0, 0, 0}, 0.2);
    if (art.kind == "national") {
        // A national badge is its emblem, large on the field, under the title stars.
        Rgb ground = Palette::Luma(main) > 0.75 ? second : main;
        // The ink is chosen against the half-size copy of the shape that is laid under the emblem,
        // not against the pattern of the field.
        Rgb ink = inkOn(ground);
        layer.body += Svg::F("<path d=\"{}\" fill=\"{}\" opacity=\"0.55\" transform=\"translate(256 226) scale(0.5) translate(-256 -256)\"/>",
                             shape, Palette::Hex(ground));
        layer.body += Motif(context, 256, 214, 118, ink, accent);
    } else if (art.kind == "league") {
        // A league logo: the emblem off-centre over the swoosh, with the competition's bars under it.
        Rgb ink = {255, 255, 255};
        layer.body += Motif(context, 218, 196, 96, ink, Palette::Mix(main, {0, 0, 0}, 0.3));
        // The bars grow upwards from one base line: the first runs from y 250 for 60 units and the
        // last from y 178 for 132, and both end at 310. The two formulas have to keep the same
        // step of 36.
        for (int i = 0; i < 3; ++i) {
            layer.body += Svg::F("<rect x=\"{}\" y=\"{}\" width=\"26\" height=\"{}\" rx=\"6\" fill=\"{}\"/>", 322 + i * 34,
                                 250 - i * 36, 60 + i * 36, i == 1 ? Palette::Hex(second) : "#ffffff");
        }
    } else if (art.kind == "association") {
        // An association's seal: a ring of dots like lettering round the emblem.
        Rgb ring = Palette::Luma(second) > 0.85 ? main : second;
        // A stroke of 40 on radius 132 covers radii 112 to 152, exactly where the two thin circles
        // draw its edges. The inner disc is white, which is why the emblem's ink is chosen against
        // white.
        layer.body += Svg::F("<circle cx=\"256\" cy=\"226\" r=\"132\" fill=\"none\" stroke=\"{}\" stroke-width=\"40\"/>"
                             "<circle cx=\"256\" cy=\"226\" r=\"152\" fill=\"none\" stroke=\"{}\" stroke-width=\"4\"/>"
                             "<circle cx=\"256\" cy=\"226\" r=\"112\" fill=\"#ffffff\" stroke=\"{}\" stroke-width=\"4\"/>",
                             Palette::Hex(ring), rimDark, rimDark);
        std::string dots;
        for (int i = 0; i < 28; ++i) {
            // Starting at -90 degrees puts the first dot at the top, (256, 94), and the eighth at
            // the right, (388, 226). The 360.0 keeps the division from being cut to whole degrees.
            double a = (i * 360.0 / 28 - 90) * M_PI / 180;
            dots += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"5\"/>", 256 + 132 * std::cos(a), 226 + 132 * std::sin(a));
        }
        layer.body += "<g fill=\"" + Palette::InkOn(ring) + "\" opacity=\"0.8\">" + dots + "</g>";
        layer.body += Motif(context, 256, 226, 84, inkOn({255, 255, 255}), accent);
    } else {
        // Club crests are laid out in one of a few ways, so that clubs in one
        // colour still make different pictures.
        switch (art.framing % 4) {
            // The framing picks the layout here, so 57 gives 57 % 4 = 1, the large motif. This
            // branch also takes every kind that is not national, league or association.
            case 0: {  // the motif on a medallion
                Rgb plate = Palette::Luma(main) > 0.75 ? second : Rgb{255, 255, 255};
                // A ball is kept dark on a light plate or white on a dark one and skips the team
                // colours that other motifs may take.
                Rgb ink = art.motif == "ball" ? (Palette::Luma(plate) > 0.5 ? Rgb{25, 28, 40} : Rgb{255, 255, 255}) : inkOn(plate);
                layer.body += Svg::F("<circle cx=\"256\" cy=\"236\" r=\"104\" fill=\"{}\" stroke=\"{}\" stroke-width=\"10\"/>"
                                     "<circle cx=\"256\" cy=\"236\" r=\"90\" fill=\"none\" stroke=\"{}\" stroke-width=\"3\" opacity=\"0.5\"/>",
                                     Palette::Hex(plate), rim, rimDark);
                layer.body += Motif(context, 256, 236, 70, ink, accent);
                break;
            }
            case 1:  // the motif alone, large on the field
                layer.body += Motif(context, 256, 210, 120, inkOn(main), accent);
                break;
            case 2: {  // a chief: a band across the top, the motif below it
                // When both the first and second colours are very light the band would hardly
                // show, so the third is used. The bend layout follows the same rule.
                Rgb chief = Palette::Luma(second) > 0.85 && Palette::Luma(main) > 0.85 ? third : second;
                // The field's clip group is already closed, so the band needs its own or it would
                // run over the rim. It ends at y 140 with its dark line, and the motif's box
                // starts at 246 - 92 = 154.
                layer.body += Svg::F("<g clip-path=\"url(#{}clip)\"><rect x=\"0\" y=\"40\" width=\"512\" height=\"96\" fill=\"{}\"/>"
                                     "<rect x=\"0\" y=\"132\" width=\"512\" height=\"8\" fill=\"{}\"/></g>",
                                     id, Palette::Hex(chief), rimDark);
                layer.body += Motif(context, 256, 246, 92, inkOn(main), accent);
                break;
            }
            default: {  // per bend: the field split corner to corner, the motif in the lower half
                Rgb half = Palette::Luma(second) > 0.85 && Palette::Luma(main) > 0.85 ? third : second;
                layer.body += Svg::F("<g clip-path=\"url(#{}clip)\"><path d=\"M0 0 H512 L0 400 Z\" fill=\"{}\"/></g>", id,
                                     Palette::Hex(half));
                // At x 304 the split runs at about y 162, so the motif's centre at 262 lies below
                // it, over the original field; hence the ink is chosen against main and not
                // against the upper half.
                layer.body += Motif(context, 304, 262, 80, inkOn(main), accent);
                break;
            }
        }
    }

    if (art.kind == "national") {
        // Title stars only where the art counts them: a wrong count would be a wrong fact.
        int stars = art.number >= 1 && art.number <= 6 ? art.number : 0;
        std::string row;
        for (int i = 0; i < stars; ++i) {
            // Centres the row on x 256: three stars stand at 210, 256 and 302, two at 233 and 279.
            // Dividing by 2.0 keeps the half step for even counts. The star's 200 unit box is 34
            // wide at scale 0.17, so 17 is taken off to centre it. Counts above 6 give no stars
            // rather than six.
            double x = 256 + (i - (stars - 1) / 2.0) * 46;
            row += Svg::F("<path transform=\"translate({} 26) scale(0.17)\" d=\"M100 14 L124 72 L188 76 L138 116 L156 180 L100 144 L44 180 L62 116 L12 76 L76 72 Z\"/>",
                          x - 17, 0);
        }
        layer.body += Svg::F("<g fill=\"url(#{}gold)\" stroke=\"#8a5a0c\" stroke-width=\"10\">{}</g>", id, row);
    }
    // The ribbon: folded ends behind, band in front.
    Rgb band = Palette::Luma(main) > 0.85 ? second : main;
    // The tails reach in to x 100 and 412 while the band spans 92 to 420, so the band, painted
    // later, covers their inner ends.
    layer.body += Svg::F(
        "<path d=\"M52 372 L100 362 L100 420 L52 430 L70 400 Z M460 372 L412 362 L412 420 L460 430 L442 400 Z\" fill=\"{}\"/>"
        "<path d=\"M92 352 Q256 322 420 352 L420 412 Q256 382 92 412 Z\" fill=\"{}\" stroke=\"{}\" stroke-width=\"4\"/>"
        "<path d=\"M100 362 Q256 334 412 362\" fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.35\" stroke-width=\"4\"/>",
        Palette::Darker(band, 0.45), Palette::Hex(band), rimDark);
    // The backdrop is made last but its text has to come first, or the page would cover the badge.
    // Only the badge is moved by the framing; the page always fills the box.
    Layer page = Backdrop(context, art.colors[0]);
    page.defs += layer.defs;
    page.body += IsFramed(art) ? Svg::Framed(art.framing, layer.body) : layer.body;
    return page;
}

// Clubs already spend the framing value on their layout. Another kind that falls into the crest
// layouts is both laid out and framed by it.
bool Badge::IsFramed(const ArtSpec& art) { return art.kind != "club"; }

}  // namespace content::art
