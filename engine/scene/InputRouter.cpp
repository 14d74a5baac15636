/*
 * Keeps one Press per pointer id and decides which component hears its events. Down picks the
 * press and drag targets once, Move may turn the press into a drag, and Up ends it with a drag end
 * or a pointer up and perhaps a click. Handlers may change the tree while they run, so Forget can
 * null the stored targets and they are tested again afterwards.
 */
#include "engine/scene/InputRouter.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

Component* FindHandler(Node* from, unsigned kind) {
    for (Node* n = from; n != nullptr; n = n->Parent())
        for (const auto& component : n->Components())
            if (component->IsLive() && (component->PointerHandling() & kind) != 0) return component.get();
    return nullptr;
}

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void InputRouter::Down(int pointerId, Vec2 pixel) {
    // A second down for an id still held ends the old press first, so its targets hear their up or
    // drag end.
    if (presses.contains(pointerId)) Up(pointerId, pixel);
    Press& press = presses[pointerId];
    press.event = {pointerId, pixel, pixel, {0, 0}};
    press.hit = world.HitTest(pixel);
    press.pressTarget = FindHandler(press.hit, Component::HandlesPress);
    press.dragTarget = FindHandler(press.hit, Component::HandlesDrag);
    // Focus is dropped before the press is delivered, so the handler can take it. Pressing the
    // focused component itself keeps its focus.
    if (world.Focus() != nullptr && world.Focus() != press.pressTarget) world.SetFocus(nullptr);
    if (press.pressTarget != nullptr) press.pressTarget->OnPointerDown(press.event);
}

InputRouter::Press* InputRouter::Follow(int pointerId, Vec2 pixel) {
    const auto it = presses.find(pointerId);
    if (it == presses.end()) return nullptr;
    Press& press = it->second;
    press.event.delta = pixel - press.event.position;
    press.event.position = pixel;
    return &press;
}

void InputRouter::Move(int pointerId, Vec2 pixel) {
    Press* tracked = Follow(pointerId, pixel);
    if (tracked == nullptr) return;
    Press& press = *tracked;
    if (press.dragging) {
        if (press.dragTarget != nullptr) press.dragTarget->OnDrag(press.event);
        return;
    }
    // Measured from the press position, not the last move, so slow small steps add up. A distance
    // of exactly 12 is still a press.
    if (press.dragTarget == nullptr || Distance(pixel, press.event.pressPosition) <= kDragThresholdPixels) return;
    press.dragging = true;
    // A component that handles both kinds is not told of a cancel, since it carries on with the
    // drag.
    if (Component* cancelled = press.pressTarget; cancelled != nullptr && cancelled != press.dragTarget) {
        press.pressTarget = nullptr;
        cancelled->OnPointerCancel();
    }
    press.pressTarget = nullptr;
    // The first drag event carries the whole way from the press, so nothing of the move is lost.
    PointerEvent first = press.event;
    // Pressed at x 100, then moved to 108 and 115: the event's own delta is 7, but this one is 15.
    first.delta = pixel - press.event.pressPosition;
    if (press.dragTarget != nullptr) press.dragTarget->OnBeginDrag(first);
    if (press.dragTarget != nullptr) press.dragTarget->OnDrag(first);
}

void InputRouter::Up(int pointerId, Vec2 pixel) {
    Press* tracked = Follow(pointerId, pixel);
    if (tracked == nullptr) return;
    Press& press = *tracked;
    if (press.dragging) {
        if (press.dragTarget != nullptr) press.dragTarget->OnEndDrag(press.event);
    } else if (press.pressTarget != nullptr) {
        press.pressTarget->OnPointerUp(press.event);
        // Forget() clears the target if the up handler hid it.
        if (Component* target = press.pressTarget) {
            Node* released = world.HitTest(pixel);
            const Node& pressed = target->GetNode();
            if (released != nullptr && (released == &pressed || released->IsDescendantOf(pressed)))
                target->OnPointerClick(press.event);
        }
    }
    presses.erase(pointerId);
}

void InputRouter::CancelAll() {
    for (auto& [id, press] : presses) {
        // A dragging press has already lost its press target, so it gets the drag end and no
        // cancel.
        if (press.dragging && press.dragTarget != nullptr) press.dragTarget->OnEndDrag(press.event);
        if (press.pressTarget != nullptr) press.pressTarget->OnPointerCancel();
    }
    presses.clear();
}

void InputRouter::Scroll(Vec2 pixel, Vec2 wheelDelta) {
    if (Component* target = FindHandler(world.HitTest(pixel), Component::HandlesScroll)) target->OnScroll(wheelDelta);
}

void InputRouter::Forget(const Component& component) {
    for (auto& [id, press] : presses) {
        if (press.pressTarget == &component) press.pressTarget = nullptr;
        if (press.dragTarget == &component) press.dragTarget = nullptr;
    }
}

}  // namespace engine
