#pragma once

#include <string>
#include <string_view>

namespace engine {

// Turns each Arabic letter into its contextual presentation form (U+FB50–U+FEFC,
// lam-alef as one ligature) and returns every line in display order, so that a
// widget drawing left to right, with no reordering of its own, shows it right.
// Lines holding no right-to-left letter come back unchanged. Malformed UTF-8 is
// logged and its bad bytes become U+FFFD.
std::string ShapeArabic(std::string_view utf8);

}  // namespace engine
