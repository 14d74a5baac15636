#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

// The scene switcher of the run: 0 boot, 1 loading screen, 2 main scene. The boot scene's
// PreLoadScene opens the loading screen at once; switches fade out and in when `activeFader` is set.
// Put it on a node of the boot scene that carries the fade image and its animator ("fade_out"
// calls LoadSceneFader when it ends, "fade_in" follows the load); a second one destroys its node.
class SceneController : public engine::Component {
public:
    static constexpr int kBootScene = 0;
    static constexpr int kLoaderScene = 1;
    static constexpr int kMainScene = 2;
    // The screen left goes quickly, since the player waits for the next one; that one comes in gently.
    static constexpr double kFadeOutSeconds = 0.05;
    static constexpr double kFadeInSeconds = 0.25;

    explicit SceneController(engine::SceneManager& sceneManager) : scenes(sceneManager) {}
    ~SceneController() override;

    static SceneController* instance;

    void Load(int sceneNum);
    void LoadLoader() { Load(kLoaderScene); }
    void LoadMainMenu() { Load(kMainScene); }
    // The end of the fade-out: loads `faderSceneIndex`, then fades in.
    void LoadSceneFader();
    void FadeIn();

    // Builds the fade image and its two clips on `node` (the switcher's own node).
    static void BuildFader(engine::Node& node);

    bool activeFader = true;
    engine::Image* faderImage = nullptr;
    engine::Animator* screenFadeAnim = nullptr;
    int faderSceneIndex = kLoaderScene;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::SceneManager& scenes;
};

}  // namespace game
