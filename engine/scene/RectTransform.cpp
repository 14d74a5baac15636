/*
 * Turns anchors, pivot and size delta into a rectangle in the parent's space, and builds the two
 * common set-ups, stretched and fixed, so that Resolve gives back the margins or size asked for.
 */
#include "engine/scene/RectTransform.h"

namespace engine {

// Stretch(10, 0, 20, 0) in a parent 200 wide gives sizeDelta.x -30 and anchoredPosition.x -5: the
// width is 170, the pivot lands at 95 and the left edge at 95 - 85 = 10, which leaves 20 on the
// right.
Rect RectTransform::Resolve(Vec2 parentSize) const {
    const Vec2 spanStart{parentSize.x * anchorMin.x, parentSize.y * anchorMin.y};
    const Vec2 span{parentSize.x * (anchorMax.x - anchorMin.x), parentSize.y * (anchorMax.y - anchorMin.y)};
    const Vec2 size{span.x + sizeDelta.x, span.y + sizeDelta.y};
    const Vec2 pivotPosition{spanStart.x + span.x * pivot.x + anchoredPosition.x,
                             spanStart.y + span.y * pivot.y + anchoredPosition.y};
    return {pivotPosition.x - size.x * pivot.x, pivotPosition.y - size.y * pivot.y, size.x, size.y};
}

RectTransform RectTransform::Stretch(float left, float top, float right, float bottom) {
    RectTransform t;
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    t.pivot = {0.5f, 0.5f};
    t.sizeDelta = {-(left + right), -(top + bottom)};
    t.anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
    return t;
}

// Equal anchors make the span zero, so sizeDelta alone is the size whatever the parent measures.
RectTransform RectTransform::Fixed(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
    RectTransform t;
    t.anchorMin = anchor;
    t.anchorMax = anchor;
    t.pivot = pivotPoint;
    t.anchoredPosition = position;
    t.sizeDelta = size;
    return t;
}

}  // namespace engine
