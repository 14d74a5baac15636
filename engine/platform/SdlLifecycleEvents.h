#pragma once

#include "engine/platform/AppLifecycle.h"

union SDL_Event;

namespace engine {

// Tells `lifecycle` what an SDL event means for it: minimised or hidden (or the system's
// background notice) is the background, restored or shown is the foreground, the window's
// focus lost and gained again is a return to it, and a window close or quit event asks to
// quit. Returns true when the event was one of these.
bool ApplySdlEvent(AppLifecycle& lifecycle, const SDL_Event& event);

}  // namespace engine
