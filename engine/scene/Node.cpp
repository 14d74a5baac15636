/*
 * Implements a tree in which parents own their children, and keeps two activity flags per node:
 * its own, and the one that also counts its ancestors. Showing, hiding and moving all meet in
 * RefreshActivity, which compares the two and wakes or stops the components of the subtree.
 * Changes to placement only mark the world's layout dirty; the readers of computed rectangles and
 * transforms run the layout when it is needed. Destroy sets a mark and hands the node to the
 * world.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

Node::Node(World& owner, Node* parentNode, std::string nodeName, bool active)
    : world(&owner), parent(parentNode), name(std::move(nodeName)), activeSelf(active) {
    activeInHierarchy = active && (parent == nullptr || parent->activeInHierarchy);
}

// The slot is shared and can outlive the node, so it is emptied here; whoever still holds it then
// reads nullptr instead of a freed node.
Node::~Node() {
    if (refSlot) *refSlot = nullptr;
}

std::shared_ptr<Node* const> Node::RefSlot() {
    if (!refSlot) refSlot = std::make_shared<Node*>(this);
    return refSlot;
}

std::string Node::Path() const {
    std::vector<const std::string*> names;
    // The node without a parent is left out, so the path of a root is empty.
    for (const Node* n = this; n != nullptr && n->parent != nullptr; n = n->parent) names.push_back(&n->name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

Node& Node::CreateChild(std::string childName, bool active) {
    children.push_back(std::unique_ptr<Node>(new Node(*world, this, std::move(childName), active)));
    world->MarkLayoutDirty();
    return *children.back();
}

// Takes one segment per turn and follows the first child of that name without going back: with two
// children "A", only the first is searched for "A/B". An empty path gives this node, and a slash
// at the end is ignored.
Node* Node::Find(std::string_view relativePath) const {
    const Node* current = this;
    while (!relativePath.empty()) {
        const auto slash = relativePath.find('/');
        const std::string_view segment = relativePath.substr(0, slash);
        relativePath = slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
        const Node* next = nullptr;
        for (const auto& child : current->children) {
            if (child->name == segment && !child->pendingDestroy) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return const_cast<Node*>(current);
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* n = parent; n != nullptr; n = n->parent)
        if (n == &ancestor) return true;
    return false;
}

void Node::SetParent(Node& newParent, int siblingIndex) {
    if (parent == nullptr) {
        Log::Error("a root node cannot be moved");
        return;
    }
    // Moving a node under itself or its own descendant would make a cycle cut off from the root.
    if (&newParent == this || newParent.IsDescendantOf(*this) || newParent.world != world) {
        Log::Error("cannot move '" + Path() + "' under '" + newParent.Path() + "'");
        return;
    }
    auto& siblings = parent->children;
    const auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the slot is erased, or the erase would free this node. The
    // index counts the siblings left after removal: in A, B, C, moving A to index 1 of the same
    // parent gives B, A, C.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent = &newParent;
    auto& target = newParent.children;
    const bool append = siblingIndex < 0 || siblingIndex >= static_cast<int>(target.size());
    target.insert(append ? target.end() : target.begin() + siblingIndex, std::move(self));

    RefreshActivity();
}

int Node::SiblingIndex() const {
    if (parent == nullptr) return 0;
    const auto& siblings = parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    if (parent == nullptr) return;
    auto& siblings = parent->children;
    const int from = SiblingIndex();
    const int last = static_cast<int>(siblings.size()) - 1;
    // Any index out of range means last place, which is how SetAsLastSibling works with -1.
    const int to = index < 0 || index > last ? last : index;
    if (from == to) return;
    std::unique_ptr<Node> self = std::move(siblings[static_cast<std::size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    // After the erase, inserting at the target index gives exactly that final place: in A, B, C,
    // D, moving 0 to 2 leaves B, C, D and then B, C, A, D.
    siblings.insert(siblings.begin() + to, std::move(self));
    world->MarkLayoutDirty();
}

void Node::SetActive(bool active) {
    if (activeSelf == active) return;
    activeSelf = active;
    RefreshActivity();
}

void Node::RefreshActivity() {
    // A node waiting to be destroyed can still be hidden through here, but not shown again.
    const bool shouldBeActive = activeSelf && (parent == nullptr || parent->activeInHierarchy);
    if (shouldBeActive && !activeInHierarchy && !IsDestroyed()) {
        MarkSubtreeActive(true);
        RunActivation();
    } else if (!shouldBeActive && activeInHierarchy) {
        RunDeactivation();
    }
    world->MarkLayoutDirty();
}

// Flags first, hooks after: while the hooks run, every node already reports where it ends up.
void Node::MarkSubtreeActive(bool active) {
    // Showing skips a child whose own flag is off, with all that is under it; hiding clears the
    // whole subtree.
    activeInHierarchy = active;
    for (auto& child : children)
        if (!active || child->activeSelf) child->MarkSubtreeActive(active);
}

void Node::RunActivation() {
    // Parents before children. A hook may hide or destroy part of the tree, so liveness is
    // checked again before each step. The children are taken before any of them runs: a hook may
    // move its node among its siblings, and a child created meanwhile woke when it was added.
    if (!activeInHierarchy || pendingDestroy) return;
    // The size is read again each turn because a hook may add components. One that is already live
    // is passed over by BecomeLive.
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!activeInHierarchy) return;
        components[i]->BecomeLive();
    }
    std::vector<Node*> shown;
    shown.reserve(children.size());
    for (auto& child : children) shown.push_back(child.get());
    for (Node* child : shown) child->RunActivation();
}

void Node::RunDeactivation() {
    std::vector<Node*> shown;
    const auto collect = [&shown](auto& self, Node& n) -> void {
        if (!n.activeInHierarchy) return;
        shown.push_back(&n);
        for (auto& child : n.children) self(self, *child);
    };
    // The list must be gathered before the flags are cleared, since the walk uses them to tell
    // which nodes were shown. StopBeingLive goes by the component's own live flag, so it still
    // works afterwards.
    collect(collect, *this);
    MarkSubtreeActive(false);
    // The exact reverse of showing: the last node shown is hidden first. By index: a hook may add
    // components, which wake only when shown again.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        Node& n = **it;
        for (std::size_t c = n.components.size(); c-- > 0;) n.components[c]->StopBeingLive();
        n.StopAllRoutines();
    }
}

void Node::Attach(std::unique_ptr<Component> component) {
    // The link to the node and the place in the list come before waking, because BecomeLive reads
    // the node and the hooks may look for the component there.
    component->attachedNode = this;
    components.push_back(std::move(component));
    Component& added = *components.back();
    if (activeInHierarchy && !IsDestroyed()) added.BecomeLive();
    world->MarkLayoutDirty();
}

void Node::Destroy() {
    if (IsDestroyed()) return;
    if (parent == nullptr) {
        Log::Error("a root node cannot be destroyed");
        return;
    }
    // Only the top of the subtree is marked; IsDestroyed looks up through the parents, so
    // everything below counts as destroyed too.
    pendingDestroy = true;
    world->ScheduleDestroy(*this);
}

bool Node::IsDestroyed() const {
    for (const Node* n = this; n != nullptr; n = n->parent)
        if (n->pendingDestroy) return true;
    return false;
}

void Node::SetTransform(const RectTransform& transform) {
    rectTransform = transform;
    world->MarkLayoutDirty();
}

void Node::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    rectTransform.anchorMin = anchorMin;
    rectTransform.anchorMax = anchorMax;
    world->MarkLayoutDirty();
}

void Node::SetPivot(Vec2 pivot) {
    rectTransform.pivot = pivot;
    world->MarkLayoutDirty();
}

void Node::SetPosition(Vec2 anchoredPosition) {
    rectTransform.anchoredPosition = anchoredPosition;
    world->MarkLayoutDirty();
}

void Node::SetSize(Vec2 sizeDelta) {
    rectTransform.sizeDelta = sizeDelta;
    world->MarkLayoutDirty();
}

void Node::SetScale(Vec2 scale) {
    rectTransform.scale = scale;
    world->MarkLayoutDirty();
}

void Node::SetRotation(float degrees) {
    rectTransform.rotation = degrees;
    world->MarkLayoutDirty();
}

Vec2 Node::Size() const {
    const Rect rect = LocalRect();
    return {rect.width, rect.height};
}

Rect Node::LocalRect() const {
    // Several changes in a row cost one layout, run at the first read after them.
    if (world->LayoutDirty()) world->Layout();
    return localRect;
}

const Transform2D& Node::WorldTransform() const {
    if (world->LayoutDirty()) world->Layout();
    return worldTransform;
}

Rect Node::WorldBounds() const {
    const Transform2D& t = WorldTransform();
    // Rotation can put any corner at an extreme, so all four are compared: a 40 by 20 rectangle
    // turned by 90 degrees at scale 1 gives a box 20 wide and 40 high.
    const Vec2 corners[4] = {t.Apply({0, 0}), t.Apply({localRect.width, 0}), t.Apply({0, localRect.height}),
                             t.Apply({localRect.width, localRect.height})};
    float left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Vec2& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

bool Node::ContainsScreenPoint(Vec2 pixel) const {
    Transform2D inverse;
    // A transform that cannot be inverted contains no point.
    if (!WorldTransform().Invert(inverse)) return false;
    const Vec2 local = inverse.Apply(pixel);
    // The right and bottom edges are outside: with width 100, x 0 is in and x 100 is not, so
    // neighbours that touch do not both claim the shared edge.
    return local.x >= 0 && local.y >= 0 && local.x < localRect.width && local.y < localRect.height;
}

RoutineId Node::StartRoutine(Routine routine) {
    // A hidden node has already had its stop on hiding, so a routine started now would outlive
    // that; 0 is returned instead.
    if (!activeInHierarchy || IsDestroyed()) {
        Log::Warning("routine not started: '" + Path() + "' is not shown");
        return 0;
    }
    return world->Loop().Routines().Start(std::move(routine), this);
}

void Node::StopAllRoutines() { world->Loop().Routines().StopOwnedBy(this); }

}  // namespace engine
