#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace studio {

// A decoded PNG as 8-bit RGBA rows, top to bottom, for the checks that look at
// what a picture shows.
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4

    // None, with the reason in `error`, when the bytes are not a PNG libpng
    // can read or the picture is larger than any the art build draws.
    static std::optional<PngImage> Decode(std::string_view bytes, std::string& error);

    const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

}  // namespace studio
