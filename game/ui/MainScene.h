#pragma once

namespace engine {
class Node;
}

namespace game {

// Builds the main scene (scene 2) under `root`.
void BuildMainScene(engine::Node& root);

}  // namespace game
