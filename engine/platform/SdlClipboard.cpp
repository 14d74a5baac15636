/*
 * Chooses on each call between SDL's clipboard and the one in memory, so text set before video
 * starts is not carried over to the system clipboard.
 */
#include "engine/platform/SdlClipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool HasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

std::string SdlClipboard::GetText() const {
    if (!HasVideo()) return withoutVideo.GetText();
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return {};
    std::string copy(text);
    // SDL allocated this buffer, so SDL must free it.
    SDL_free(text);
    return copy;
}

bool SdlClipboard::SetText(const std::string& text) {
    if (!HasVideo()) return withoutVideo.SetText(text);
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("cannot set the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
