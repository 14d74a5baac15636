#pragma once

#include <functional>

namespace engine {

// Hands work to the main thread (the frame loop's queue). Services that finish work on
// a worker deliver their completions through it, so callers never see another thread.
// May be called from any thread.
using PostToMain = std::function<void(std::function<void()>)>;

}  // namespace engine
