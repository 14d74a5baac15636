#pragma once

#include <string>
#include <string_view>

#include "game/kit/KitArt.h"
#include "game/kit/Palette.h"

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace game {

// A rounded card filled with a role's colour, stretched over its parent until placed.
engine::Image& BuildPanel(engine::Node& parent, std::string name, Role role = Role::surface,
                          std::string_view shape = KitArt::card);
// The full-screen background of a screen.
engine::Image& BuildBackground(engine::Node& parent, std::string name = "Background");

}  // namespace game
