/*
 * Turns a pattern into motor strengths and a length and sends them to a game controller found on
 * demand. Play asks Controller for a pad each time, so one plugged in later is picked up at the
 * next call, and without one the pattern is dropped. The open pad is kept between calls.
 */
#include "engine/platform/SdlHaptics.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

SdlHaptics::SdlHaptics() {
    // Without the subsystem there is no controller to find; that is the common desktop case.
    subsystem = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystem) Log::Info(std::string("no game controllers for vibration: ") + SDL_GetError());
}

SdlHaptics::~SdlHaptics() {
    // The pad has to be closed while its subsystem still runs.
    if (controller != nullptr) SDL_GameControllerClose(controller);
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlHaptics::Rumble SdlHaptics::RumbleOf(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection: return {0.0f, 0.25f, 20};
        case HapticPattern::LightImpact: return {0.2f, 0.3f, 30};
        case HapticPattern::MediumImpact: return {0.45f, 0.45f, 45};
        case HapticPattern::Success: return {0.35f, 0.6f, 120};
        case HapticPattern::Failure: return {0.8f, 0.4f, 200};
    }
    return {0, 0, 0};
}

_SDL_GameController* SdlHaptics::Controller() {
    if (!subsystem) return nullptr;
    if (controller != nullptr && SDL_GameControllerGetAttached(controller) == SDL_TRUE) return controller;
    // An unplugged pad still holds its handle, which is released before the search for another.
    if (controller != nullptr) {
        SDL_GameControllerClose(controller);
        controller = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE) continue;
        controller = SDL_GameControllerOpen(i);
        if (controller != nullptr) break;
    }
    return controller;
}

void SdlHaptics::Play(HapticPattern pattern) {
    _SDL_GameController* pad = Controller();
    if (pad == nullptr) return;
    const Rumble rumble = RumbleOf(pattern);
    // Scales 0..1 to SDL's 16-bit range and drops the fraction: 0.25 gives 16383. Strengths above
    // 1 would not fit.
    const auto strength = [](float f) { return static_cast<Uint16>(f * 0xFFFF); };
    SDL_GameControllerRumble(pad, strength(rumble.low), strength(rumble.high), static_cast<Uint32>(rumble.milliseconds));
}

}  // namespace engine
