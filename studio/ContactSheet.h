#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "studio/Catalogue.h"

namespace studio {

// One picture per category with every question's picture in a grid and its
// answer beneath, so a person can look over the whole catalogue at once.
// The sheet is an SVG (the pictures inside it, the answers as text, so every
// script is shaped) rendered to PNG by rsvg-convert.
class ContactSheet {
public:
    struct Sheet {
        int categoryId = 0;
        std::string file;  // "sheet_09_jersey.png"
        int pictures = 0;
        std::vector<std::string> missing;  // pictures the art build did not write
        std::string svg;
    };

    static constexpr int kColumns = 8;
    static constexpr int kTile = 224;           // a picture's square on the sheet
    static constexpr int kHighlightFrames = 4;  // a move shows this many frames, two by two

    // A sheet per category that has questions, in category order.
    static std::vector<Sheet> Compose(const Catalogue& catalogue, const std::filesystem::path& images);
    // Writes `out`/<sheet.file> with `rsvg` (a program name or path), without
    // a shell. False, with the reason in `error`, when it fails.
    static bool Render(const Sheet& sheet, const std::filesystem::path& out, const std::string& rsvg,
                       std::string& error);
};

}  // namespace studio
