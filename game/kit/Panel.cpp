#include "game/kit/Panel.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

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

}  // namespace game
