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
    layer.body += "<g fill=\"none\" stroke=\"#ffffff\" stroke-opacity=\"0.12\" stroke-width=\"8\">"
                  "<circle cx=\"256\" cy=\"256\" r=\"200\"/><path d=\"M0 256 H512\"/><circle cx=\"256\" cy=\"256\" r=\"12\" fill=\"#fff\"/></g>";
    layer.body += "<ellipse cx=\"256\" cy=\"256\" rx=\"190\" ry=\"190\" fill=\"url(#" + id + "spot)\"/>";
    // Wreath of leaves on two arcs.
    std::string leaves;
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 10; ++i) {
            double a = (110 + i * 15) * M_PI / 180.0;
            double x = 256 + side * 150 * std::cos(a) * -1;
            double y = 270 + 150 * std::sin(a);
            double rot = side * (i * 15 + 20);
            leaves += Svg::F("<ellipse cx=\"{}\" cy=\"{}\" rx=\"13\" ry=\"30\" transform=\"rotate({} {} {})\"/>", x, y, rot, x, y);
        }
    }
    layer.body += Svg::F("<g fill=\"url(#{}gold)\" stroke=\"#7a4e08\" stroke-width=\"2\">{}</g>", id, leaves);
    layer.body += "<circle cx=\"262\" cy=\"270\" r=\"112\" fill=\"#000\" opacity=\"0.3\" filter=\"url(#" + id + "shadow)\"/>";
    ArtSpec ball = art;
    ball.motif = "ball";
    layer.body += Badge::Motif(PaintContext{ball, id, context.templates, context.flag, 0}, 256, 256, 110, {26, 30, 44},
                               {26, 30, 44});
    std::string stars;
    for (int i = -1; i <= 1; ++i)
        stars += Svg::F("<path transform=\"translate({} {}) scale(0.22)\" d=\"M100 14 L124 72 L188 76 L138 116 L156 180 L100 144 L44 180 L62 116 L12 76 L76 72 Z\"/>",
                        256 + i * 60 - 22, i == 0 ? 50 : 66);
    layer.body += Svg::F("<g fill=\"url(#{}gold)\" stroke=\"#7a4e08\" stroke-width=\"8\">{}</g>", id, stars);
    return layer;
}

}  // namespace content::art
