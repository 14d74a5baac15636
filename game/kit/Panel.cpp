/*
 * Builds the stretched image nodes behind screens and cards, and sizes the fill of a bar. A panel
 * gets a KitArt shape on top of its palette colour, a background stays a plain rectangle.
 */
#include "game/kit/Panel.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "game/services/LanguageUtilities.h"

namespace game {

engine::Image& BuildPanel(engine::Node& parent, std::string name, Role role, std::string_view shape) {
    engine::Node& node = parent.CreateChild(std::move(name));
    node.SetTransform(engine::RectTransform::Stretch());
    auto& image = node.AddComponent<engine::Image>(Palette::Fill(role));
    KitArt::Apply(image, shape);
    return image;
}

engine::Image& BuildBackground(engine::Node& parent, std::string name) {
    engine::Node& node = parent.CreateChild(std::move(name));
    node.SetTransform(engine::RectTransform::Stretch());
    return node.AddComponent<engine::Image>(Palette::Fill(Role::background));
}

// Sizes the fill through its anchors, so it follows the track's width without another call. A
// fraction of 0.25 covers 0 to 0.25, or 0.75 to 1 right to left. The direction is read on each
// call, so a language change shows at the next one.
void SetBarFill(engine::Image& fill, float fraction) {
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    engine::RectTransform place = engine::RectTransform::Stretch();
    if (LanguageUtilities::IsRightToLeft()) {
        place.anchorMin.x = 1 - f;
    } else {
        place.anchorMax.x = f;
    }
    fill.GetNode().SetTransform(place);
    // Also shows the fill again once the fraction rises above 0.
    fill.GetNode().SetActive(f > 0);
}

}  // namespace game
