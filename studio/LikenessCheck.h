#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "studio/Catalogue.h"
#include "studio/PictureLikeness.h"
#include "studio/Problem.h"

namespace studio {

// Finds question pictures of different answers that a player could not tell
// apart, in the art build's rendered PNGs. Each alike pair is one problem
// naming both files.
class LikenessCheck {
public:
    struct Pair {
        std::string first;  // picture file names
        std::string second;
        PictureLikeness::Distance distance;
        double closeness = 0;  // as a share of the alike limits
        bool move = false;
    };
    struct Report {
        std::vector<Problem> problems;
        // The two different answers' pictures nearest to each other, to see
        // how much room the catalogue leaves.
        std::optional<Pair> nearest;
    };

    static Report Run(const Catalogue& catalogue, const std::filesystem::path& images);
    // "shape distance 4.0, colour distance 12.3" (or "motion distance 5.0") for messages.
    static std::string Describe(bool move, const PictureLikeness::Distance& distance);
};

}  // namespace studio
