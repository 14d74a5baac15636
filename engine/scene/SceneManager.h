#pragma once

#include <functional>
#include <map>

namespace engine {

class Node;
class World;

// Scenes by index, each built by a registered builder under the world's scene root. Loading is
// asynchronous like an engine's: the old scene goes at the end of the current frame, the new one is
// built then, and the completion runs on the next frame.
class SceneManager {
public:
    using Builder = std::function<void(Node& sceneRoot)>;

    explicit SceneManager(World& owner) : world(owner) {}

    void Register(int index, Builder builder);
    // False (and logged) for an index without a builder.
    bool Load(int index, std::function<void()> onLoaded = {});
    int CurrentIndex() const { return current; }

private:
    World& world;
    std::map<int, Builder> builders;
    int current = -1;
};

}  // namespace engine
