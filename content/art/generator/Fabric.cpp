/*
 * Writes the SVG paint definition for a piece of cloth as a string. Repeating designs become a
 * pattern tile and single divisions a linear gradient, and both carry the given id so that a shape
 * can be filled with it. Coordinates are in user space, so the box passed in has to be that of the
 * shape being filled, or the design sits off-centre. A name that matches no branch ends in the
 * plain fold at the bottom, which ignores the second and third colours.
 */
#include "content/art/generator/Fabric.h"

namespace content::art {

std::string Fabric::Defs(const std::string& id, const std::string& pattern, Rgb main, Rgb second, Rgb third,
                         double x, double y, double width, double height) {
    const std::string a = Palette::Hex(main);
    const std::string b = Palette::Hex(second);
    const std::string c = Palette::Hex(third);
    auto N = Palette::Num;
    // Anchors the first tile at the corner of the box. Rectangles inside a tile are measured from
    // that corner.
    std::string box = "x=\"" + N(x) + "\" y=\"" + N(y) + "\" ";
    if (pattern == "stripes") {
        // Seven tiles of two stripes: a width of 140 gives tiles of 20, so the left edge is main
        // and the right edge second.
        double w = width / 7.0;
        return "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" " + box + "width=\"" + N(w) +
               "\" height=\"" + N(height) + "\"><rect width=\"" + N(w) + "\" height=\"" + N(height) +
               "\" fill=\"" + a + "\"/><rect x=\"" + N(w / 2) + "\" width=\"" + N(w / 2) +
               "\" height=\"" + N(height) + "\" fill=\"" + b + "\"/></pattern>";
    }
    if (pattern == "tristripes") {
        // Five tiles, split in the order main, third, second; a width of 150 gives stripes of 10.
        double w = width / 5.0;
        return "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" " + box + "width=\"" + N(w) +
               "\" height=\"" + N(height) + "\"><rect width=\"" + N(w) + "\" height=\"" + N(height) +
               "\" fill=\"" + a + "\"/><rect x=\"" + N(w / 3) + "\" width=\"" + N(w / 3) + "\" height=\"" + N(height) +
               "\" fill=\"" + c + "\"/><rect x=\"" + N(2 * w / 3) + "\" width=\"" + N(w / 3) + "\" height=\"" +
               N(height) + "\" fill=\"" + b + "\"/></pattern>";
    }
    if (pattern == "hoops") {
        double h = height / 6.0;
        return "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" " + box + "width=\"" + N(width) +
               "\" height=\"" + N(h) + "\"><rect width=\"" + N(width) + "\" height=\"" + N(h) +
               "\" fill=\"" + a + "\"/><rect y=\"" + N(h / 2) + "\" width=\"" + N(width) +
               "\" height=\"" + N(h / 2) + "\" fill=\"" + b + "\"/></pattern>";
    }
    if (pattern == "checks") {
        // The square size comes from the width alone, so a height that is not a multiple of it
        // ends in a cut row.
        double s = width / 8.0;
        return "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" " + box + "width=\"" + N(2 * s) +
               "\" height=\"" + N(2 * s) + "\"><rect width=\"" + N(2 * s) + "\" height=\"" + N(2 * s) +
               "\" fill=\"" + a + "\"/><rect width=\"" + N(s) + "\" height=\"" + N(s) + "\" fill=\"" + b +
               "\"/><rect x=\"" + N(s) + "\" y=\"" + N(s) + "\" width=\"" + N(s) + "\" height=\"" + N(s) +
               "\" fill=\"" + b + "\"/></pattern>";
    }
    // Halves and sash are hard-stop gradients: one band, no repetition.
    auto gradient = [&](const std::string& x1, const std::string& y1, const std::string& x2,
                        const std::string& y2, const std::string& stops) {
        return "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + x1 +
               "\" y1=\"" + y1 + "\" x2=\"" + x2 + "\" y2=\"" + y2 + "\">" + stops + "</linearGradient>";
    };
    // Takes the offset as a fraction. Two stops at the same offset switch colour at once, which
    // gives the hard edges.
    auto stop = [](double offset, const std::string& color) {
        return "<stop offset=\"" + Palette::Num(offset * 100) + "%\" stop-color=\"" + color + "\"/>";
    };
    if (pattern == "halves") {
        return gradient(N(x), N(y), N(x + width), N(y), stop(0, a) + stop(0.5, a) + stop(0.5, b) + stop(1, b));
    }
    if (pattern == "band") {
        // A band across the chest: second colour, a third-colour stripe inside it.
        return gradient(N(x), N(y), N(x), N(y + height),
                        stop(0, a) + stop(0.3, a) + stop(0.3, b) + stop(0.36, b) + stop(0.36, c) + stop(0.42, c) +
                            stop(0.42, b) + stop(0.48, b) + stop(0.48, a) + stop(1, a));
    }
    if (pattern == "sash") {
        // The colour bands lie square to the gradient line, so the sash rises from lower left to
        // upper right.
        return gradient(N(x), N(y), N(x + width), N(y + height),
                        stop(0, a) + stop(0.4, a) + stop(0.4, b) + stop(0.58, b) + stop(0.58, a) + stop(1, a));
    }
    // Plain cloth still gets a soft fold so it does not read as a flat box.
    return gradient(N(x), N(y), N(x + width), N(y + height),
                    stop(0, Palette::Lighter(main, 0.12)) + stop(0.55, a) + stop(1, Palette::Darker(main, 0.12)));
}

}  // namespace content::art
