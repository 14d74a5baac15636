#pragma once

#include <cstdint>

namespace engine {

// The time of the frame being run (or of the last one, between frames).
struct FrameTime {
    double deltaTime = 0;          // game seconds since the previous frame (scaled)
    double unscaledDeltaTime = 0;  // clock seconds since the previous frame
    double time = 0;               // game seconds since the loop began (sum of deltaTime)
    double realtime = 0;           // clock seconds since the loop began
    std::uint64_t frameCount = 0;  // frames begun so far: 0 before the first, 1 during it
    double timeScale = 1;          // the scale deltaTime was computed with
};

// Times are sums of frame steps, and rounding in those sums must never make a wait one frame
// late: a deadline counts as reached when the time is within this of it.
inline constexpr double kTimeTolerance = 1e-6;

}  // namespace engine
