#pragma once

#include <span>

namespace engine {
class Node;
}

namespace game {

// The board's answers in motion: a solved row pops its tiles one after another, a failed row
// shakes. Both leave every node exactly as they found it.
class BoardMotion {
public:
    static constexpr double kPopStagger = 0.04;
    static constexpr double kPopUp = 0.08;
    static constexpr double kPopDown = 0.12;
    static constexpr float kPopScale = 1.15f;
    static constexpr double kShakeSeconds = 0.3;
    static constexpr int kShakeSwings = 3;
    static constexpr float kShakeDistance = 28;

    // Each tile grows and settles back, 40 ms after the one before it (in the order given: give
    // them in reading order).
    static void PopTiles(std::span<engine::Node* const> tiles);
    // Three swings sideways over 300 ms, dying away, back to where the row was.
    static void Shake(engine::Node& row);
};

}  // namespace game
