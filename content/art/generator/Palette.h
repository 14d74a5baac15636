#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace content::art {

// One colour of a picture, with the shading steps every drawing uses, so the
// whole set keeps one consistent light: lit from the upper left, darker below.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

class Palette {
public:
    // "#RRGGBB" or nothing when the text is not exactly that.
    static std::optional<Rgb> Parse(std::string_view text);
    static std::string Hex(Rgb color);

    static Rgb Mix(Rgb a, Rgb b, double t);
    static std::string Lighter(Rgb color, double t) { return Hex(Mix(color, {255, 255, 255}, t)); }
    static std::string Darker(Rgb color, double t) { return Hex(Mix(color, {0, 0, 0}, t)); }
    // 0 (black) to 1 (white), by perceived brightness.
    static double Luma(Rgb color);
    // Black or white ink that reads on the colour.
    static std::string InkOn(Rgb color);

    // Escapes text for an SVG text node or attribute.
    static std::string EscapeXml(std::string_view text);
    // A short decimal form for coordinates.
    static std::string Num(double value);
};

}  // namespace content::art
