#include "game/ui/MainScene.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/startup/VersionUtilities.h"

namespace game {

// Until the main menu lands: the scene shows how much content the profile holds.
void BuildMainScene(engine::Node& root) {
    engine::Node& scene = root.CreateChild("MainScene");
    scene.SetTransform(engine::RectTransform::Stretch());
    scene.AddComponent<engine::Image>(engine::Color::Hex(0x0B1526));
    const LevelsDataBase* data = Utilities::GetCurrentDataBase();
    std::size_t questions = 0;
    if (data)
        for (const auto& level : data->levelProgresses) questions += level.levels.size();
    engine::Node& label = scene.CreateChild("Levels");
    label.SetTransform(engine::RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {900, 200}));
    auto& text = label.AddComponent<engine::Text>(
        std::to_string(data ? data->levelProgresses.size() : 0) + " levels, " + std::to_string(questions) +
            " questions",
        64);
    text.SetAlignment(engine::TextAlign::Center);
}

}  // namespace game
