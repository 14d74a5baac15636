#pragma once

#include <memory>

#include "engine/platform/IHaptics.h"

namespace engine {

// The run's vibration, behind one global switch: every pattern goes through here, so callers
// never test the player's setting themselves. Without a device (none installed) nothing plays.
// Main thread only.
class Haptics {
public:
    static Haptics& Shared();

    void SetDevice(std::unique_ptr<IHaptics> newDevice);
    IHaptics* Device() const { return device.get(); }

    void SetEnabled(bool enable) { enabled = enable; }
    bool Enabled() const { return enabled; }

    void Play(HapticPattern pattern);

private:
    std::unique_ptr<IHaptics> device;
    bool enabled = true;
};

}  // namespace engine
