/*
 * Builds the full-screen fade and switches scenes through it. With the fade ready, Load stores the
 * target and triggers "fade_out"; when that ends LoadSceneFader loads the scene, and the load's
 * callback runs FadeIn, which hides the image at the end. Without it, Load goes straight to the
 * scene manager. The switcher's node is kept across scene loads, because these callbacks still
 * need it after the old scene has gone.
 */
#include "game/startup/SceneController.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/kit/Palette.h"
#include "game/kit/Style.h"
#include "game/startup/LoadingFaderTranslate.h"

namespace game {

SceneController* SceneController::instance = nullptr;

SceneController::~SceneController() {
    // Only the registered switcher clears the pointer, so the end of a duplicate does not
    // unregister the live one.
    if (instance == this) instance = nullptr;
}

void SceneController::BuildFader(engine::Node& node) {
    node.SetTransform(engine::RectTransform::Stretch());
    auto& group = node.AddComponent<engine::OpacityGroup>(0.0f);
    group.SetBlocksRaycasts(false);
    engine::Node& image = node.CreateChild("FaderImage", false);
    image.SetTransform(engine::RectTransform::Stretch());
    image.AddComponent<engine::Image>(Palette::Fill(Role::background));
    engine::Node& captionNode = image.CreateChild("Caption");
    captionNode.SetTransform(engine::RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {900, 120}));
    auto& caption = captionNode.AddComponent<engine::Text>("", Style::heading);
    caption.SetColor(Palette::Fill(Role::muted));
    caption.SetAlignment(engine::TextAlign::Center);
    captionNode.AddComponent<LoadingFaderTranslate>(caption);
    auto& animator = node.AddComponent<engine::Animator>();
    auto fade = [&group](float alpha, double seconds) {
        return [&group, alpha, seconds](engine::Animator&, std::function<void()> done) {
            // Input is blocked while either fade runs. Afterwards it stays blocked only if the end
            // opacity is above 0: the fade to 1 holds it through the load, the fade to 0 releases
            // it.
            group.SetBlocksRaycasts(true);
            engine::FadeTo(group, alpha,
                           {.duration = seconds, .onComplete = [&group, alpha, done = std::move(done)] {
                                group.SetBlocksRaycasts(alpha > 0);
                                done();
                            }});
        };
    };
    animator.AddClip("fade_out", fade(1, kFadeOutSeconds));
    animator.AddClip("fade_in", fade(0, kFadeInSeconds));
}

void SceneController::Awake() {
    if (instance != nullptr && instance != this) {
        GetNode().Destroy();
        return;
    }
    instance = this;
    GetWorld().DontDestroyOnLoad(GetNode());
    if (engine::Node* image = GetNode().Find("FaderImage")) faderImage = image->GetComponent<engine::Image>();
}

void SceneController::Start() {
    if (instance != this) return;
    // The animator is picked up at the end of the frame; until then screenFadeAnim is null and
    // Load switches without a fade.
    StartRoutine(engine::MakeRoutine([this]() -> engine::Routine {
        co_await engine::EndOfFrame();
        screenFadeAnim = GetNode().GetComponent<engine::Animator>();
    }));
}

void SceneController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SceneController::Load(int sceneNum) {
    if (!activeFader || !screenFadeAnim) {
        scenes.Load(sceneNum);
        return;
    }
    if (faderImage) faderImage->GetNode().SetActive(true);
    // Kept in a member because the load starts only when the fade-out ends; another Load before
    // then replaces the target.
    faderSceneIndex = sceneNum;
    screenFadeAnim->SetTrigger("fade_out", [this] { LoadSceneFader(); });
}

void SceneController::LoadSceneFader() {
    scenes.Load(faderSceneIndex, [this] { FadeIn(); });
}

void SceneController::FadeIn() {
    if (!screenFadeAnim) return;
    screenFadeAnim->SetTrigger("fade_in", [this] {
        if (faderImage) faderImage->GetNode().SetActive(false);
    });
}

}  // namespace game
