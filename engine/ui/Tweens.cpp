/*
 * Animates one visual property of a node, image, text or opacity group over time. The public
 * functions capture the property's present value and a reference to its target in a setter that
 * takes a progress value; the path tween is the exception, as its positions come wholly from the
 * path. The shared Start packs the setter and the options into a TweenSpec and hands it to the
 * tweens of the current frame loop, so a loop must be current when a tween is started.
 */
#include "engine/ui/Tweens.h"

#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

TweenId Start(const Node& node, TweenOptions& options, std::function<void(float)> apply) {
    TweenSpec spec;
    spec.duration = options.duration;
    spec.delay = options.delay;
    spec.ease = options.ease;
    spec.apply = std::move(apply);
    spec.onComplete = std::move(options.onComplete);
    // Owner and target are kept apart: a caller may name another owner, but the target stays the
    // node whose life the setter's captured reference depends on.
    spec.owner = options.owner != nullptr ? options.owner : &node;
    spec.target = &node;
    return FrameLoop::Current()->Tweens().Start(std::move(spec));
}

}  // namespace

TweenId MoveTo(Node& node, Vec2 target, TweenOptions options) {
    const Vec2 from = node.Transform().anchoredPosition;
    return Start(node, options, [&node, from, target](float t) { node.SetPosition(Lerp(from, target, t)); });
}

TweenId MoveAlong(Node& node, Path path, TweenOptions options) {
    return Start(node, options, [&node, path = std::move(path)](float t) { node.SetPosition(path.At(t)); });
}

TweenId ScaleTo(Node& node, Vec2 target, TweenOptions options) {
    const Vec2 from = node.Transform().scale;
    return Start(node, options, [&node, from, target](float t) { node.SetScale(Lerp(from, target, t)); });
}

TweenId RotateTo(Node& node, float degrees, TweenOptions options) {
    // The angle runs straight between the two numbers and does not seek the shorter way round:
    // from 350 to 10 it turns back through 340 degrees.
    const float from = node.Transform().rotation;
    return Start(node, options, [&node, from, degrees](float t) { node.SetRotation(from + (degrees - from) * t); });
}

TweenId SizeTo(Node& node, Vec2 target, TweenOptions options) {
    const Vec2 from = node.Transform().sizeDelta;
    return Start(node, options, [&node, from, target](float t) { node.SetSize(Lerp(from, target, t)); });
}

TweenId FadeTo(OpacityGroup& group, float alpha, TweenOptions options) {
    const float from = group.Alpha();
    return Start(group.GetNode(), options, [&group, from, alpha](float t) { group.SetAlpha(from + (alpha - from) * t); });
}

TweenId ColorTo(Image& image, Color target, TweenOptions options) {
    const Color from = image.GetColor();
    return Start(image.GetNode(), options, [&image, from, target](float t) { image.SetColor(Lerp(from, target, t)); });
}

TweenId ColorTo(Text& text, Color target, TweenOptions options) {
    const Color from = text.GetColor();
    return Start(text.GetNode(), options, [&text, from, target](float t) { text.SetColor(Lerp(from, target, t)); });
}

}  // namespace engine
