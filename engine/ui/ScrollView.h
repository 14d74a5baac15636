#pragma once

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeRef.h"

namespace engine {

class Node;

// Scrolls its content child inside its own rectangle (the viewport), which clips it. Dragging
// moves the content; on release it keeps its velocity and slows down; past an edge it is pulled
// back elastically. Normalised positions follow the common convention: vertical 1 is the top,
// 0 the bottom; horizontal 0 is the left.
class ScrollView : public Component {
public:
    enum class Movement { Elastic, Clamped };

    explicit ScrollView(Node* scrolled = nullptr) : content(scrolled) {}

    void SetContent(Node* node);
    // Null once the content has been destroyed.
    Node* Content() const { return content.Get(); }

    bool horizontal = false;
    bool vertical = true;
    Movement movement = Movement::Elastic;
    float elasticity = 0.1f;         // seconds to settle back inside
    float decelerationRate = 0.135f; // velocity kept after one second
    float wheelSensitivity = 120;    // canvas units per wheel notch

    // Fired with the normalised position whenever the content moves.
    Signal<Vec2> onValueChanged;

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value);
    Vec2 Velocity() const { return velocity; }
    void StopMovement() { velocity = {0, 0}; }
    bool Dragging() const { return dragging; }

    // How far the content is scrolled, in canvas units from its top-left resting place.
    Vec2 Offset() const;
    void SetOffset(Vec2 offset);
    Vec2 ViewportSize() const;
    Vec2 ContentSize() const;

    bool ClipsSubtree() const override { return true; }
    bool IsRaycastTarget() const override { return true; }
    unsigned PointerHandling() const override { return HandlesDrag | HandlesScroll; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnScroll(Vec2 wheelDelta) override;

protected:
    void Update(double deltaTime) override;
    void OnDisable() override;

private:
    Vec2 MaxOffset() const;
    Vec2 Overshoot(Vec2 offset) const;
    Vec2 ToUnits(Vec2 pixels) const;
    void Move(Vec2 offset);

    NodeRef content;
    Vec2 velocity;       // canvas units per second, in offset terms
    Vec2 dragVelocity;
    bool dragging = false;
    double lastDragTime = 0;
};

}  // namespace engine
