/*
 * Puts a named drawing on an image and picks the colour that goes with it. BuildIcon creates the
 * node and hands over to SetIcon, which can also be called again to swap the icon on an existing
 * image.
 */
#include "game/kit/Icon.h"

#include <array>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "game/kit/KitArt.h"

namespace game {

bool Icons::IsColoured(std::string_view icon) {
    // A drawing with its own colours must be listed here, or SetIcon tints it with the role's
    // fill.
    static constexpr std::array kColoured{coin,        star,        starEmpty,    heart,       heartEmpty,
                                          present,     finger,      shieldPlayer, shieldLegend, shieldCoach,
                                          shieldOther, jerseyFrame, retroFrame,   stadiumFrame, wheelRim,
                                          wheelHub,    wheelPointer};
    for (std::string_view coloured : kColoured)
        if (coloured == icon) return true;
    return false;
}

Role Icons::StandInRole(std::string_view icon) {
    if (icon == coin || icon == star) return Role::gold;
    if (icon == heart) return Role::danger;
    if (icon == present) return Role::pitch;
    // The empty star and heart also end up here, so they stay distinct from the full ones.
    return Role::muted;
}

void SetIcon(engine::Image& image, std::string_view icon, Role tint) {
    if (KitArt::Apply(image, icon)) {
        image.SetColor(Icons::IsColoured(icon) ? engine::Color::White() : Palette::Fill(tint));
    } else {
        image.SetSprite({});
        image.SetColor(Palette::Fill(Icons::StandInRole(icon)));
    }
}

engine::Image& BuildIcon(engine::Node& parent, std::string name, std::string_view icon, float size, Role tint) {
    engine::Node& node = parent.CreateChild(std::move(name));
    node.SetSize({size, size});
    auto& image = node.AddComponent<engine::Image>();
    image.SetRaycastTarget(false);
    SetIcon(image, icon, tint);
    return image;
}

}  // namespace game
