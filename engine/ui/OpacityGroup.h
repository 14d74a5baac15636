#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Node;

// Fades a whole subtree and decides whether it takes input: `blocksRaycasts` off lets taps fall
// through to what is below, `interactable` off keeps every button under it from clicking.
class OpacityGroup : public Component {
public:
    explicit OpacityGroup(float startAlpha = 1) : alpha(startAlpha) {}

    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value);

    // False when a live group on the node or above it is not interactable.
    static bool AllowsInteraction(const Node& node);

    float SubtreeAlpha() const override { return alpha; }
    bool AllowsRaycastsInSubtree() const override { return blocksRaycasts; }

private:
    float alpha;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
