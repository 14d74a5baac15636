#pragma once

#include <string>
#include <string_view>

#include "game/services/Languagecontroller.h"

namespace engine {
class Node;
}

namespace game {

// A full screen that a later feature fills (the lucky wheel, the leaderboards, the champions quiz,
// the store): its title and icon, so navigation to it and back works from the start.
class PlaceholderScreen {
public:
    // Builds the screen into `parent`, hidden, named `name`, and returns its root.
    static engine::Node& Build(engine::Node& parent, std::string name, const Languagecontroller::Translations& title,
                               std::string_view icon);
};

}  // namespace game
