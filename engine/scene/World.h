#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/PointerEvent.h"

namespace engine {

class InputRouter;

// The node tree of a run: the current scene under one root, persistent nodes under another, the
// canvas that maps canvas units to pixels, and the tree's parts of each frame (update, layout,
// draw, deferred destruction, input).
class World {
public:
    explicit World(FrameLoop& loop);
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    FrameLoop& Loop() const { return loop; }

    // Everything of the current scene lives under SceneRoot; a scene load replaces it. Nodes under
    // PersistentRoot survive scene loads and are drawn above the scene.
    Node& SceneRoot() { return *sceneRoot; }
    Node& PersistentRoot() { return *persistentRoot; }
    void DontDestroyOnLoad(Node& node) { node.SetParent(*persistentRoot); }
    // Destroys every node of the current scene (hidden first); persistent nodes stay.
    void ClearScene();

    // "Gameplay/Keyboard/Key 3": the first match, the scene before persistent nodes.
    Node* Find(std::string_view path) const;

    // Canvas: the roots span `size` canvas units, drawn `scale` pixels per unit from `offset`.
    void SetCanvas(Vec2 size, float scale, Vec2 offset = {});
    Vec2 CanvasSize() const { return canvasSize; }
    float CanvasScale() const { return canvasScale; }

    // Frame phases, called by the application in the frame loop's order.
    void Update(double deltaTime);
    void Layout();
    void Draw(DrawList& list);
    void DestroyPending();

    // The topmost node under a pixel that takes input, or nullptr.
    Node* HitTest(Vec2 pixel) const;

    // Input, in output pixels.
    void PointerDown(int pointerId, Vec2 pixel);
    void PointerMove(int pointerId, Vec2 pixel);
    void PointerUp(int pointerId, Vec2 pixel);
    void PointerCancelAll();
    void Scroll(Vec2 pixel, Vec2 wheelDelta);
    void TextInput(std::string_view utf8);
    // Escape without a focused field is the back key.
    void KeyDown(Key key);
    Signal<> backPressed;

    void SetFocus(Component* component);
    Component* Focus() const { return focus; }

    void MarkLayoutDirty() { layoutDirty = true; visualDirty = true; }
    void MarkVisualDirty() { visualDirty = true; }
    bool LayoutDirty() const { return layoutDirty; }
    // True when something changed since the last Draw: a window redraws only then.
    bool VisualDirty() const { return visualDirty; }

private:
    friend class Node;
    friend class Component;

    void ScheduleDestroy(Node& node);
    void ForgetComponent(const Component& component);
    void LayoutNode(Node& node, Vec2 parentSize, const Transform2D& parentTransform);
    void DrawNode(const Node& node, DrawList& list, float alpha) const;
    Node* HitTestNode(Node& node, Vec2 pixel) const;
    void CollectLive(Node& node);
    void DestroyNow(Node& node);

    FrameLoop& loop;
    std::unique_ptr<Node> sceneRoot;
    std::unique_ptr<Node> persistentRoot;
    std::unique_ptr<InputRouter> input;
    Vec2 canvasSize{1080, 1920};
    float canvasScale = 1;
    Vec2 canvasOffset;
    bool layoutDirty = true;
    bool visualDirty = true;
    std::vector<Node*> pendingDestroy;
    std::vector<Component*> liveScratch;
    Component* focus = nullptr;
};

}  // namespace engine
