#pragma once

namespace engine {

// The preset vibration patterns the game plays.
enum class HapticPattern { Selection, Success, Failure, LightImpact, MediumImpact };

// A device that can vibrate. Main thread only.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPattern pattern) = 0;
};

}  // namespace engine
