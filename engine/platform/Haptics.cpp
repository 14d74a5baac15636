/*
 * Forwards a pattern to the installed device and drops it when vibration is off or no device is
 * set.
 */
#include "engine/platform/Haptics.h"

namespace engine {

Haptics& Haptics::Shared() {
    static Haptics haptics;
    return haptics;
}

void Haptics::SetDevice(std::unique_ptr<IHaptics> newDevice) { device = std::move(newDevice); }

void Haptics::Play(HapticPattern pattern) {
    if (enabled && device) device->Play(pattern);
}

}  // namespace engine
