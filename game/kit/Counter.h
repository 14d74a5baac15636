#pragma once

#include <string>
#include <string_view>

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

// A pill with an icon and a number (coins, stars, hearts), for the top bar and the popups.
// Nodes: <name> (the pill) / Icon, Amount.
struct CounterParts {
    engine::Node& node;
    engine::Image& icon;
    engine::Text& amount;
};

CounterParts BuildCounter(engine::Node& parent, std::string name, std::string_view icon, float width = 300);

}  // namespace game
