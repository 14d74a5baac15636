#include "content/art/generator/Svg.h"

namespace content::art {

std::string Svg::Document(int width, int height, double viewWidth, double viewHeight,
                          const std::string& defs, const std::string& body) {
    return F("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
             "width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\">\n<defs>{}</defs>\n{}\n</svg>\n",
             width, height, viewWidth, viewHeight, defs, body);
}

}  // namespace content::art
