/*
 * Decodes a PNG held in memory to RGBA pixels with libpng's simplified API, reading the header
 * first so that the size is checked before the pixel buffer is allocated.
 */
#include "studio/PngImage.h"

#include <png.h>

namespace studio {
namespace {

// Larger than any picture or sprite sheet the art build writes, small enough
// that a hostile header cannot make us allocate gigabytes.
constexpr png_uint_32 kMaxSide = 16384;
// 67,108,864 pixels, or 256 MiB as RGBA: 8192 x 8192 just fits, while 16384 x 16384 passes the
// side limit but not this one.
constexpr std::size_t kMaxPixels = std::size_t{64} << 20;

}  // namespace

std::optional<PngImage> PngImage::Decode(std::string_view bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("not a readable PNG: ") + image.message;
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        std::size_t{image.width} * image.height > kMaxPixels) {
        error = "PNG of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " is out of range";
        png_image_free(&image);
        return std::nullopt;
    }
    // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it; all pictures come
    // out with four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    PngImage decoded;
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    decoded.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows are packed without gaps.
    if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr)) {
        error = std::string("PNG data is damaged: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return decoded;
}

}  // namespace studio
