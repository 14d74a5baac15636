#include "game/kit/FramedPicture.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "game/kit/Icon.h"
#include "game/kit/KitArt.h"
#include "game/kit/Panel.h"

namespace game {
namespace {

using engine::RectTransform;
using engine::Vec2;

// The drawings' geometry, in their own units (content/ui/drawings/*_frame.svg): the square the
// frame is laid out in is 600 wide, and the art's window is centred on it.
constexpr float kSquare = 600;

struct ArtGeometry {
    std::string_view art;
    Vec2 size;          // the drawing
    Vec2 windowOrigin;  // the square window the picture shows through
    float window;
};

ArtGeometry GeometryOf(FramedPicture::Kind kind) {
    switch (kind) {
    case FramedPicture::Kind::retro: return {Icons::retroFrame, {640, 680}, {48, 48}, 544};
    case FramedPicture::Kind::stadium: return {Icons::stadiumFrame, {640, 640}, {64, 64}, 512};
    case FramedPicture::Kind::jersey: break;
    }
    return {Icons::jerseyFrame, {600, 600}, {20, 20}, 560};
}

// Stretches `node` over the square from `from` to `to`, in drawing units from the square's corner.
void Span(engine::Node& node, Vec2 from, Vec2 to) {
    constexpr float unit = 1 / kSquare;
    node.SetTransform(RectTransform{.anchorMin = from * unit, .anchorMax = to * unit, .sizeDelta = {0, 0}});
}

}  // namespace

FramedPicture FramedPicture::Build(engine::Node& square, std::string name, Kind kind) {
    const ArtGeometry geometry = GeometryOf(kind);
    const Vec2 windowFrom{(kSquare - geometry.window) / 2, (kSquare - geometry.window) / 2};
    const Vec2 windowTo = windowFrom + Vec2{geometry.window, geometry.window};
    // The drawing, moved so that its window lies on the square's.
    const Vec2 artFrom = windowFrom - geometry.windowOrigin;

    FramedPicture framed;
    framed.frame = &square.CreateChild(std::move(name));
    framed.frame->SetTransform(RectTransform::Stretch());

    engine::Image& backing = BuildPanel(*framed.frame, "Backing", Role::surface, KitArt::tile);
    backing.SetRaycastTarget(false);
    Span(backing.GetNode(), windowFrom, windowTo);

    engine::Node& picture = framed.frame->CreateChild("Picture");
    Span(picture, windowFrom, windowTo);
    framed.picture = &picture.AddComponent<engine::Image>();
    framed.picture->SetPreserveAspect(true);

    engine::Node& art = framed.frame->CreateChild("Art");
    Span(art, artFrom, artFrom + geometry.size);
    framed.art = &art.AddComponent<engine::Image>();
    framed.art->SetRaycastTarget(false);
    if (!KitArt::Apply(*framed.art, geometry.art)) {
        KitArt::ReportMissing(geometry.art, "its pictures show without a frame");
        art.SetActive(false);
    }
    return framed;
}

}  // namespace game
