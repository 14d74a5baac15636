#pragma once

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine {

// A picture, or a plain tinted rectangle when it has no sprite. Simple stretches the sprite over
// the node (optionally keeping its aspect), Sliced keeps the sprite's borders at their size and
// stretches the middle, Filled shows only a part along one direction (progress bars, timers).
class Image : public Component {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    // Where a fill starts: the left or top edge, or the right or bottom one.
    enum class FillOrigin { Start, End };

    Image() = default;
    explicit Image(Color tint) : color(tint) {}
    explicit Image(const Sprite& picture, Color tint = Color::White()) : sprite(picture), color(tint) {}

    const Sprite& GetSprite() const { return sprite; }
    void SetSprite(const Sprite& newSprite);
    Color GetColor() const { return color; }
    void SetColor(Color newColor);
    // A second tint multiplied in, used by buttons for pressed and disabled looks.
    void SetStateTint(Color tint);
    Color StateTint() const { return stateTint; }

    Type GetType() const { return type; }
    void SetType(Type newType);
    void SetFill(FillMethod method, FillOrigin origin = FillOrigin::Start);
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float amount);
    void SetPreserveAspect(bool preserve);
    // Canvas units per sprite pixel for sliced borders.
    void SetBorderScale(float scale);

    void SetRaycastTarget(bool target) { raycastTarget = target; }
    bool IsRaycastTarget() const override { return raycastTarget; }
    void Draw(DrawContext& context) const override;

private:
    void DrawSliced(DrawContext& context, const Rect& box, Color tint) const;
    void DrawFilled(DrawContext& context, const Rect& box, Color tint) const;

    Sprite sprite;
    Color color;
    Color stateTint;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    float fillAmount = 1;
    float borderScale = 1;
    bool preserveAspect = false;
    bool raycastTarget = true;
};

}  // namespace engine
