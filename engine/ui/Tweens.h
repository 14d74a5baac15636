#pragma once

#include <functional>

#include "engine/core/Tween.h"
#include "engine/render/DrawList.h"

namespace engine {

class Image;
class Node;
class OpacityGroup;
class Text;

// Tweens of widget properties on the current frame loop. Each starts from the property's value
// now, is owned by the node unless another owner is given, dies with the node either way, and
// returns the id to kill it early.
struct TweenOptions {
    double duration = 0.3;
    Ease ease = Ease::Linear;
    double delay = 0;
    std::function<void()> onComplete;
    const void* owner = nullptr;  // default: the node
};

TweenId MoveTo(Node& node, Vec2 anchoredPosition, TweenOptions options);
TweenId MoveAlong(Node& node, Path path, TweenOptions options);
TweenId ScaleTo(Node& node, Vec2 scale, TweenOptions options);
TweenId RotateTo(Node& node, float degrees, TweenOptions options);
TweenId SizeTo(Node& node, Vec2 sizeDelta, TweenOptions options);
TweenId FadeTo(OpacityGroup& group, float alpha, TweenOptions options);
TweenId ColorTo(Image& image, Color color, TweenOptions options);
TweenId ColorTo(Text& text, Color color, TweenOptions options);

}  // namespace engine
