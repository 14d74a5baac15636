#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform2D.h"

namespace engine {

class World;

// A named node of the tree: children in order, components, an active flag and a rectangle.
// Nodes are created by their parent (CreateChild) and owned by it; Destroy() removes one at the
// end of the frame. See Component for the lifecycle and its order.
class Node {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }
    // "Gameplay/Keyboard/Key 3": names from the top of the tree (the world's own roots excluded).
    std::string Path() const;

    World& GetWorld() const { return *world; }
    Node* Parent() const { return parent; }

    // Tree. A child created under a live parent is live at once (its components wake as they are
    // added): create a screen inactive, build it, then show it.
    Node& CreateChild(std::string childName, bool active = true);
    std::size_t ChildCount() const { return children.size(); }
    Node& Child(std::size_t index) const { return *children[index]; }
    // The first descendant along a relative path ("Keyboard/Key 3"), or nullptr.
    Node* Find(std::string_view relativePath) const;
    void SetParent(Node& newParent, int siblingIndex = -1);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    bool IsDescendantOf(const Node& ancestor) const;

    // Activity.
    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components)
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n != nullptr; n = n->parent)
            if (auto* match = n->GetComponent<T>()) return match;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Removed with its subtree at the end of the frame (hidden first if shown). From now on it
    // takes no input, no update and is not drawn.
    void Destroy();
    bool IsDestroyed() const;

    // Placement in the parent (canvas units). Every change marks layout dirty.
    const RectTransform& Transform() const { return rectTransform; }
    void SetTransform(const RectTransform& transform);
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    void SetPivot(Vec2 pivot);
    void SetPosition(Vec2 anchoredPosition);
    void SetSize(Vec2 sizeDelta);
    void SetScale(Vec2 scale);
    void SetRotation(float degrees);
    // For layout groups during the layout pass: no new dirty mark.
    void SetTransformFromLayout(const RectTransform& transform) { rectTransform = transform; }

    // Computed by layout (reading them brings layout up to date first).
    Vec2 Size() const;                           // own size in canvas units
    Rect LocalRect() const;                      // in the parent's space, canvas units
    const Transform2D& WorldTransform() const;   // own space (origin top-left) → output pixels
    Rect WorldBounds() const;                    // axis-aligned box in output pixels
    bool ContainsScreenPoint(Vec2 pixel) const;

    // A routine owned by the node: stopped when the node is hidden or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopAllRoutines();

private:
    friend class World;
    friend class Component;
    friend class NodeRef;

    // The one slot every NodeRef to this node shares; emptied when the node is freed.
    std::shared_ptr<Node* const> RefSlot();

    Node(World& owner, Node* parentNode, std::string nodeName, bool active);
    void Attach(std::unique_ptr<Component> component);
    // Shows or hides the subtree when its place in the hierarchy says it must change.
    void RefreshActivity();
    void MarkSubtreeActive(bool active);
    void RunActivation();
    void RunDeactivation();

    World* world;
    Node* parent;
    std::string name;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf;
    bool activeInHierarchy = false;
    bool pendingDestroy = false;

    RectTransform rectTransform;
    Rect localRect;                 // written by layout
    Transform2D worldTransform;     // written by layout
    std::shared_ptr<Node*> refSlot;  // made on the first NodeRef
};

}  // namespace engine
