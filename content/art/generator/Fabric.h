#pragma once

#include <string>

#include "content/art/generator/Palette.h"

namespace content::art {

// The cloth of shirts and the field of badges: a paint server for one of the
// catalogue's patterns, in user space over the given box.
class Fabric {
public:
    // Definitions to put inside <defs>; fill with "url(#id)". `third` is the
    // third stripe of "tristripes" and the middle of a "band".
    static std::string Defs(const std::string& id, const std::string& pattern, Rgb main, Rgb second, Rgb third,
                            double x, double y, double width, double height);
};

}  // namespace content::art
