#pragma once

namespace engine {

// Easing curves: each maps progress 0..1 to eased progress, 0 at 0 and 1 at 1.
enum class Ease {
    Linear,
    InOutQuad,     // quadratic ease-in-out
    SmoothStep,    // 3t² − 2t³
    SmootherStep,  // 6t⁵ − 15t⁴ + 10t³
    OutQuad,       // ease-out
    OutCubic,
    InQuad,
    OutBack,  // overshoots past 1 before settling
};

// `t` is clamped to 0..1 (NaN counts as 0).
float Evaluate(Ease ease, float t);

}  // namespace engine
