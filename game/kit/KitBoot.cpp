/*
 * Loads the interface art, then puts the canvas fitting and the sound controller on the managers
 * node.
 */
#include "game/kit/KitBoot.h"

#include "engine/app/Application.h"
#include "engine/scene/Node.h"
#include "game/kit/CanvasAdjust.h"
#include "game/kit/KitArt.h"
#include "game/services/SoundController.h"

namespace game {

void BootKit(engine::Application& app, engine::Node& managers, GameData& profile,
             const std::filesystem::path& contentFolder) {
    // Must run before any screen is built: KitArt::Apply sets the sprite at that moment, so images
    // built earlier stay plain.
    KitArt::Load(app.GetRenderer(), contentFolder / "interface");
    managers.AddComponent<CanvasAdjust>();
    engine::Node& sound = managers.CreateChild("SoundController");
    sound.AddComponent<SoundController>(*app.GetPlatform().audio, profile,
                                        SoundController::Catalogue(contentFolder / "Sounds"));
}

}  // namespace game
