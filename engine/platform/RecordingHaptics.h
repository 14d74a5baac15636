#pragma once

#include <vector>

#include "engine/platform/IHaptics.h"

namespace engine {

// A test stand-in that remembers every pattern that reached the device.
class RecordingHaptics : public IHaptics {
public:
    void Play(HapticPattern pattern) override { played.push_back(pattern); }
    const std::vector<HapticPattern>& Played() const { return played; }
    void Clear() { played.clear(); }

private:
    std::vector<HapticPattern> played;
};

}  // namespace engine
