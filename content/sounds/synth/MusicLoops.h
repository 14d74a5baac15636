#pragma once

#include <optional>
#include <string>
#include <vector>

namespace content::sounds {

// The two background loops: a relaxed one for the menus and a livelier one
// for play. Each is a whole number of bars and wraps its tails round, so it
// repeats without a seam.
class MusicLoops {
public:
    static const std::vector<std::string>& Ids();  // "menu", "gameplay"
    static std::optional<std::vector<float>> Make(const std::string& id);
};

}  // namespace content::sounds
