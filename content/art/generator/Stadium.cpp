/*
 * Paints a stadium as SVG text on a canvas 512 units wide, back to front, so later shapes cover
 * earlier ones. Draw starts from Sky, adds the grass and sets that backdrop aside, then builds
 * either four separate stands or an elliptical bowl, and puts the pitch, roof and floodlights on
 * top. Most measures derive from one scale and a shared centre. Only the stadium itself goes
 * through Svg::Framed; the backdrop stays unchanged, so a shifted framing leaves no bare edges.
 */
#include "content/art/generator/Stadium.h"

#include <cmath>

#include "content/art/generator/Svg.h"

namespace content::art {

namespace {
std::string Ellipse(double cx, double cy, double rx, double ry, const std::string& attrs) {
    return Svg::F("<ellipse cx=\"{}\" cy=\"{}\" rx=\"{}\" ry=\"{}\" {}/>", cx, cy, rx, ry, attrs);
}
}  // namespace

// The seed alone picks the time of day: even is night, with stars, and odd is day, with clouds. On
// the night path horizon must be at least 2, because horizon * 0.6 is cut to an integer and used
// as a divisor; 190 gives 114.
Layer Stadium::Sky(const PaintContext& context, double horizon) {
    const std::string& id = context.id;
    bool night = context.art.seed % 2 == 0;
    Layer layer;
    layer.defs += Svg::F(
        "<linearGradient id=\"{}sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0%\" stop-color=\"{}\"/>"
        "<stop offset=\"70%\" stop-color=\"{}\"/><stop offset=\"100%\" stop-color=\"{}\"/></linearGradient>",
        id, night ? "#0d1838" : "#3f86d6", night ? "#3a3f7a" : "#9cc8f0", night ? "#e0875a" : "#f4e3c0");
    layer.body += Svg::F("<rect width=\"512\" height=\"{}\" fill=\"url(#{}sky)\"/>", horizon + 4, id);
    if (night) {
        std::string stars;
        for (int i = 0; i < 18; ++i)
            stars += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"1.6\"/>", (i * 97 + context.art.seed) % 512, (i * 53) % static_cast<int>(horizon * 0.6));
        layer.body += "<g fill=\"#ffffff\" opacity=\"0.7\">" + stars + "</g>";
    } else {
        layer.body += "<g fill=\"#ffffff\" opacity=\"0.85\"><ellipse cx=\"110\" cy=\"60\" rx=\"54\" ry=\"16\"/><ellipse cx=\"140\" cy=\"48\" rx=\"34\" ry=\"16\"/>"
                      "<ellipse cx=\"400\" cy=\"92\" rx=\"60\" ry=\"14\"/><ellipse cx=\"380\" cy=\"82\" rx=\"30\" ry=\"14\"/></g>";
    }
    // City line on the horizon.
    std::string city;
    for (int x = 0; x < 512; x += 28) {
        // Heights run from 14 to 47. With seed 0 the block at x 28 gets 14 + 196 % 34 = 40, so its
        // top is at 150 for a horizon of 190. The extra 4 units reach as far down as the sky
        // rectangle, and the grass in Draw covers them.
        int h = 14 + static_cast<int>((x * 7 + context.art.seed) % 34);
        city += Svg::F("<rect x=\"{}\" y=\"{}\" width=\"24\" height=\"{}\"/>", x, horizon - h, h + 4);
    }
    layer.body += Svg::F("<g fill=\"{}\" opacity=\"0.55\">{}</g>", night ? "#1a1d3a" : "#6d86a8", city);
    return layer;
}

Layer Stadium::Draw(const PaintContext& context) {
    const ArtSpec& art = context.art;
    const std::string& id = context.id;
    // An unknown size falls back to 0.88. At large, rx is 230 and the bowl spans x 26 to 486.
    const double scale = art.size == "small" ? 0.76 : art.size == "large" ? 1.0 : 0.88;
    const double cx = 256, cy = 300;
    const double rx = 230 * scale, ry = 128 * scale, wall = 54 * scale;
    Layer layer = Sky(context, 190);
    layer.body += "<rect y=\"190\" width=\"512\" height=\"322\" fill=\"#3f7d3a\"/>"
                  "<rect y=\"190\" width=\"512\" height=\"322\" fill=\"#000\" opacity=\"0.15\"/>";
    const Rgb seat = art.colors[0];
    const Rgb seat2 = art.colors[1];
    const std::string ground = layer.body;
    layer.body.clear();
    if (art.roof == "stands") {
        // A British ground: four separate stands round the pitch, open corners.
        const double px0 = rx * 0.5, py0 = ry * 0.5, deep = 70 * scale, side = 56 * scale;
        // across is true for the stands above and below the pitch, whose row lines run
        // horizontally; the side stands get vertical ones. Both have them at one and two thirds of
        // the depth.
        auto stand = [&](double x, double y, double w, double h, bool across) {
            std::string out = Svg::F("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"{}\"/>", x, y, w, h,
                                     Palette::Hex(seat));
            for (int t = 1; t < 3; ++t) {
                double k = t / 3.0;
                out += across ? Svg::F("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"3\" fill=\"#000\" opacity=\"0.25\"/>", x, y + h * k, w)
                              : Svg::F("<rect x=\"{}\" y=\"{}\" width=\"3\" height=\"{}\" fill=\"#000\" opacity=\"0.25\"/>", x + w * k, y, h);
            }
            return out;
        };
        // Each stand is as long as its side of the pitch and stays 6 units off it, which leaves
        // the corners open. px0 and py0 must match px and py below.
        layer.body += stand(cx - px0, cy - py0 - deep, 2 * px0, deep - 6, true);
        layer.body += stand(cx - px0, cy + py0 + 6, 2 * px0, deep * 0.8, true);
        layer.body += stand(cx - px0 - side - 6, cy - py0, side, 2 * py0, false);
        layer.body += stand(cx + px0 + 6, cy - py0, side, 2 * py0, false);
        // Roofs along the back of each stand, in the second colour.
        layer.body += Svg::F(
            "<g fill=\"{}\"><rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"16\"/><rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"14\"/>"
            "<rect x=\"{}\" y=\"{}\" width=\"14\" height=\"{}\"/><rect x=\"{}\" y=\"{}\" width=\"14\" height=\"{}\"/></g>",
            Palette::Hex(seat2), cx - px0 - 4, cy - py0 - deep - 8, 2 * px0 + 8, cx - px0 - 4, cy + py0 + deep * 0.8, 2 * px0 + 8,
            cx - px0 - side - 14, cy - py0 - 4, 2 * py0 + 8, cx + px0 + side, cy - py0 - 4, 2 * py0 + 8);
    } else {
        // Outer wall: the lower half of the bowl dropped by the wall height.
        layer.body += Ellipse(cx, cy + wall, rx, ry, Svg::F("fill=\"{}\"", Palette::Hex({90, 96, 112})));
        // Fills the sides between the rim and the dropped ellipse, so the wall stands upright; the
        // rim ellipse drawn later hides the part inside it.
        layer.body += Svg::F("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"{}\"/>", cx - rx, cy, 2 * rx, wall,
                             Palette::Hex({90, 96, 112}));
        // Facade ribs.
        std::string ribs;
        // The angles sweep the front half of the rim from left to right, leaving out both tips. At
        // large, i = 8 gives x 256 and a rib from y 428 to 482.
        for (int i = 1; i < 16; ++i) {
            double a = M_PI * i / 16.0;
            double x = cx - rx * std::cos(a);
            double y = cy + ry * std::sin(a);
            ribs += Svg::F("<path d=\"M{} {} V{}\"/>", x, y, y + wall);
        }
        layer.body += Svg::F("<g stroke=\"#c9ced8\" stroke-width=\"4\" opacity=\"0.7\">{}</g>", ribs);
        layer.body += Ellipse(cx, cy, rx, ry, "fill=\"#b4bac6\"");
        // Tiers of seats from the outside in.
        int tiers = art.size == "small" ? 2 : art.size == "large" ? 4 : 3;
        // Each tier is a full ellipse painted over the one before, so only a ring of the earlier
        // one stays visible. Three tiers get k 0.96, 0.84 and 0.72; the step is chosen so that the
        // last ring ends at 0.6, where the grass ellipse begins.
        for (int t = 0; t < tiers; ++t) {
            double k = 0.96 - t * (0.36 / tiers);
            Rgb c = t % 2 == 0 ? seat : Palette::Mix(seat, seat2, 0.5);
            layer.body += Ellipse(cx, cy, rx * k, ry * k, Svg::F("fill=\"{}\"", Palette::Hex(Palette::Mix(c, {0, 0, 0}, 0.1 * t))));
            // Rows of seats as thin rings.
            layer.body += Ellipse(cx, cy, rx * (k - 0.03), ry * (k - 0.03),
                                  "fill=\"none\" stroke=\"#000\" stroke-opacity=\"0.15\" stroke-width=\"2\"");
        }
        // Crowd speckles on the stands.
        std::string crowd;
        // Turning by about 137.5 degrees each time spreads the dots without visible spokes. k
        // stays between 0.62 and 0.94, inside the seating; i = 3 gives 0.62 + 0.091 = 0.711. The
        // seed plays no part, so bowls of one size share the same pattern.
        for (int i = 0; i < 90; ++i) {
            double a = i * 2.39996;
            double k = 0.62 + std::fmod(i * 0.137, 0.32);
            crowd += Svg::F("<circle cx=\"{}\" cy=\"{}\" r=\"2.2\"/>", cx + rx * k * std::cos(a), cy + ry * k * std::sin(a));
        }
        layer.body += "<g fill=\"#ffffff\" opacity=\"0.45\">" + crowd + "</g>";
    }
    // Pitch.
    double px = rx * 0.5, py = ry * 0.5;
    layer.defs += Svg::F("<clipPath id=\"{}pitch\"><rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" rx=\"6\"/></clipPath>", id,
                         cx - px, cy - py, 2 * px, 2 * py);
    layer.body += Ellipse(cx, cy, rx * 0.6, ry * 0.6, "fill=\"#2f6e34\"");
    std::string stripes;
    for (int i = 0; i < 10; ++i)
        stripes += Svg::F("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"{}\"/>", cx - px + i * px / 5, cy - py,
                          px / 5, 2 * py, i % 2 ? "#4c9a45" : "#58ab4f");
    layer.body += Svg::F("<g clip-path=\"url(#{}pitch)\">{}</g>", id, stripes);
    layer.body += Svg::F(
        "<g fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2.5\" opacity=\"0.9\"><rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\"/>"
        "<path d=\"M{} {} V{}\"/>{}<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\"/><rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\"/></g>",
        cx - px + 6, cy - py + 5, 2 * px - 12, 2 * py - 10, cx, cy - py + 5, cy + py - 5,
        Ellipse(cx, cy, py * 0.42, py * 0.42, ""), cx - px + 6, cy - py * 0.45, px * 0.3, py * 0.9, cx + px - 6 - px * 0.3,
        cy - py * 0.45, px * 0.3, py * 0.9);
    // Roof.
    if (art.roof == "ring" || art.roof == "arch") {
        layer.body += Ellipse(cx, cy - 8 * scale, rx * 0.98, ry * 0.98,
                              Svg::F("fill=\"none\" stroke=\"#eef1f6\" stroke-opacity=\"0.88\" stroke-width=\"{}\"", 34 * scale));
        layer.body += Ellipse(cx, cy - 8 * scale, rx * 0.9, ry * 0.9,
                              "fill=\"none\" stroke=\"#8d95a6\" stroke-opacity=\"0.7\" stroke-width=\"3\"");
    }
    if (art.roof == "arch") {
        layer.body += Svg::F(
            "<path d=\"M{} {} Q{} {} {} {}\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"{}\" stroke-linecap=\"round\"/>"
            "<path d=\"M{} {} Q{} {} {} {}\" fill=\"none\" stroke=\"#9aa3b2\" stroke-width=\"3\"/>",
            cx - rx * 0.75, cy + ry * 0.7, cx - rx * 0.1, cy - ry * 3.1, cx + rx * 0.75, cy - ry * 0.7, 13 * scale,
            cx - rx * 0.75, cy + ry * 0.7, cx - rx * 0.1, cy - ry * 3.1, cx + rx * 0.75, cy - ry * 0.7);
        std::string cables;
        // This is the same quadratic Bezier as the arch path, evaluated so that each cable starts
        // on the arch; its three points must change in both places. At large, t = 0.5 gives ax
        // 244.5 and ay 101.6, with the cable ending near y 177.8.
        for (int i = 1; i < 8; ++i) {
            double t = i / 8.0;
            double ax = (1 - t) * (1 - t) * (cx - rx * 0.75) + 2 * t * (1 - t) * (cx - rx * 0.1) + t * t * (cx + rx * 0.75);
            double ay = (1 - t) * (1 - t) * (cy + ry * 0.7) + 2 * t * (1 - t) * (cy - ry * 3.1) + t * t * (cy - ry * 0.7);
            cables += Svg::F("<path d=\"M{} {} L{} {}\"/>", ax, ay, ax, cy - ry * 0.95 + (ax - cx) * 0.05);
        }
        layer.body += "<g stroke=\"#ffffff\" stroke-opacity=\"0.6\" stroke-width=\"1.5\">" + cables + "</g>";
    } else if (art.roof == "closed") {
        // A roof over every seat, open above the pitch, on a facade of lit panels in the club's colour.
        std::string panels;
        for (int i = 0; i < 18; ++i) {
            double a0 = M_PI * i / 18.0;
            double x = cx - rx * std::cos(a0), y = cy + ry * std::sin(a0);
            // A diamond as tall as the wall, starting 4 units below the rim: half a wall down to
            // the right corner, half to the bottom, then half up to the left corner.
            panels += Svg::F("<path d=\"M{} {} l10 {} l-10 {} l-10 {} Z\"/>", x, y + 4, wall / 2, wall / 2, -wall / 2);
        }
        layer.body += Svg::F("<g fill=\"{}\" opacity=\"0.9\">{}</g>", Palette::Lighter(seat, 0.15), panels);
        // The stroke is centred on the outline, so half its width falls on each side: 64 wide at
        // large, 32 inwards and 32 outwards.
        layer.body += Ellipse(cx, cy - 6 * scale, rx, ry,
                              Svg::F("fill=\"none\" stroke=\"{}\" stroke-width=\"{}\"", Palette::Hex({214, 218, 226}), ry * 0.5));
        layer.body += Ellipse(cx, cy - 6 * scale, rx * 0.76, ry * 0.76, "fill=\"none\" stroke=\"#8d95a6\" stroke-width=\"4\"");
    }
    if (art.roof == "open" || art.roof == "ring") {
        // Floodlight masts at the four corners.
        const double corners[4][2] = {{-0.92, -0.55}, {0.92, -0.55}, {-0.86, 0.7}, {0.86, 0.7}};
        for (const auto& c : corners) {
            double x = cx + c[0] * rx, y = cy + c[1] * ry;
            layer.body += Svg::F(
                "<path d=\"M{} {} V{}\" stroke=\"#5b6172\" stroke-width=\"5\"/>"
                "<rect x=\"{}\" y=\"{}\" width=\"28\" height=\"14\" rx=\"2\" fill=\"#fff7d6\" stroke=\"#5b6172\" stroke-width=\"2\"/>"
                "<circle cx=\"{}\" cy=\"{}\" r=\"26\" fill=\"#fff7d6\" opacity=\"0.35\"/>",
                x, y + 6, y - 86 * scale, x - 14, y - 96 * scale, x, y - 89 * scale);
        }
    }
    // 480 is close to the foot of the large bowl at 482, so a stadium drawn smaller keeps its
    // footing on the grass.
    layer.body = ground + Svg::Framed(art.framing, layer.body, 480);
    return layer;
}

}  // namespace content::art
