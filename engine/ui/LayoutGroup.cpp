/*
 * Measures nodes, places the children of linear and grid groups, and resizes a node to its own
 * content. MeasureForLayout asks a node's group for its sizes, and a linear group measures its
 * children the same way, so sizes come up through nested groups by recursion. LayoutChildren then
 * turns sizes into rectangles that Place writes to the children's transforms. A grid gives its
 * children one fixed cell size and needs only their number. Inactive, destroyed and ignored
 * children take no part in measuring or placing, as both start from LaidOutChildren.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

std::vector<Node*> LaidOutChildren(const Node& node) {
    std::vector<Node*> children;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = node.Child(i);
        if (child.ActiveSelf() && !child.IsDestroyed() && !IgnoredByLayout(child)) children.push_back(&child);
    }
    return children;
}

// Places a child by its top-left corner, at a fixed size, in the parent's space.
void Place(Node& child, Vec2 topLeft, Vec2 size) {
    // Works on a copy that keeps the child's pivot and replaces its anchors, so a child that
    // stretched before is fixed to the parent's top-left corner from here on.
    RectTransform t = child.Transform();
    t.anchorMin = {0, 0};
    t.anchorMax = {0, 0};
    t.sizeDelta = size;
    // The anchored position is that of the pivot, not of the corner: a child 100 wide with its
    // left edge at 10 and a pivot of 0.5 gets x = 60.
    t.anchoredPosition = {topLeft.x + size.x * t.pivot.x, topLeft.y + size.y * t.pivot.y};
    child.SetTransformFromLayout(t);
}

float Component2(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }

// A child's size from its own placement in a parent of `parentSize`: during the layout pass its
// laid-out rectangle is last frame's (nothing at all the first time).
Vec2 OwnSize(const Node& child, Vec2 parentSize) {
    const Rect rect = child.Transform().Resolve(parentSize);
    return {rect.width, rect.height};
}

}  // namespace

bool IgnoredByLayout(const Node& node) {
    const auto* element = node.GetComponent<LayoutElement>();
    // A disabled element has no say, so its node is laid out like one without an element.
    return element != nullptr && element->Enabled() && element->ignoreLayout;
}

LayoutSizes MeasureForLayout(const Node& node) {
    const RectTransform& t = node.Transform();
    // A node that stretches has no size of its own to offer; a fixed one offers its size.
    Vec2 own{t.anchorMin.x == t.anchorMax.x ? t.sizeDelta.x : 0, t.anchorMin.y == t.anchorMax.y ? t.sizeDelta.y : 0};
    LayoutSizes sizes{{0, 0}, own, {0, 0}};
    // An enabled group takes precedence over a text on the same node; the text is measured only
    // when there is no such group.
    if (const auto* group = node.GetComponent<LayoutGroup>(); group != nullptr && group->Enabled()) {
        sizes.preferred = group->PreferredSize();
        sizes.min = group->MinSize();
    } else if (const auto* text = node.GetComponent<Text>(); text != nullptr && text->Enabled()) {
        // The width a label wants is its unwrapped one, or it would stay as narrow as it was laid
        // out last time; its height is the one at its current width (a stretching label's is its
        // laid-out one).
        const Vec2 unwrapped = text->PreferredSize(1e6f);
        const float width = t.anchorMin.x == t.anchorMax.x ? own.x : node.Size().x;
        // With no positive width to wrap at, the unwrapped height stands in.
        const float height = width > 0 ? text->PreferredSize(width).y : unwrapped.y;
        sizes.preferred = {unwrapped.x, height};
        sizes.min = {0, height};
    }
    // Comes last so that the element overrides what the group or text reported, one axis at a
    // time. Negative values leave the measured ones alone, while flexible is taken as it is.
    if (const auto* element = node.GetComponent<LayoutElement>(); element != nullptr && element->Enabled()) {
        if (element->minSize.x >= 0) sizes.min.x = element->minSize.x;
        if (element->minSize.y >= 0) sizes.min.y = element->minSize.y;
        if (element->preferredSize.x >= 0) sizes.preferred.x = element->preferredSize.x;
        if (element->preferredSize.y >= 0) sizes.preferred.y = element->preferredSize.y;
        sizes.flexible = element->flexible;
    }
    // Keeps preferred at or above min, even when an element sets only a large minimum.
    // LinearLayoutGroup relies on this when it shares out the room between the two.
    sizes.preferred.x = std::max(sizes.preferred.x, sizes.min.x);
    sizes.preferred.y = std::max(sizes.preferred.y, sizes.min.y);
    return sizes;
}

Vec2 LayoutGroup::AlignmentFraction() const {
    const int index = static_cast<int>(childAlignment);
    // Relies on the alignment values running row by row from 0 at the top left to 8 at the bottom
    // right. Index 5 gives column 2 and row 1, so the fraction is {1, 0.5}: right edge, middle
    // height.
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

// Adds the children up along the main axis and takes the largest across it, then adds the gaps and
// padding. Widths 50 and 70 in a horizontal group with spacing 10 need 130 before padding.
Vec2 LinearLayoutGroup::Measure(bool preferred) const {
    const int main = axis == Axis::Horizontal ? 0 : 1;
    float along = 0;
    float across = 0;
    const auto children = LaidOutChildren(GetNode());
    for (const Node* child : children) {
        const LayoutSizes sizes = MeasureForLayout(*child);
        const Vec2 size = preferred ? sizes.preferred : sizes.min;
        along += Component2(size, main);
        across = std::max(across, Component2(size, 1 - main));
    }
    // An empty group has no gaps; the unsigned size minus one would wrap there.
    if (children.size() > 1) along += spacing * static_cast<float>(children.size() - 1);
    const Vec2 inner = main == 0 ? Vec2{along, across} : Vec2{across, along};
    return {inner.x + padding.left + padding.right, inner.y + padding.top + padding.bottom};
}

Vec2 LinearLayoutGroup::PreferredSize() const { return Measure(true); }
Vec2 LinearLayoutGroup::MinSize() const { return Measure(false); }

void LinearLayoutGroup::LayoutChildren() {
    Node& node = GetNode();
    auto children = LaidOutChildren(node);
    // Beyond this point there is at least one child, which the gap count below depends on.
    if (children.empty()) return;
    // Reversed before measuring, so that sizes and along share their indices with children.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const int main = axis == Axis::Horizontal ? 0 : 1;
    const Vec2 size = node.Size();
    const Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const bool controlMain = main == 0 ? controlChildWidth : controlChildHeight;
    const bool controlCross = main == 0 ? controlChildHeight : controlChildWidth;
    const bool expandMain = main == 0 ? forceExpandWidth : forceExpandHeight;
    const bool expandCross = main == 0 ? forceExpandHeight : forceExpandWidth;

    std::vector<LayoutSizes> sizes;
    for (const Node* child : children) sizes.push_back(MeasureForLayout(*child));

    // Sizes along the main axis.
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    // Can be negative when padding and gaps exceed the node; the clamps further down then leave
    // children at their minimum or give them no extra room.
    const float available = Component2(inner, main) - gaps;
    std::vector<float> along(children.size());
    float minTotal = 0, preferredTotal = 0, flexibleTotal = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        minTotal += Component2(sizes[i].min, main);
        preferredTotal += Component2(sizes[i].preferred, main);
        // Forced expansion replaces the children's own flexible weights with equal ones.
        flexibleTotal += expandMain ? 1.0f : Component2(sizes[i].flexible, main);
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const float minimum = Component2(sizes[i].min, main);
        const float wanted = Component2(sizes[i].preferred, main);
        if (!controlMain) {
            // Sizes that the group does not control stay as the child's transform gives them,
            // resolved against the whole node without its padding.
            along[i] = Component2(OwnSize(*children[i], size), main);
        } else if (preferredTotal > available && preferredTotal > minTotal) {
            // Too little room: everyone gives up the same share of what they have above minimum.
            const float t = std::clamp((available - minTotal) / (preferredTotal - minTotal), 0.0f, 1.0f);
            // Example: minimums 20 and 20, preferred 100 and 60, 100 available. Then t = (100 -
            // 40) / (160 - 40) = 0.5 and the children get 60 and 40, which fills the room exactly.
            // When even the minimums do not fit, t is 0 and the row overflows.
            along[i] = minimum + (wanted - minimum) * t;
        } else {
            // Spare room is shared by weight: 100 spare with weights 1 and 3 adds 25 and 75. With
            // no weight at all, children keep their preferred size and the spare room is left to
            // the alignment. Children whose preferred sizes equal their minimums also come here
            // when space is short, with extra at 0.
            const float extra = std::max(0.0f, available - preferredTotal);
            const float weight = expandMain ? 1.0f : Component2(sizes[i].flexible, main);
            along[i] = wanted + (flexibleTotal > 0 ? extra * weight / flexibleTotal : 0);
        }
    }
    // Summed from the final sizes, as these may fill the room, fall short of it or exceed it.
    float used = gaps;
    for (float a : along) used += a;
    const Vec2 alignment = AlignmentFraction();
    // Alignment moves the whole run only when room is left: 200 used of 300, centred, starts 50
    // after the padding. A run that is too long starts at the padding and overflows at the far
    // end.
    float cursor = (main == 0 ? padding.left : padding.top) +
                   std::max(0.0f, Component2(inner, main) - used) * Component2(alignment, main);

    for (std::size_t i = 0; i < children.size(); ++i) {
        Node& child = *children[i];
        const float innerCross = Component2(inner, 1 - main);
        float across = Component2(OwnSize(child, size), 1 - main);
        // A controlled child fills the cross axis when expansion is forced and otherwise gets its
        // preferred size, capped at the inner room.
        if (controlCross) across = expandCross ? innerCross : std::min(innerCross, Component2(sizes[i].preferred, 1 - main));
        // Here the difference is not clamped, so an uncontrolled child larger than the room
        // overhangs according to its alignment, on both sides when centred.
        const float crossStart = (main == 0 ? padding.top : padding.left) +
                                 (innerCross - across) * Component2(alignment, 1 - main);
        const Vec2 topLeft = main == 0 ? Vec2{cursor, crossStart} : Vec2{crossStart, cursor};
        const Vec2 childSize = main == 0 ? Vec2{along[i], across} : Vec2{across, along[i]};
        Place(child, topLeft, childSize);
        cursor += along[i] + spacing;
    }
}

// Returns {columns, rows}. A fixed count or a fitted line settles one of them, and the other is
// rounded up to hold all the cells: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. With at
// least one child both are 1 or more.
std::pair<int, int> GridLayoutGroup::GridShape(int count, float innerWidth, float innerHeight) const {
    if (count <= 0) return {0, 0};
    // A constraint of zero or less would divide by zero below.
    const int n = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount: return {n, (count + n - 1) / n};
        case Constraint::FixedRowCount: return {(count + n - 1) / n, n};
        case Constraint::Flexible: break;
    }
    // How many cells fit along a line, between one and all of them (cells of no size all fit).
    const auto fitting = [count](float room, float cell, float gap) {
        const float pitch = cell + gap;
        if (!(pitch > 0)) return count;
        // The last cell needs no gap after it, so one gap is added to the room: cells of 100 with
        // gaps of 10 in 320 give 330 / 110 = 3. The small tolerance keeps a float rounding error
        // from losing a cell that fits exactly.
        const float fit = std::floor((room + gap + 0.001f) / pitch);
        // Compared as floats first, since a very large fit might not be representable as an int.
        // The lower bound of 1 keeps the divisors below above zero.
        return std::clamp(fit >= static_cast<float>(count) ? count : static_cast<int>(fit), 1, count);
    };
    if (startAxis == StartAxis::Horizontal) {
        const int used = fitting(innerWidth, cellSize.x, cellSpacing.x);
        return {used, (count + used - 1) / used};
    }
    const int used = fitting(innerHeight, cellSize.y, cellSpacing.y);
    return {(count + used - 1) / used, used};
}

Vec2 GridLayoutGroup::PreferredSize() const {
    const auto children = LaidOutChildren(GetNode());
    // The rows depend on the width the grid really has, which a stretching grid does not hold in
    // its own size.
    const Vec2 size = GetNode().Size();
    const auto [columns, rows] = GridShape(static_cast<int>(children.size()), size.x - padding.left - padding.right,
                                           size.y - padding.top - padding.bottom);
    // An empty grid has 0 columns; without the max it would count one negative gap.
    const float width = static_cast<float>(columns) * cellSize.x + static_cast<float>(std::max(0, columns - 1)) * cellSpacing.x;
    const float height = static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * cellSpacing.y;
    return {width + padding.left + padding.right, height + padding.top + padding.bottom};
}

void GridLayoutGroup::LayoutChildren() {
    Node& node = GetNode();
    const auto children = LaidOutChildren(node);
    const Vec2 size = node.Size();
    const Vec2 inner{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    const int count = static_cast<int>(children.size());
    const auto [columns, rows] = GridShape(count, inner.x, inner.y);
    // GridShape gives zero only when there are no children; the indexing below divides by columns
    // or rows.
    if (columns == 0) return;
    const Vec2 used{static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * cellSpacing.x,
                    static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * cellSpacing.y};
    const Vec2 alignment = AlignmentFraction();
    // Unlike the linear group, a grid larger than its room is not held at the padding: the
    // negative difference lets it overhang according to its alignment.
    const Vec2 origin{padding.left + (inner.x - used.x) * alignment.x, padding.top + (inner.y - used.y) * alignment.y};
    for (int i = 0; i < count; ++i) {
        // The start axis is the one filled first. With 3 columns and 3 rows, child 5 lands in
        // column 2, row 1 when filling horizontally, and in column 1, row 2 when filling
        // vertically.
        const int column = startAxis == StartAxis::Horizontal ? i % columns : i / rows;
        const int row = startAxis == StartAxis::Horizontal ? i / columns : i % rows;
        const Vec2 topLeft{origin.x + static_cast<float>(column) * (cellSize.x + cellSpacing.x),
                           origin.y + static_cast<float>(row) * (cellSize.y + cellSpacing.y)};
        Place(*children[static_cast<std::size_t>(i)], topLeft, cellSize);
    }
}

void ContentSizeFitter::LayoutChildren() {
    Node& node = GetNode();
    // Measures the fitter's own node by the same rules a parent group uses, so an enabled
    // LayoutElement on it overrides the content size here too.
    const LayoutSizes sizes = MeasureForLayout(node);
    RectTransform t = node.Transform();
    bool changed = false;
    // Written only on a difference, so a node already at its preferred size does not have its
    // transform set again in each pass.
    if (fitWidth && t.sizeDelta.x != sizes.preferred.x) {
        t.sizeDelta.x = sizes.preferred.x;
        changed = true;
    }
    if (fitHeight && t.sizeDelta.y != sizes.preferred.y) {
        t.sizeDelta.y = sizes.preferred.y;
        changed = true;
    }
    // The node's rectangle is already computed for this pass: the new size shows next pass.
    if (changed) node.SetTransform(t);
}

}  // namespace engine
