#pragma once

namespace engine {
class Node;
}

namespace game {

class GameData;

// Every builder of the kit on one page, and a sample popup to open over it: the reviewer's view of
// the game's look in any language and on any screen. Builds under `root` (a scene root); the
// popup manager it makes is the scene's.
void BuildKitGallery(engine::Node& root, GameData& profile);
void OpenKitGalleryPopup();

}  // namespace game
