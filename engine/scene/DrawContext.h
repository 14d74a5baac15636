#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Transform2D.h"

namespace engine {

class Node;

// What a component needs to draw itself: the draw list, its node's transform from its own space
// (canvas units, origin at the rectangle's top-left) to output pixels, and the inherited alpha.
class DrawContext {
public:
    DrawContext(DrawList& drawList, const Node& drawnNode, float inheritedAlpha)
        : list(drawList), node(drawnNode), alpha(inheritedAlpha) {}

    DrawList& List() const { return list; }
    const Node& GetNode() const { return node; }
    float Alpha() const { return alpha; }

    // A rectangle of the node's own space, in output pixels; rotation in degrees.
    struct Placed {
        Rect destination;
        float rotation = 0;
    };
    Placed Place(const Rect& local) const;
    // Pixels per canvas unit at this node (text is rasterised at this scale).
    float PixelScale() const;

    void Fill(const Rect& local, Color color) const;
    void Texture(TextureHandle texture, const Rect& source, const Rect& local, Color tint) const;

private:
    DrawList& list;
    const Node& node;
    float alpha;
};

}  // namespace engine
