#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {

// Where the children sit inside the padded box when they do not fill it.
enum class ChildAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
                            LowerCenter, LowerRight };

struct Padding {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// Arranges a node's shown children. Subclasses place them; every group reports the size it wants
// so groups nest and content size fitters can size the node.
class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

    bool ControlsChildLayout() const override { return true; }
    virtual Vec2 PreferredSize() const = 0;
    virtual Vec2 MinSize() const { return PreferredSize(); }

protected:
    // 0, 0.5 or 1 along each axis for the alignment.
    Vec2 AlignmentFraction() const;
};

// Children in a row (horizontal) or column (vertical). With `controlChildSize` on an axis, the
// group sets the children's sizes on it: preferred sizes, shrunk toward their minimum when they do
// not fit, grown by flexible weights (or equally with `forceExpand`) when there is room.
class LinearLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal, Vertical };

    explicit LinearLayoutGroup(Axis direction = Axis::Vertical) : axis(direction) {}

    Axis axis;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool forceExpandWidth = false;
    bool forceExpandHeight = false;
    bool reverseArrangement = false;

    void LayoutChildren() override;
    Vec2 PreferredSize() const override;
    Vec2 MinSize() const override;

private:
    Vec2 Measure(bool preferred) const;
};

// Children in cells of one size, filling rows (or columns) within the node's width, or a fixed
// number of columns or rows.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class StartAxis { Horizontal, Vertical };

    Vec2 cellSize{100, 100};
    Vec2 cellSpacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    StartAxis startAxis = StartAxis::Horizontal;

    void LayoutChildren() override;
    Vec2 PreferredSize() const override;
    // Columns and rows for `count` children in a box `innerWidth` wide.
    std::pair<int, int> GridShape(int count, float innerWidth, float innerHeight) const;
};

// Sizes its own node to what its layout group or text wants, on the axes asked for.
class ContentSizeFitter : public Component {
public:
    bool fitWidth = false;
    bool fitHeight = true;

    bool ControlsChildLayout() const override { return true; }
    void LayoutChildren() override;
};

}  // namespace engine
