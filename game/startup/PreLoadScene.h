#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

namespace game {

// The boot scene's start: opens the loading screen as soon as the boot scene has started (the
// managers of scene 0 are awake by then), without waiting and without a fade.
class PreLoadScene : public engine::Component {
public:
    explicit PreLoadScene(engine::SceneManager& sceneManager) : scenes(sceneManager) {}

protected:
    void Start() override;

private:
    engine::SceneManager& scenes;
};

}  // namespace game
