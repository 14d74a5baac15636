/*
 * Loads scene 1 straight through the scene manager, bypassing SceneController's fade.
 */
#include "game/startup/PreLoadScene.h"

#include "game/startup/SceneController.h"

namespace game {

void PreLoadScene::Start() { scenes.Load(SceneController::kLoaderScene); }

}  // namespace game
