#pragma once

#include <string>

namespace game {

// A promoted app of the studio whose install reward was taken.
struct OurGamesObject {
    std::string bundle;
    bool isTookCoins = false;

    bool operator==(const OurGamesObject&) const = default;
};

}  // namespace game
