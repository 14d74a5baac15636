#pragma once

#include "engine/core/Geometry.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Component.h"

namespace game {

// Keeps a container inside the screen's safe area (clear of notches and rounded corners): its
// anchors become the safe area's fractions of the screen. Put it on a node that spans the canvas,
// with the screen's content as its children; the background stays outside it, edge to edge.
class SafeAreaFiltter : public engine::Component {
public:
    // The screen to follow: the application's when none is given (nothing without either).
    explicit SafeAreaFiltter(const engine::Screen* screen = nullptr);

    void SetSafeArea();

    // The anchors for a safe area of a screen, both in pixels, y down: {min, max}.
    static std::pair<engine::Vec2, engine::Vec2> Anchors(engine::Vec2 screen, const engine::Rect& safeArea);

protected:
    void Start() override { SetSafeArea(); }
    // A resized window or another notch takes effect at once.
    void Update(double deltaTime) override;

private:
    const engine::Screen* Current() const;

    const engine::Screen* screen;
    engine::Rect applied{-1, -1, -1, -1};
    engine::Vec2 appliedScreen;
};

}  // namespace game
