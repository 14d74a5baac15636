#pragma once

#include <functional>
#include <string>

#include "content/art/generator/ArtSpec.h"
#include "content/art/generator/Templates.h"

namespace content::art {

// Part of an SVG document: its definitions and what it draws. Drawings are
// made in a 512 × 512 box.
struct Layer {
    std::string defs;
    std::string body;
    void Add(const Layer& other) {
        defs += other.defs;
        body += other.body;
    }
};

// What a drawing gets: the art, a prefix that keeps its ids apart from the
// other frames of a sheet, the templates, the flags, and for animations the
// time through the clip (0 to 1).
struct PaintContext {
    const ArtSpec& art;
    std::string id;
    const Templates& templates;
    // A nested <svg> of the flag fitted into the box, or empty.
    std::function<std::string(const std::string& code, double x, double y, double w, double h)> flag;
    double time = 0;
};

}  // namespace content::art
