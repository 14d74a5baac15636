/*
 * Draws plain RGBA pictures in memory and turns them into real PNG bytes with libpng. Blank starts
 * a picture, Fill paints rectangles on it, and EncodePng packs the result.
 */
#include "tests/studio/TestPictures.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>

namespace studio::test {

PngImage Blank(int width, int height, Rgb fill) {
    PngImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 255)};
    Fill(image, 0, 0, width, height, fill);
    return image;
}

// Clips the rectangle to the picture, so parts outside are skipped. Alpha is left alone and keeps
// the opaque 255 set by Blank.
void Fill(PngImage& image, int left, int top, int width, int height, Rgb colour) {
    for (int y = std::max(0, top); y < std::min(image.height, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(image.width, left + width); ++x) {
            auto* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
            p[0] = colour.r, p[1] = colour.g, p[2] = colour.b;
        }
}

std::string EncodePng(const PngImage& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Without a buffer, libpng only reports the size needed; the second call writes the bytes and
    // updates that size.
    png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgba.data(), 0, nullptr);
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.rgba.data(), 0, nullptr))
        throw std::runtime_error(std::string("libpng: ") + image.message);
    bytes.resize(size);
    return bytes;
}

}  // namespace studio::test
