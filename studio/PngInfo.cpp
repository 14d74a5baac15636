/*
 * Reads a picture's width and height from the first 24 bytes of a PNG, without decoding any
 * pixels.
 */
#include "studio/PngInfo.h"

namespace studio {
namespace {

std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

}  // namespace

std::optional<PngInfo> PngInfo::Read(std::string_view bytes) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // Signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    // The chunk type fills bytes 12 to 15, so the width starts at 16 and the height at 20.
    PngInfo info{BigEndian(bytes, 16), BigEndian(bytes, 20)};
    if (info.width == 0 || info.height == 0) return std::nullopt;
    return info;
}

}  // namespace studio
