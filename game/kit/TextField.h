#pragma once

#include <string>

#include "game/services/Languagecontroller.h"

namespace engine {
class InputField;
class Node;
}  // namespace engine

namespace game {

// A one-line text field on a dark rounded well: the typed text in ink, the placeholder key in muted while it is
// empty. Stretched over its parent until placed.
//
// Nodes: <name> (the well and the field) / Text, Placeholder.
engine::InputField& BuildTextField(engine::Node& parent, std::string name,
                                   const Languagecontroller::Translations& placeholder);

}  // namespace game
