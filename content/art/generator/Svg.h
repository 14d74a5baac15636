#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "content/art/generator/Palette.h"

namespace content::art {

// Builds SVG text: each "{}" in the pattern takes the next value, numbers in a
// short decimal form, so the drawings read like the markup they make.
class Svg {
public:
    template <typename... Args>
    static std::string F(std::string_view pattern, const Args&... args) {
        std::string out;
        out.reserve(pattern.size() + 16 * sizeof...(args));
        size_t pos = 0;
        (Next(out, pattern, pos, args), ...);
        out.append(pattern.substr(pos));
        return out;
    }

    // A whole document of the given pixel size over a viewBox.
    static std::string Document(int width, int height, double viewWidth, double viewHeight,
                                const std::string& defs, const std::string& body);

    // The drawing in one of five framings, as a photographer might take it:
    // centred, or moved to one side and a little further away (scaled about
    // the point (256, `floor`)). Pictures that would look alike pick different ones.
    static std::string Framed(int framing, const std::string& body, double floor = 512);

private:
    template <typename T>
    static void Next(std::string& out, std::string_view pattern, size_t& pos, const T& value) {
        size_t at = pattern.find("{}", pos);
        if (at == std::string_view::npos) return;
        out.append(pattern.substr(pos, at - pos));
        if constexpr (std::is_arithmetic_v<T>)
            out += Palette::Num(static_cast<double>(value));
        else
            out += value;
        pos = at + 2;
    }
};

}  // namespace content::art
