/*
 * Computes easing curves directly from progress that is first clamped to 0..1.
 */
#include "engine/core/Ease.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    // NaN fails every comparison, so the negated test catches it along with negatives.
    if (!(t > 0)) t = 0;
    if (t > 1) t = 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutQuad:
            if (t < 0.5f) return 2 * t * t;
            // Mirrors the first half: t = 0.75 gives 1 - 2 * 0.0625 = 0.875, and both halves meet
            // at 0.5.
            return 1 - 2 * (1 - t) * (1 - t);
        case Ease::SmoothStep:
            return 3 * t * t - 2 * t * t * t;
        case Ease::SmootherStep:
            return t * t * t * (t * (6 * t - 15) + 10);
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InQuad:
            return t * t;
        case Ease::OutBack: {
            constexpr float overshoot = 1.70158f;
            const float u = t - 1;
            return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
        }
    }
    return t;
}

}  // namespace engine
