/*
 * Stores a subtree's fade and input settings, and finds whether a node takes interaction by asking
 * the groups on it and above it.
 */
#include "engine/ui/OpacityGroup.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

void OpacityGroup::SetAlpha(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == alpha) return;
    alpha = value;
    MarkVisualDirty();
}

void OpacityGroup::SetInteractable(bool value) {
    interactable = value;
    MarkVisualDirty();
}

void OpacityGroup::SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

bool OpacityGroup::AllowsInteraction(const Node& node) {
    // One live group that is not interactable is enough to refuse; an interactable group nearer
    // the node cannot override it.
    for (const Node* n = &node; n != nullptr; n = n->Parent())
        for (const auto& component : n->Components())
            if (const auto* group = dynamic_cast<const OpacityGroup*>(component.get());
                group != nullptr && group->IsLive() && !group->interactable)
                return false;
    return true;
}

}  // namespace engine
