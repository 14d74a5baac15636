/*
 * Fits a node to the safe area of a screen by turning that area into anchors. Update compares the
 * screen size and safe area with those applied last and calls SetSafeArea only when they differ,
 * so a rotation or resize is followed without setting the transform each frame.
 */
#include "game/kit/SafeAreaFiltter.h"

#include "engine/app/Application.h"
#include "engine/scene/Node.h"

namespace game {

// The screen is not owned and must outlive the component; null means the running application's
// screen.
SafeAreaFiltter::SafeAreaFiltter(const engine::Screen* followed) : screen(followed) {}

const engine::Screen* SafeAreaFiltter::Current() const {
    if (screen != nullptr) return screen;
    auto* app = engine::Application::Current();
    return app != nullptr ? &app->GetPlatform().screen : nullptr;
}

std::pair<engine::Vec2, engine::Vec2> SafeAreaFiltter::Anchors(engine::Vec2 size, const engine::Rect& safe) {
    // A screen without a size would divide by zero, so the node covers its whole parent.
    if (size.x <= 0 || size.y <= 0) return {{0, 0}, {1, 1}};
    // On a 1000 by 2000 screen, a safe area at y 100 with height 1800 and full width gives anchors
    // (0, 0.05) and (1, 0.95).
    return {{safe.x / size.x, safe.y / size.y}, {(safe.x + safe.width) / size.x, (safe.y + safe.height) / size.y}};
}

void SafeAreaFiltter::SetSafeArea() {
    const engine::Screen* current = Current();
    if (current == nullptr) return;
    const engine::Vec2 size{static_cast<float>(current->Width()), static_cast<float>(current->Height())};
    const engine::Rect safe = current->SafeArea();
    applied = safe;
    appliedScreen = size;
    const auto [anchorMin, anchorMax] = Anchors(size, safe);
    engine::RectTransform transform = engine::RectTransform::Stretch();
    transform.anchorMin = anchorMin;
    transform.anchorMax = anchorMax;
    GetNode().SetTransform(transform);
}

void SafeAreaFiltter::Update(double) {
    const engine::Screen* current = Current();
    if (current == nullptr) return;
    const engine::Vec2 size{static_cast<float>(current->Width()), static_cast<float>(current->Height())};
    if (size != appliedScreen || current->SafeArea() != applied) SetSafeArea();
}

}  // namespace game
