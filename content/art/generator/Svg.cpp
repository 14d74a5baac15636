/*
 * Wraps finished markup, either as a whole SVG document or as a shifted and shrunken group.
 */
#include "content/art/generator/Svg.h"

namespace content::art {

std::string Svg::Document(int width, int height, double viewWidth, double viewHeight,
                          const std::string& defs, const std::string& body) {
    return F("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
             "width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\">\n<defs>{}</defs>\n{}\n</svg>\n",
             width, height, viewWidth, viewHeight, defs, body);
}

std::string Svg::Framed(int framing, const std::string& body, double floor) {
    static const double kShifts[] = {0, -64, 64, -40, 40};
    static const double kZooms[] = {1.0, 0.86, 0.86, 0.92, 0.92};
    // framing must not be negative, since the remainder indexes both tables. With framing 1 and
    // floor 480 the offsets are -64 + 35.84 = -28.16 and 67.2, so the point (256, 480) lands on
    // (192, 480).
    const int frame = framing % 5;
    const double zoom = kZooms[frame];
    if (frame == 0) return body;
    return F("<g transform=\"translate({} {}) scale({})\">{}</g>", kShifts[frame] + 256 * (1 - zoom), floor * (1 - zoom), zoom, body);
}

}  // namespace content::art
