/*
 * Gives the application a rule for pixels per canvas unit on Awake and takes it away on OnDestroy.
 */
#include "game/kit/CanvasAdjust.h"

#include "engine/app/Application.h"

namespace game {

float CanvasAdjust::CalculateCanvas(engine::Vec2 screen, const engine::Rect& safeArea) {
    // The ratio in single precision, as the layout was tuned with.
    constexpr float kTall = 16.0f / 9.0f;
    // The width check also prevents a division by zero. A 1080 × 2400 screen has ratio 2.22 and
    // gets scale 1.
    if (screen.x > 0 && screen.y / screen.x > kTall) return screen.x / kReferenceWidth;
    // An empty safe area falls back to the full screen height.
    const float height = safeArea.height > 0 ? safeArea.height : screen.y;
    return height / kReferenceHeight;
}

void CanvasAdjust::Awake() {
    if (auto* app = engine::Application::Current()) app->SetCanvasScaler(&CalculateCanvas);
}

void CanvasAdjust::OnDestroy() {
    if (auto* app = engine::Application::Current()) app->SetCanvasScaler({});
}

}  // namespace game
