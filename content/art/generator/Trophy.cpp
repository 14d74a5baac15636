/*
 * Paints a trophy on a lit stage, tinted with the picture's own colours. Draw layers the backdrop,
 * light cone and floor first, then confetti, the trophy fragment and the sparkles. Confetti
 * positions come from Unit, so the same seed scatters it the same way.
 */
#include "content/art/generator/Trophy.h"

#include <set>

#include "content/art/generator/Svg.h"

namespace content::art {

namespace {
// Mixes seed and index into a repeatable number from 0 to 0.9999 in steps of 0.0001. The products
// may wrap, which is well defined for unsigned integers.
double Unit(std::uint32_t seed, int i) {
    std::uint32_t x = seed * 2654435761u + static_cast<std::uint32_t>(i) * 40503u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    return (x % 10000) / 10000.0;
}
}  // namespace

Layer Trophy::Draw(const PaintContext& context) {
    const ArtSpec& art = context.art;
    const std::string& id = context.id;
    Layer layer;
    // Only the stage and cone gradients are made below; the spot, gold and silver ones are
    // referred to with the same id prefix, so their definitions must carry it too.
    layer.defs += context.templates.Fill("defs", {{"id", id}});
    Rgb night = Palette::Mix(art.colors[0], {10, 14, 34}, 0.6);
    layer.defs += Svg::F(
        "<radialGradient id=\"{}stage\" cx=\"50%\" cy=\"35%\" r=\"80%\"><stop offset=\"0%\" stop-color=\"{}\"/>"
        "<stop offset=\"100%\" stop-color=\"{}\"/></radialGradient>"
        "<linearGradient id=\"{}cone\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0%\" stop-color=\"#fff\" stop-opacity=\"0.35\"/>"
        "<stop offset=\"100%\" stop-color=\"#fff\" stop-opacity=\"0.02\"/></linearGradient>",
        id, Palette::Lighter(night, 0.25), Palette::Darker(night, 0.5), id);
    layer.body += Svg::F("<rect width=\"512\" height=\"512\" fill=\"url(#{}stage)\"/>", id);
    layer.body += Svg::F("<path d=\"M206 0 H306 L440 470 H72 Z\" fill=\"url(#{}cone)\"/>", id);
    // Stage floor.
    layer.body += Svg::F("<ellipse cx=\"256\" cy=\"452\" rx=\"210\" ry=\"40\" fill=\"{}\"/>"
                         "<ellipse cx=\"256\" cy=\"446\" rx=\"170\" ry=\"26\" fill=\"url(#{}spot)\"/>",
                         Palette::Darker(night, 0.3), id);
    std::string confetti;
    // The offsets 40 and 80 keep the three index ranges apart for up to 40 pieces; more would
    // reuse values. x falls within 20 to 492 and y within 16 to 396.
    for (int i = 0; i < 26; ++i) {
        double x = 20 + Unit(art.seed, i) * 472;
        double y = 16 + Unit(art.seed, i + 40) * 380;
        double rot = Unit(art.seed, i + 80) * 180;
        const Rgb& c = art.colors[static_cast<size_t>(i) % art.colors.size()];
        confetti += Svg::F("<rect x=\"{}\" y=\"{}\" width=\"14\" height=\"7\" rx=\"2\" fill=\"{}\" transform=\"rotate({} {} {})\"/>",
                           x, y, i % 4 == 0 ? "#f3c64a" : Palette::Lighter(c, 0.1), rot, x, y);
    }
    layer.body += "<g opacity=\"0.85\">" + confetti + "</g>";
    std::string base = Palette::Luma(art.colors[0]) < 0.5 ? Palette::Hex(art.colors[0]) : "#1d2233";
    std::string band = Palette::Hex(art.colors[1]);
    // Which shapes are silverware and which gold, as the real pieces of that shape mostly are.
    static const std::set<std::string> silverware = {"big_ears", "plate", "lidded", "tall", "vase", "bowl", "figure"};
    bool silver = silverware.count(art.trophy) > 0;
    // The gold key takes whichever metal was chosen: with id p1, a plate gets url(#p1silver). A
    // trophy without a fragment yields no text and leaves the stage empty. 452 is the y of the
    // floor ellipse's centre, so a smaller framing keeps the piece on the floor.
    layer.body += Svg::Framed(art.framing, context.templates.Fill(
        "trophies/" + art.trophy, {{"gold", "url(#" + id + (silver ? "silver)" : "gold)")},
                                   {"goldDark", silver ? "#4a5060" : "#7a4e08"},
                                   {"base", base},
                                   {"c0", band}}), 452);
    // Sparkles on the metal.
    layer.body += "<g fill=\"#ffffff\"><path d=\"M200 120 l6 -18 l6 18 l18 6 l-18 6 l-6 18 l-6 -18 l-18 -6 Z\" opacity=\"0.9\"/>"
                  "<path d=\"M320 250 l4 -12 l4 12 l12 4 l-12 4 l-4 12 l-4 -12 l-12 -4 Z\" opacity=\"0.8\"/></g>";
    return layer;
}

}  // namespace content::art
