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
// A bar's fill, a panel over its track: covers `fraction` of the track from the reading side (the
// right in right-to-left languages), and is hidden when empty.
void SetBarFill(engine::Image& fill, float fraction);

}  // namespace game
