/*
 * Runs the node tree's share of a frame. Update walks a snapshot of live components, Layout works
 * out rectangles and transforms from the roots down, Draw and HitTest use those in opposite
 * orders, and DestroyPending frees what was scheduled. Two dirty flags link the phases: changes
 * set them, Layout clears the first and Draw the second. Freeing is deferred because the walks
 * hold raw pointers, and DestroyNow lets go of a node only after its hooks have run and input,
 * focus, routines and tweens have dropped it.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/scene/DrawContext.h"
#include "engine/scene/InputRouter.h"

namespace engine {

World::World(FrameLoop& frameLoop)
    : loop(frameLoop),
      sceneRoot(new Node(*this, nullptr, "Scene", true)),
      persistentRoot(new Node(*this, nullptr, "Persistent", true)),
      input(std::make_unique<InputRouter>(*this)) {}

// The trees are emptied here rather than by the members' destructors, because DestroyNow still
// needs the input router, which would be destroyed before the roots. It also uses the frame loop,
// so the loop must outlive the world.
World::~World() {
    for (Node* root : {sceneRoot.get(), persistentRoot.get()}) {
        while (root->ChildCount() > 0) {
            // Marked first, so the teardown hooks see their nodes as going away, as in a scene load.
            Node& child = root->Child(root->ChildCount() - 1);
            child.pendingDestroy = true;
            DestroyNow(child);
        }
    }
}

void World::ClearScene() {
    // Walking by index relies on Destroy leaving the node in its parent's list until
    // DestroyPending.
    for (std::size_t i = 0; i < sceneRoot->ChildCount(); ++i) sceneRoot->Child(i).Destroy();
}

Node* World::Find(std::string_view path) const {
    if (Node* found = sceneRoot->Find(path)) return found;
    return persistentRoot->Find(path);
}

void World::SetCanvas(Vec2 size, float scale, Vec2 offset) {
    canvasSize = size;
    canvasScale = scale;
    canvasOffset = offset;
    MarkLayoutDirty();
}

// Collects parents before children and components in their order on the node, which becomes the
// update order. A hidden or pending node cuts off its whole subtree.
void World::CollectLive(Node& node) {
    if (!node.activeInHierarchy || node.pendingDestroy) return;
    for (auto& component : node.components)
        if (component->live) liveScratch.push_back(component.get());
    for (auto& child : node.children) CollectLive(*child);
}

void World::Update(double deltaTime) {
    liveScratch.clear();
    CollectLive(*sceneRoot);
    CollectLive(*persistentRoot);
    // A snapshot: components added during the walk start next frame, and everything is rechecked
    // because an earlier Update may have hidden or destroyed a later component's node. Pointers
    // stay valid: nothing is freed before DestroyPending.
    for (Component* component : liveScratch) {
        // Testing for an empty list first skips the IsDestroyed call in frames where nothing is
        // being destroyed.
        if (!component->live || (!pendingDestroy.empty() && component->attachedNode->IsDestroyed())) continue;
        if (!component->started) {
            // Set before the call, so Start runs once per component, just ahead of its first
            // Update.
            component->started = true;
            component->Start();
            // Start may have switched its own component off.
            if (!component->live) continue;
        }
        component->Update(deltaTime);
    }
}

void World::Layout() {
    // A pass may resize nodes that were already placed (a content size fitter); a few passes settle.
    constexpr int kMaxPasses = 4;
    for (int pass = 0; pass < kMaxPasses && layoutDirty; ++pass) {
        // Cleared before the pass, so a node resized during it sets the flag again and earns
        // another pass. If the fourth pass still leaves it set, the next Layout call carries on.
        layoutDirty = false;
        const Transform2D canvas =
            Transform2D::Translation(canvasOffset) * Transform2D::Scale({canvasScale, canvasScale});
        for (Node* root : {sceneRoot.get(), persistentRoot.get()}) {
            root->localRect = {0, 0, canvasSize.x, canvasSize.y};
            root->worldTransform = canvas;
            for (auto& child : root->children) LayoutNode(*child, canvasSize, canvas);
        }
    }
}

// Needs the parent's size and transform to be final, hence the walk from the top down. Visibility
// is not checked, so hidden subtrees are placed as well.
void World::LayoutNode(Node& node, Vec2 parentSize, const Transform2D& parentTransform) {
    const RectTransform& t = node.rectTransform;
    const Rect rect = t.Resolve(parentSize);
    node.localRect = rect;
    // Scale and rotation must turn about the pivot: the last translation moves the pivot to the
    // origin, and the first puts it back at its place in the parent. A node 100 wide at x 20 with
    // pivot 0.5 and scale 2 has its left edge at 70 - 50 * 2 = -30 and its right edge at 170,
    // still centred on 70.
    const Vec2 pivotOffset{rect.width * t.pivot.x, rect.height * t.pivot.y};
    Transform2D local = Transform2D::Translation({rect.x + pivotOffset.x, rect.y + pivotOffset.y});
    if (t.rotation != 0) local = local * Transform2D::Rotation(t.rotation);
    if (t.scale.x != 1 || t.scale.y != 1) local = local * Transform2D::Scale(t.scale);
    local = local * Transform2D::Translation({-pivotOffset.x, -pivotOffset.y});
    node.worldTransform = parentTransform * local;
    // Runs once this node's rectangle is known and before the children are resolved, so what it
    // sets on them counts in this same pass.
    for (auto& component : node.components)
        if (component->enabled && component->ControlsChildLayout()) component->LayoutChildren();
    for (auto& child : node.children) LayoutNode(*child, {rect.width, rect.height}, node.worldTransform);
}

void World::Draw(DrawList& list) {
    Layout();
    // Cleared after Layout, which may set it, and before drawing, so a change marked while drawing
    // still asks for another frame.
    visualDirty = false;
    DrawNode(*sceneRoot, list, 1);
    DrawNode(*persistentRoot, list, 1);
}

void World::DrawNode(const Node& node, DrawList& list, float alpha) const {
    if (!node.activeInHierarchy || node.pendingDestroy) return;
    float subtreeAlpha = alpha;
    bool clips = false;
    // Alpha and clipping are gathered from all live components before one of them draws, so their
    // order on the node does not change how it looks.
    for (const auto& component : node.components) {
        if (!component->live) continue;
        subtreeAlpha *= component->SubtreeAlpha();
        clips = clips || component->ClipsSubtree();
    }
    if (subtreeAlpha <= 0.002f) return;
    DrawContext context(list, node, subtreeAlpha);
    for (const auto& component : node.components)
        if (component->live) component->Draw(context);
    // The clip covers the children only; the node's own components have already drawn without it.
    if (clips) list.PushClip(node.WorldBounds());
    for (const auto& child : node.children) DrawNode(*child, list, subtreeAlpha);
    if (clips) list.PopClip();
}

Node* World::HitTest(Vec2 pixel) const {
    // Positions may have changed since the last draw, and the test must see the current ones. It
    // costs nothing when layout is clean.
    const_cast<World*>(this)->Layout();
    // Persistent nodes are drawn above the scene, so they get the pixel first.
    if (Node* hit = HitTestNode(*persistentRoot, pixel)) return hit;
    return HitTestNode(*sceneRoot, pixel);
}

Node* World::HitTestNode(Node& node, Vec2 pixel) const {
    if (!node.activeInHierarchy || node.pendingDestroy) return nullptr;
    bool clips = false;
    bool target = false;
    for (const auto& component : node.components) {
        if (!component->live) continue;
        // One such component takes the node and all its children out of the test, and the pixel
        // goes on to whatever lies behind.
        if (!component->AllowsRaycastsInSubtree()) return nullptr;
        clips = clips || component->ClipsSubtree();
        target = target || component->IsRaycastTarget();
    }
    // The point test is skipped for nodes that neither clip nor take input; their children are
    // still searched, since they may reach outside the parent.
    const bool inside = (clips || target) && node.ContainsScreenPoint(pixel);
    if (clips && !inside) return nullptr;
    // Last child is drawn last, so it is on top.
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it)
        if (Node* hit = HitTestNode(**it, pixel)) return hit;
    return target && inside ? &node : nullptr;
}

void World::PointerDown(int pointerId, Vec2 pixel) { input->Down(pointerId, pixel); }
void World::PointerMove(int pointerId, Vec2 pixel) { input->Move(pointerId, pixel); }
void World::PointerUp(int pointerId, Vec2 pixel) { input->Up(pointerId, pixel); }
void World::PointerCancelAll() { input->CancelAll(); }
void World::Scroll(Vec2 pixel, Vec2 wheelDelta) { input->Scroll(pixel, wheelDelta); }

void World::TextInput(std::string_view utf8) {
    if (focus != nullptr) focus->OnTextInput(utf8);
}

// With a focused field, Escape only drops the focus; it takes a second press to reach backPressed.
void World::KeyDown(Key key) {
    if (focus != nullptr) {
        if (key == Key::Escape) {
            SetFocus(nullptr);
        } else {
            focus->OnKey(key);
        }
        return;
    }
    if (key == Key::Escape) backPressed.Emit();
}

void World::SetFocus(Component* component) {
    if (focus == component) return;
    Component* previous = focus;
    // Changed before the callback, so OnFocusLost already sees the new holder through Focus().
    focus = component;
    if (previous != nullptr) previous->OnFocusLost();
    MarkVisualDirty();
}

// Clears the focus without calling OnFocusLost.
void World::ForgetComponent(const Component& component) {
    input->Forget(component);
    if (focus == &component) focus = nullptr;
}

void World::ScheduleDestroy(Node& node) {
    pendingDestroy.push_back(&node);
    MarkLayoutDirty();
}

void World::DestroyPending() {
    while (!pendingDestroy.empty()) {
        // Hooks run by DestroyNow may schedule more nodes. Taking the list away lets them append
        // without disturbing the loop below, and the outer loop picks them up.
        std::vector<Node*> batch = std::move(pendingDestroy);
        pendingDestroy.clear();
        // Keep only the tops of pending subtrees, while every pointer is still valid: the others go
        // with their ancestor.
        std::erase_if(batch, [](Node* n) { return n->parent != nullptr && n->parent->IsDestroyed(); });
        for (Node* node : batch) DestroyNow(*node);
    }
}

// Order matters: deactivation, then the hooks from the deepest children up, then the release of
// the whole subtree by erasing it from its parent. The node must have a parent, so a root cannot
// be passed here.
void World::DestroyNow(Node& node) {
    if (node.activeInHierarchy) node.RunDeactivation();
    // By index: a hook may add nodes or components to the tree being torn down.
    const auto destroyHooks = [this](auto& self, Node& n) -> void {
        for (std::size_t i = n.children.size(); i-- > 0;) self(self, *n.children[i]);
        for (std::size_t i = n.components.size(); i-- > 0;) {
            Component& component = *n.components[i];
            if (component.awoken) component.OnDestroy();
            // Stopped after OnDestroy, so routines and tweens the hook itself started under this
            // owner are caught too.
            loop.Routines().StopOwnedBy(&component);
            loop.Tweens().KillOwnedBy(&component);
            ForgetComponent(component);
        }
        loop.Routines().StopOwnedBy(&n);
        loop.Tweens().KillOwnedBy(&n);
    };
    destroyHooks(destroyHooks, node);
    Node* parent = node.parent;
    auto& siblings = parent->children;
    // Searched for only now, because the hooks may have changed the sibling list and moved its
    // positions.
    const auto it = std::find_if(siblings.begin(), siblings.end(), [&node](const auto& c) { return c.get() == &node; });
    if (it != siblings.end()) siblings.erase(it);
    MarkLayoutDirty();
}

}  // namespace engine
