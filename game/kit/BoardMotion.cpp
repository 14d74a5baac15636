/*
 * Starts tweens on the board's nodes and returns at once, leaving the motion to play over later
 * frames.
 */
#include "game/kit/BoardMotion.h"

#include <cmath>
#include <numbers>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/ui/Tweens.h"

namespace game {

void BoardMotion::PopTiles(std::span<engine::Node* const> tiles) {
    double delay = 0;
    for (engine::Node* tile : tiles) {
        if (tile == nullptr) continue;
        engine::ScaleTo(*tile, {kPopScale, kPopScale},
                        {.duration = kPopUp, .ease = engine::Ease::OutQuad, .delay = delay, .onComplete = [tile] {
                             engine::ScaleTo(*tile, {1, 1}, {.duration = kPopDown, .ease = engine::Ease::OutBack});
                         }});
        // Null tiles are skipped before this line, so they leave no gap: the third real tile
        // starts at 0.08 s.
        delay += kPopStagger;
    }
}

void BoardMotion::Shake(engine::Node& row) {
    auto* loop = engine::FrameLoop::Current();
    if (loop == nullptr) return;
    const engine::Vec2 rest = row.Transform().anchoredPosition;
    engine::TweenSpec spec;
    spec.duration = kShakeSeconds;
    spec.apply = [&row, rest](float t) {
        // The sine makes three full turns while (1 - t) shrinks it to nothing. At t = 1/12 it
        // peaks for the first time, 28 × 11/12, about 25.7 units from rest.
        const double swing = std::sin(t * kShakeSwings * 2 * std::numbers::pi) * (1 - t);
        row.SetPosition({rest.x + static_cast<float>(swing) * kShakeDistance, rest.y});
    };
    spec.onComplete = [&row, rest] { row.SetPosition(rest); };
    spec.owner = &row;
    loop->Tweens().Start(std::move(spec));
}

}  // namespace game
