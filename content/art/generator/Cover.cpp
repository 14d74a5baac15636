/*
 * Builds a level cover as one SVG layer on a 512 by 512 square. Later pieces are painted over
 * earlier ones: the gradient, one of four backgrounds, the wreath, a shadow, then a ball or an
 * emblem plate, and three stars on top. The gold and shadow paints are referred to by ids that
 * start with the context's id, so the id given to the template and the one used in the body must
 * stay the same.
 */
#include "content/art/generator/Cover.h"

#include <cmath>

#include "content/art/generator/Badge.h"
#include "content/art/generator/Svg.h"

namespace content::art {

Layer Cover::Draw(const PaintContext& context) {
    const ArtSpec& art = context.art;
    const std::string& id = context.id;
    Layer layer;
    layer.defs += context.templates.Fill("defs", {{"id", id}});
    layer.defs += Svg::F(
        "<linearGradient id=\"{}cover\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0%\" stop-color=\"{}\"/>"
        "<stop offset=\"100%\" stop-color=\"{}\"/></linearGradient>",
        id, Palette::Lighter(art.colors[0], 0.15), Palette::Darker(Palette::Mix(art.colors[0], art.colors[1], 0.3), 0.45));
    layer.body += Svg::F("<rect width=\"512\" height=\"512\" fill=\"url(#{}cover)\"/>", id);
    // Four backgrounds, so neighbouring cards on the level map differ.
    switch (art.seed % 4) {
        case 0: {
            std::string rays;
            // Sixteen wedges start 22.5 degrees apart and are 10 degrees wide, so ray 1 spans 22.5
            // to 32.5. The length of 560 exceeds the 362 from centre to corner, which keeps the
            // outer ends outside the picture.
            for (int i = 0; i < 16; ++i) {
                double a0 = i * 22.5 * M_PI / 180, a1 = (i * 22.5 + 10) * M_PI / 180;
                rays += Svg::F("<path d=\"M256 256 L{} {} L{} {} Z\"/>", 256 + 560 * std::cos(a0), 256 + 560 * std::sin(a0),
                               256 + 560 * std::cos(a1), 256 + 560 * std::sin(a1));
            }
            layer.body += "<g fill=\"#ffffff\" opacity=\"0.1\">" + rays + "</g>";
            break;
        }
        case 1: {
            // The pitch seen from above.
            std::string stripes;
            // Stepping by two leaves gaps: the stripes start at x 0, 128, 256 and 384, and the
            // gradient shows between them.
            for (int i = 0; i < 8; i += 2) stripes += Svg::F("<rect x=\"{}\" width=\"64\" height=\"512\"/>", i * 64);
            layer.body += "<g fill=\"#ffffff\" opacity=\"0.07\">" + stripes + "</g>"
                          "<g fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.16\" stroke-width=\"7\">"
                          "<rect x=\"24\" y=\"24\" width=\"464\" height=\"464\"/><path d=\"M24 256 H488\"/>"
                          "<circle cx=\"256\" cy=\"256\" r=\"70\"/><rect x=\"156\" y=\"24\" width=\"200\" height=\"80\"/>"
                          "<rect x=\"156\" y=\"408\" width=\"200\" height=\"80\"/></g>";
            break;
        }
        case 2:
            layer.body += Svg::F("<path d=\"M-40 420 L420 -40 H560 L-40 560 Z\" fill=\"{}\" opacity=\"0.35\"/>"
                                 "<path d=\"M120 560 L560 120 V200 L200 560 Z\" fill=\"#ffffff\" opacity=\"0.1\"/>",
                                 Palette::Hex(art.colors[1]));
            break;
        default: {
            std::string lights;
            // Remainders scatter the circles without random numbers, so the pattern is the same on
            // each run. For i = 4 the centre is (52, 314) and the radius 12.
            for (int i = 0; i < 18; ++i)
                lights += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"{}\"/>", (i * 131 + 40) % 512, (i * 71 + 30) % 512, 10 + (i * 7) % 26);
            layer.body += "<g fill=\"#ffffff\" opacity=\"0.12\">" + lights + "</g>";
        }
    }
    // Wreath of leaves on two arcs.
    std::string leaves;
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 10; ++i) {
            // The angle runs from 110 to 245 degrees, which leaves the top open for the stars.
            // With side = 1, leaf 0 lands near (307, 411) and leaf 9 near (319, 134); side = -1
            // mirrors x about 256 and turns the leaf the other way.
            double a = (110 + i * 15) * M_PI / 180.0;
            double x = 256 + side * 150 * std::cos(a) * -1;
            double y = 270 + 150 * std::sin(a);
            double rot = side * (i * 15 + 20);
            leaves += Svg::F("<ellipse cx=\"{}\" cy=\"{}\" rx=\"13\" ry=\"30\" transform=\"rotate({} {} {})\"/>", x, y, rot, x, y);
        }
    }
    layer.body += Svg::F("<g fill=\"url(#{}gold)\" stroke=\"#7a4e08\" stroke-width=\"2\">{}</g>", id, leaves);
    layer.body += "<circle cx=\"262\" cy=\"270\" r=\"112\" fill=\"#000\" opacity=\"0.3\" filter=\"url(#" + id + "shadow)\"/>";
    if (art.motif == "ball" || art.motif == "none") {
        // The motif "none" is drawn as a ball too, so a copy with the motif set stands in for the
        // caller's const spec.
        ArtSpec ball = art;
        ball.motif = "ball";
        layer.body += Badge::Motif(PaintContext{ball, id, context.templates, context.flag, 0}, 256, 256, 110, {26, 30, 44},
                                   {26, 30, 44});
    } else {
        // The level's emblem on a medallion in its colours.
        Rgb plate = Palette::Luma(art.colors[1]) > 0.55 ? art.colors[1] : Rgb{255, 255, 255};
        layer.body += Svg::F("<circle cx=\"256\" cy=\"256\" r=\"112\" fill=\"{}\" stroke=\"url(#{}gold)\" stroke-width=\"12\"/>",
                             Palette::Hex(plate), id);
        layer.body += Badge::Motif(context, 256, 256, 76, art.colors[0], Palette::Mix(art.colors[0], {0, 0, 0}, 0.45));
    }
    std::string stars;
    // The star outline is centred on x 100, which is 22 after scaling by 0.22; subtracting 22
    // centres the stars on 196, 256 and 316.
    for (int i = -1; i <= 1; ++i)
        stars += Svg::F("<path transform=\"translate({} {}) scale(0.22)\" d=\"M100 14 L124 72 L188 76 L138 116 L156 180 L100 144 L44 180 L62 116 L12 76 L76 72 Z\"/>",
                        256 + i * 60 - 22, i == 0 ? 50 : 66);
    layer.body += Svg::F("<g fill=\"url(#{}gold)\" stroke=\"#7a4e08\" stroke-width=\"8\">{}</g>", id, stars);
    return layer;
}

}  // namespace content::art
