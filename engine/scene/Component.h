#pragma once

#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/core/Routine.h"
#include "engine/scene/PointerEvent.h"

namespace engine {

class DrawContext;
class Node;
class World;

// Behaviour attached to a node: a widget, a screen, a manager.
//
// Lifecycle, each call made once per transition and always balanced:
//   Awake      the first time the component is live (its node active in the hierarchy and the
//              component enabled); before its first OnEnable.
//   OnEnable   each time it becomes live. When a subtree is shown, nodes are visited parents
//              before children, siblings in order, components in the order they were added.
//   Start      once, at the update phase of the first frame in which it is live, before its first
//              Update.
//   Update     every frame while live.
//   OnDisable  each time it stops being live (hidden, disabled or destroyed). When a subtree is
//              hidden the order is the exact reverse of showing: children before parents, last
//              sibling first, last component first. Routines owned by the component stop here.
//   OnDestroy  once, when its node is destroyed at the end of the frame, children first; only for
//              components that had been awoken.
// Hooks may change the tree freely (show, hide, create, destroy): destruction is always deferred
// to the end of the frame and every walk rechecks liveness before it calls a hook.
class Component {
public:
    // Which pointer events a component consumes; input goes to the first ancestor of the node under
    // the pointer (itself included) that handles the kind.
    enum PointerHandling : unsigned { HandlesNone = 0, HandlesPress = 1, HandlesDrag = 2, HandlesScroll = 4 };

    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Node& GetNode() const { return *attachedNode; }
    World& GetWorld() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool enable);
    // Live = enabled, awoken and its node active in the hierarchy.
    bool IsLive() const { return live; }

    // A routine owned by this component: stopped when the component stops being live.
    RoutineId StartRoutine(Routine routine);
    void StopAllRoutines();

    // Marks the picture as changed so the next frame is drawn.
    void MarkVisualDirty() const;
    // Marks sizes or positions as changed so layout runs before the next read or draw.
    void MarkLayoutDirty() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(double /*deltaTime*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Drawing: called parents before children, in component order.
    virtual void Draw(DrawContext& /*context*/) const {}
    // Multiplies the alpha of the node and everything under it (an opacity group).
    virtual float SubtreeAlpha() const { return 1; }
    // Clips everything under the node to the node's rectangle (a scroll view's viewport).
    virtual bool ClipsSubtree() const { return false; }

    // Layout: a component that arranges its node's children sets their transforms here, after the
    // node's own rectangle is known and before the children's are computed.
    virtual bool ControlsChildLayout() const { return false; }
    virtual void LayoutChildren() {}

    // Input.
    virtual bool IsRaycastTarget() const { return false; }
    virtual bool AllowsRaycastsInSubtree() const { return true; }
    virtual unsigned PointerHandling() const { return HandlesNone; }
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    // Down and up on this component's subtree without a drag in between.
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
    // The press turned into a drag owned by someone else, or the pointer left the window.
    virtual void OnPointerCancel() {}
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
    virtual void OnScroll(Vec2 /*wheelDelta*/) {}
    // Keyboard focus (input fields).
    virtual void OnTextInput(std::string_view /*utf8*/) {}
    virtual void OnKey(Key /*key*/) {}
    virtual void OnFocusLost() {}

    // For the control interface's tree dump: the text shown, whether it can be pressed.
    virtual const std::string* DebugText() const { return nullptr; }
    virtual bool DebugInteractable() const { return false; }

private:
    friend class Node;
    friend class World;

    void BecomeLive();
    void StopBeingLive();

    Node* attachedNode = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;
};

}  // namespace engine
