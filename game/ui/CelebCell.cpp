#include "game/ui/CelebCell.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/kit/Icon.h"
#include "game/kit/Panel.h"
#include "game/ui/CategoryPicture.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr float kTick = 96;

}  // namespace

CelebCell& CelebCell::Build(engine::Node& cell) {
    auto& celeb = cell.AddComponent<CelebCell>();

    // Decorations first, so the picture draws over them.
    celeb.lines = &BuildPanel(cell, "Lines", Role::surfaceRaised, KitArt::disc).GetNode();
    // Out into the gaps on both sides: the cell's own picture covers the middle.
    celeb.lines->SetTransform(RectTransform{.anchorMin = {-0.2f, 0.47f}, .anchorMax = {1.2f, 0.53f}, .sizeDelta = {0, 0}});
    celeb.lines->GetComponent<engine::Image>()->SetRaycastTarget(false);
    celeb.lines->SetActive(false);
    celeb.points = &cell.CreateChild("Points", false);
    celeb.points->SetTransform(RectTransform{.anchorMin = {0, 1}, .anchorMax = {1, 1.2f}, .sizeDelta = {0, 0}});
    for (int dot = 0; dot < 3; ++dot) {
        engine::Image& image = BuildIcon(*celeb.points, "Dot " + std::to_string(dot), Icons::dot, 18, Role::muted);
        image.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0.2f + 0.3f * static_cast<float>(dot)}, {0, 0}, {18, 18}));
    }

    engine::Node& frame = cell.CreateChild("Picture");
    frame.SetTransform(RectTransform::Stretch());
    celeb.picture = &CategoryPicture::Build(frame);
    // The tap lands on the whole cell; the frame's fill shows the press.
    celeb.button = &cell.AddComponent<engine::Button>(celeb.picture->shield);

    celeb.doneImage = &BuildIcon(cell, "Tick", Icons::tick, kTick, Role::pitch).GetNode();
    celeb.doneImage->SetActive(false);
    return celeb;
}

}  // namespace game
