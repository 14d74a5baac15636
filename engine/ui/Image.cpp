/*
 * Draws a node's rectangle as a stretched, nine-part or partly filled sprite, or as a plain
 * colour. Setters store state and mark the visual dirty; Draw reads that state later, multiplies
 * the two tints and picks one drawing path. Source rectangles are in sprite pixels and
 * destinations in the node's own space, so the two are cut separately but in matching parts.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/DrawContext.h"
#include "engine/scene/Node.h"

namespace engine {

void Image::SetSprite(const Sprite& newSprite) {
    sprite = newSprite;
    MarkVisualDirty();
}

void Image::SetColor(Color newColor) {
    if (color == newColor) return;
    color = newColor;
    MarkVisualDirty();
}

void Image::SetStateTint(Color tint) {
    // Buttons set their tint on many events, often the same one again; equal values cause no
    // redraw.
    if (stateTint == tint) return;
    stateTint = tint;
    MarkVisualDirty();
}

void Image::SetType(Type newType) {
    type = newType;
    MarkVisualDirty();
}

void Image::SetFill(FillMethod method, FillOrigin origin) {
    fillMethod = method;
    fillOrigin = origin;
    MarkVisualDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so repeated values beyond the range, such as 1.2 on a full
    // bar, count as no change.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount) return;
    fillAmount = amount;
    MarkVisualDirty();
}

void Image::SetPreserveAspect(bool preserve) {
    preserveAspect = preserve;
    MarkVisualDirty();
}

void Image::SetBorderScale(float scale) {
    borderScale = scale;
    MarkVisualDirty();
}

void Image::Draw(DrawContext& context) const {
    const Vec2 size = GetNode().Size();
    Rect box{0, 0, size.x, size.y};
    const Color tint = color * stateTint;
    if (!sprite.Valid()) {
        if (type == Type::Filled) {
            DrawFilled(context, box, tint);
        } else {
            context.Fill(box, tint);
        }
        return;
    }
    // A Sliced image whose sprite is not sliced falls through to the plain stretched path below,
    // where preserveAspect applies as well.
    if (type == Type::Sliced && sprite.Sliced()) return DrawSliced(context, box, tint);
    if (type == Type::Filled) return DrawFilled(context, box, tint);
    // Fits the sprite inside the box and centres it. A 200x100 region in a 100x100 box has aspect
    // 2 against the box's 1, so the width stays 100, the height becomes 50 and y becomes 25. The
    // height checks keep both divisions away from zero.
    if (preserveAspect && sprite.region.height > 0 && box.height > 0) {
        const float aspect = sprite.region.width / sprite.region.height;
        if (box.width / box.height > aspect) {
            const float width = box.height * aspect;
            box = {(box.width - width) * 0.5f, 0, width, box.height};
        } else {
            const float height = box.width / aspect;
            box = {0, (box.height - height) * 0.5f, box.width, height};
        }
    }
    context.Texture(sprite.texture, sprite.region, box, tint);
}

void Image::DrawSliced(DrawContext& context, const Rect& box, Color tint) const {
    const Rect& r = sprite.region;
    // Borders shrink together when the box is smaller than both borders.
    float left = sprite.borderLeft * borderScale, right = sprite.borderRight * borderScale;
    float top = sprite.borderTop * borderScale, bottom = sprite.borderBottom * borderScale;
    // Two borders of 30 in a box 40 wide give k = 2/3, so each becomes 20 and the middle column
    // has no width left. The second test keeps the divisor above zero.
    if (left + right > box.width && left + right > 0) {
        const float k = box.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > box.height && top + bottom > 0) {
        const float k = box.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    // Four cut positions per axis bound three columns and three rows. The source cuts use the
    // unscaled borders, as they are sprite pixels; only the destination cuts carry borderScale and
    // the shrinking.
    const float sx[4] = {r.x, r.x + sprite.borderLeft, r.Right() - sprite.borderRight, r.Right()};
    const float sy[4] = {r.y, r.y + sprite.borderTop, r.Bottom() - sprite.borderBottom, r.Bottom()};
    const float dx[4] = {box.x, box.x + left, box.Right() - right, box.Right()};
    const float dy[4] = {box.y, box.y + top, box.Bottom() - bottom, box.Bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect source{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
            const Rect destination{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            if (source.Empty() || destination.Empty()) continue;
            context.Texture(sprite.texture, source, destination, tint);
        }
    }
}

void Image::DrawFilled(DrawContext& context, const Rect& box, Color tint) const {
    if (fillAmount <= 0) return;
    Rect destination = box;
    Rect source = sprite.region;
    const bool fromEnd = fillOrigin == FillOrigin::End;
    if (fillMethod == FillMethod::Horizontal) {
        // Box and sprite are cut by the same share, so the picture is uncovered rather than
        // squeezed. In a box 200 wide at x 0, an amount of 0.25 from the end draws 50 units
        // starting at x 150, using the last quarter of the sprite.
        destination.width = box.width * fillAmount;
        source.width = sprite.region.width * fillAmount;
        if (fromEnd) {
            destination.x = box.Right() - destination.width;
            source.x = sprite.region.Right() - source.width;
        }
    } else {
        destination.height = box.height * fillAmount;
        source.height = sprite.region.height * fillAmount;
        if (fromEnd) {
            destination.y = box.Bottom() - destination.height;
            source.y = sprite.region.Bottom() - source.height;
        }
    }
    // Without a sprite the source rectangle is ignored and only the cut box is painted.
    if (sprite.Valid()) {
        context.Texture(sprite.texture, source, destination, tint);
    } else {
        context.Fill(destination, tint);
    }
}

}  // namespace engine
