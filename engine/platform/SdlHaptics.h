#pragma once

#include "engine/platform/IHaptics.h"

struct _SDL_GameController;

namespace engine {

// Vibration on the desktop: a short rumble on the first connected game controller that can
// rumble, looked up again when none is open; nothing without one.
class SdlHaptics : public IHaptics {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(HapticPattern pattern) override;

    // Rumble strength (0..1 of both motors) and length of each pattern.
    struct Rumble {
        float low;
        float high;
        int milliseconds;
    };
    static Rumble RumbleOf(HapticPattern pattern);

private:
    _SDL_GameController* Controller();

    _SDL_GameController* controller = nullptr;
    bool subsystem = false;
};

}  // namespace engine
