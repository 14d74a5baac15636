#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

namespace engine {

class Node;

// What a node asks of the layout group that places it. A negative value means "not set": the
// preferred size then comes from the node's own layout group or text, or its current size.
class LayoutElement : public Component {
public:
    Vec2 minSize{-1, -1};
    Vec2 preferredSize{-1, -1};
    Vec2 flexible{0, 0};
    bool ignoreLayout = false;
};

// The sizes a layout group uses for a child.
struct LayoutSizes {
    Vec2 min;
    Vec2 preferred;
    Vec2 flexible;
};

// Reads a node's sizes: its LayoutElement first, then what its own layout group or text wants,
// then its current size.
LayoutSizes MeasureForLayout(const Node& node);
bool IgnoredByLayout(const Node& node);

}  // namespace engine
