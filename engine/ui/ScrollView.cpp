/*
 * Turns drags, wheel steps and leftover velocity into movement of a content node. The offset is
 * read back from the content's rectangle instead of being stored, so the two cannot drift apart,
 * and changes pass through SetOffset, which also tells listeners. A drag runs from OnBeginDrag
 * through OnDrag to OnEndDrag, which hands the smoothed speed to Update; Update then coasts or
 * springs back until both axes rest.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kStopSpeed = 1.0f;  // canvas units per second

// The result keeps the sign of the overshoot and approaches the view size without reaching it.
float RubberBand(float overshoot, float viewSize) {
    // The further past the edge, the less the content follows the finger.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overshoot) * 0.55f / viewSize + 1)) * viewSize * (overshoot < 0 ? -1.0f : 1.0f);
}

}  // namespace

void ScrollView::SetContent(Node* node) {
    content = node;
    MarkLayoutDirty();
}

Vec2 ScrollView::ViewportSize() const { return GetNode().Size(); }

Vec2 ScrollView::ContentSize() const {
    const Node* node = content.Get();
    return node != nullptr ? node->Size() : Vec2{};
}

Vec2 ScrollView::MaxOffset() const {
    const Vec2 view = ViewportSize();
    const Vec2 size = ContentSize();
    return {std::max(0.0f, size.x - view.x), std::max(0.0f, size.y - view.y)};
}

Vec2 ScrollView::Offset() const {
    const Node* node = content.Get();
    if (node == nullptr) return {};
    // The content rests with its top-left corner at the viewport's; scrolling moves it up or left.
    const Rect rect = node->LocalRect();
    return {-rect.x, -rect.y};
}

void ScrollView::SetOffset(Vec2 offset) {
    Node* node = content.Get();
    if (node == nullptr) return;
    const Vec2 current = Offset();
    if (!horizontal) offset.x = current.x;
    if (!vertical) offset.y = current.y;
    if (offset == current) return;
    const Vec2 position = node->Transform().anchoredPosition;
    // Moving by the difference needs no knowledge of the content's anchors or pivot. It has to
    // come before the signal, so that listeners read the new offset.
    node->SetPosition({position.x - (offset.x - current.x), position.y - (offset.y - current.y)});
    onValueChanged.Emit(NormalizedPosition());
}

Vec2 ScrollView::NormalizedPosition() const {
    const Vec2 max = MaxOffset();
    const Vec2 offset = Offset();
    // Content that fits its viewport reports left and top. Otherwise, with 400 to scroll, an
    // offset of 100 gives a vertical value of 0.75.
    return {max.x > 0 ? std::clamp(offset.x / max.x, 0.0f, 1.0f) : 0,
            max.y > 0 ? 1 - std::clamp(offset.y / max.y, 0.0f, 1.0f) : 1};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    const Vec2 max = MaxOffset();
    SetOffset({std::clamp(position.x, 0.0f, 1.0f) * max.x, (1 - std::clamp(position.y, 0.0f, 1.0f)) * max.y});
    StopMovement();
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({NormalizedPosition().x, value});
}

Vec2 ScrollView::Overshoot(Vec2 offset) const {
    const Vec2 max = MaxOffset();
    // Signed distance past the nearer edge: with a limit of 400, -30 gives -30, 450 gives 50 and
    // 200 gives 0.
    const auto axis = [](float value, float limit) {
        if (value < 0) return value;
        if (value > limit) return value - limit;
        return 0.0f;
    };
    return {axis(offset.x, max.x), axis(offset.y, max.y)};
}

Vec2 ScrollView::ToUnits(Vec2 pixels) const {
    const float scale = GetWorld().CanvasScale();
    return scale > 0 ? Vec2{pixels.x / scale, pixels.y / scale} : pixels;
}

void ScrollView::Move(Vec2 offset) {
    if (movement == Movement::Clamped) {
        const Vec2 max = MaxOffset();
        offset = {std::clamp(offset.x, 0.0f, max.x), std::clamp(offset.y, 0.0f, max.y)};
    }
    SetOffset(offset);
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
    dragging = true;
    velocity = {0, 0};
    dragVelocity = {0, 0};
    lastDragTime = GetWorld().Loop().Time().realtime;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!dragging) return;
    const Vec2 delta = ToUnits(event.delta);
    // Dragging down shows what is above: the offset goes the other way.
    Vec2 wanted = Offset() - Vec2{horizontal ? delta.x : 0, vertical ? delta.y : 0};
    if (movement == Movement::Elastic) {
        const Vec2 over = Overshoot(wanted);
        const Vec2 view = ViewportSize();
        // Swaps the raw overshoot for the damped one, so a wanted offset of -100 in a 500 view
        // becomes about -49.5.
        if (over.x != 0) wanted.x -= over.x - RubberBand(over.x, view.x);
        if (over.y != 0) wanted.y -= over.y - RubberBand(over.y, view.y);
    }
    const Vec2 before = Offset();
    Move(wanted);
    const double now = GetWorld().Loop().Time().realtime;
    // The floor keeps two events with the same time from dividing by zero; 5 units then count as
    // 1200 per second.
    const double elapsed = std::max(1.0 / 240.0, now - lastDragTime);
    lastDragTime = now;
    // Measured from what the content did, not the finger, so damping and clamping slow the fling
    // too.
    const Vec2 moved = Offset() - before;
    const Vec2 instant{static_cast<float>(moved.x / elapsed), static_cast<float>(moved.y / elapsed)};
    // Smooth over a few frames so one jittery event does not decide the fling.
    dragVelocity = dragVelocity * 0.5f + instant * 0.5f;
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    if (!dragging) return;
    dragging = false;
    velocity = dragVelocity;
    MarkVisualDirty();
}

void ScrollView::OnScroll(Vec2 wheelDelta) {
    StopMovement();
    const Vec2 max = MaxOffset();
    Vec2 offset = Offset();
    // The wheel stays within the edges even in elastic mode; a delta of -1 scrolls 120 further
    // down by default.
    if (vertical) offset.y = std::clamp(offset.y - wheelDelta.y * wheelSensitivity, 0.0f, max.y);
    if (horizontal) offset.x = std::clamp(offset.x + wheelDelta.x * wheelSensitivity, 0.0f, max.x);
    SetOffset(offset);
}

void ScrollView::OnDisable() {
    dragging = false;
    velocity = {0, 0};
}

void ScrollView::Update(double deltaTime) {
    if (dragging || !content || deltaTime <= 0) return;
    const float dt = static_cast<float>(deltaTime);
    Vec2 offset = Offset();
    const Vec2 over = Overshoot(offset);
    // Content that shrank under a clamped view leaves it past the end: back inside at once.
    if (movement == Movement::Clamped && over != Vec2{}) {
        StopMovement();
        Move(offset);
        return;
    }
    Vec2 next = offset;
    for (int axis = 0; axis < 2; ++axis) {
        float& v = axis == 0 ? velocity.x : velocity.y;
        float& position = axis == 0 ? next.x : next.y;
        const float overshoot = axis == 0 ? over.x : over.y;
        if (overshoot != 0 && movement == Movement::Elastic) {
            // Critically damped pull back inside, settling in about `elasticity` seconds.
            const float target = position - overshoot;
            const float omega = 2.0f / std::max(0.01f, elasticity);
            // At 50 past the edge and at rest, with elasticity 0.1 and a step of 1/60 second,
            // omega is 20 and the overshoot falls to about 47.8 in the first step.
            const float x = position - target;
            const float e = std::exp(-omega * dt);
            const float temp = (v + omega * x) * dt;
            v = (v - omega * temp) * e;
            position = target + (x + temp) * e;
            // The exponential only nears the edge, so the last half unit is closed outright to let
            // the spring end.
            if (std::fabs(position - target) < 0.5f) {
                position = target;
                v = 0;
            }
        } else if (v != 0) {
            // Raising the rate to the step's length makes the slowing independent of frame rate:
            // at the default rate 1000 becomes about 135 after a second.
            v *= std::pow(decelerationRate, dt);
            if (std::fabs(v) < kStopSpeed) v = 0;
            position += v * dt;
        }
    }
    // One move for both axes, so listeners get a single signal per step.
    if (next != offset) Move(next);
}

}  // namespace engine
