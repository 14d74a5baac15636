/*
 * Maps SDL's application and window events onto AppLifecycle calls and reports whether the event
 * had such a meaning; it keeps no state of its own.
 */
#include "engine/platform/SdlLifecycleEvents.h"

#include <SDL.h>

namespace engine {

bool ApplySdlEvent(AppLifecycle& lifecycle, const SDL_Event& event) {
    switch (event.type) {
        // Both the "will" and the "did" notice lead to the same call, so one move to the
        // background can call EnterBackground twice; the foreground pair below works alike.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            lifecycle.EnterBackground();
            return true;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            lifecycle.EnterForeground();
            return true;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            lifecycle.RequestQuit();
            return true;
        case SDL_WINDOWEVENT:
            // Window events share one type and carry their kind in a second field. The window id
            // is not looked at.
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    lifecycle.EnterBackground();
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    lifecycle.EnterForeground();
                    return true;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    lifecycle.LoseFocus();
                    return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    lifecycle.RegainFocus();
                    return true;
                case SDL_WINDOWEVENT_CLOSE:
                    lifecycle.RequestQuit();
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

}  // namespace engine
