/*
 * Converts colours between hex text and integer channels, blends and measures them, and prepares
 * text and numbers for SVG. The functions keep no state; Mix and Luma do not limit their input,
 * and Hex is where channels are forced into range.
 */
#include "content/art/generator/Palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content::art {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Rgb> Palette::Parse(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        v[i] = HexDigit(text[static_cast<size_t>(i) + 1]);
        if (v[i] < 0) return std::nullopt;
    }
    // Each pair is one base-16 byte: "#1b1b24" gives 1 * 16 + 11 = 27 twice, then 2 * 16 + 4 = 36.
    return Rgb{v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]};
}

std::string Palette::Hex(Rgb color) {
    char buffer[8];
    // Clamping keeps each channel to two digits, so the text and its terminator exactly fill the 8
    // bytes.
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", std::clamp(color.r, 0, 255),
                  std::clamp(color.g, 0, 255), std::clamp(color.b, 0, 255));
    return buffer;
}

Rgb Palette::Mix(Rgb a, Rgb b, double t) {
    auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

double Palette::Luma(Rgb color) {
    return (0.299 * color.r + 0.587 * color.g + 0.114 * color.b) / 255.0;
}

std::string Palette::InkOn(Rgb color) { return Luma(color) > 0.6 ? "#1b1b24" : "#ffffff"; }

std::string Palette::EscapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Works byte by byte; UTF-8 sequences pass intact because their bytes never equal ASCII.
    // Escaping twice would turn "&amp;" into "&amp;amp;".
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string Palette::Num(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string s = buffer;
    if (s.size() > 2 && s.ends_with(".0")) s.resize(s.size() - 2);
    // A value such as -0.04 prints as "-0.0" and is cut to "-0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace content::art
