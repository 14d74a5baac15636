#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "studio/Catalogue.h"
#include "studio/Problem.h"

namespace studio {

// Finds what would break the game or the content build: duplicate or dangling
// ids, unknown categories and keyboards, answers the keyboard cannot serve or
// that another question already has, people without the looks their portrait
// is drawn from, national-team cards with club numbers, sprite sheets whose
// frames do not fit, settings fields the game reads without checking, and
// (given the art build's output) missing pictures.
class CatalogueCheck {
public:
    struct Options {
        // The folder the art build writes pictures to ("Images/"); unset skips
        // the picture files.
        std::optional<std::filesystem::path> images;
        // Its "FootballFlags/" folder, to check a flag per nation; unset skips it.
        std::optional<std::filesystem::path> footballFlags;
    };

    static std::vector<Problem> Run(const Catalogue& catalogue, const Options& options);
};

}  // namespace studio
