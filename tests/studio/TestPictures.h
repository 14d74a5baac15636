#pragma once

#include <cstdint>
#include <string>

#include "studio/PngImage.h"

namespace studio::test {

struct Rgb {
    std::uint8_t r, g, b;
};

// Small pictures drawn in memory for the checks that look at pixels.
PngImage Blank(int width, int height, Rgb fill);
void Fill(PngImage& image, int left, int top, int width, int height, Rgb colour);
std::string EncodePng(const PngImage& picture);

}  // namespace studio::test
