/*
 * Swaps scenes at the end of a frame, when the update walk no longer holds pointers into the old
 * one.
 */
#include "engine/scene/SceneManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

void SceneManager::Register(int index, Builder builder) { builders[index] = std::move(builder); }

bool SceneManager::Load(int index, std::function<void()> onLoaded) {
    if (!builders.contains(index)) {
        Log::Error("no scene is registered at index " + std::to_string(index));
        return false;
    }
    world.Loop().CallAtEndOfFrame([this, index, onLoaded = std::move(onLoaded)]() mutable {
        world.ClearScene();
        // ClearScene only schedules the nodes; freeing them here lets the builder start without
        // the old scene's nodes under the root.
        world.DestroyPending();
        current = index;
        builders[index](world.SceneRoot());
        if (onLoaded) WaitFrameFunction(std::move(onLoaded));
    });
    return true;
}

}  // namespace engine
