#pragma once

#include <unordered_map>

#include "engine/scene/PointerEvent.h"

namespace engine {

class Component;
class Node;
class World;

// Turns raw pointer events into presses, clicks and drags on components. A press goes to the first
// component from the node under the pointer up to the root that handles presses; once the pointer
// has moved further than the drag threshold, the first one that handles drags takes over and the
// press is cancelled, so a button inside a scroll view lets the view scroll.
class InputRouter {
public:
    explicit InputRouter(World& owner) : world(owner) {}

    void Down(int pointerId, Vec2 pixel);
    void Move(int pointerId, Vec2 pixel);
    void Up(int pointerId, Vec2 pixel);
    void CancelAll();
    void Scroll(Vec2 pixel, Vec2 wheelDelta);
    // A component going away must not receive the rest of a press.
    void Forget(const Component& component);

    static constexpr float kDragThresholdPixels = 12;

private:
    struct Press {
        PointerEvent event;
        Node* hit = nullptr;
        Component* pressTarget = nullptr;
        Component* dragTarget = nullptr;
        bool dragging = false;
    };

    // The press of this pointer moved to `pixel`, or nullptr when it has none.
    Press* Follow(int pointerId, Vec2 pixel);

    World& world;
    std::unordered_map<int, Press> presses;
};

}  // namespace engine
