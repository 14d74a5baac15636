#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

namespace game {

// Scales the canvas from the 1080 × 1920 layout to the screen: a screen taller than 16:9 fits its
// width, any other fits the height of its safe area. Put one on the boot scene's managers; it
// installs the rule in the application when it wakes (nothing without one, as in tests).
class CanvasAdjust : public engine::Component {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    // Pixels per canvas unit for a screen of `screen` pixels with this safe area.
    static float CalculateCanvas(engine::Vec2 screen, const engine::Rect& safeArea);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
