#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

World& Component::GetWorld() const { return attachedNode->GetWorld(); }

void Component::SetEnabled(bool enable) {
    if (enabled == enable) return;
    enabled = enable;
    if (enable) {
        if (!attachedNode->IsDestroyed()) BecomeLive();
    } else {
        StopBeingLive();
    }
    MarkLayoutDirty();
}

void Component::BecomeLive() {
    if (live || !enabled || !attachedNode->ActiveInHierarchy()) return;
    if (!awoken) {
        awoken = true;
        Awake();
        // Awake may have hidden the node or disabled the component, or woken it already.
        if (live || !enabled || !attachedNode->ActiveInHierarchy()) return;
    }
    live = true;
    OnEnable();
}

void Component::StopBeingLive() {
    if (!live) return;
    live = false;
    OnDisable();
    StopAllRoutines();
    // A field hidden while it has the focus loses it as if the keyboard closed: it is told.
    if (GetWorld().Focus() == this) GetWorld().SetFocus(nullptr);
    GetWorld().ForgetComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!live) {
        Log::Warning("routine not started: a component of '" + attachedNode->Path() + "' is not live");
        return 0;
    }
    return GetWorld().Loop().Routines().Start(std::move(routine), this);
}

void Component::StopAllRoutines() { GetWorld().Loop().Routines().StopOwnedBy(this); }

// A widget may be configured before it is added to a node: nothing to mark then.
void Component::MarkVisualDirty() const {
    if (attachedNode != nullptr) attachedNode->GetWorld().MarkVisualDirty();
}

void Component::MarkLayoutDirty() const {
    if (attachedNode != nullptr) attachedNode->GetWorld().MarkLayoutDirty();
}

}  // namespace engine
