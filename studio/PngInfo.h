#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace studio {

// The size of a PNG, read from its header, to check that a sprite sheet cuts
// into whole cells.
struct PngInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    // None when the bytes do not start like a PNG.
    static std::optional<PngInfo> Read(std::string_view bytes);
};

}  // namespace studio
