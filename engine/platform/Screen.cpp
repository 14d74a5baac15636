/*
 * Holds the size, refresh rate and edge insets of the screen, correcting or refusing unusable
 * values as they are set, so readers need no checks. SafeArea is worked out afresh from the stored
 * size and insets, so these may be set in either order. The static functions ask SDL directly and
 * touch no stored state.
 */
#include "engine/platform/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr double kDefaultRefreshRate = 60;

}  // namespace

std::optional<SafeAreaInsets> SafeAreaInsets::Parse(std::string_view text) {
    int values[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        const bool last = i == 3;
        // Only the fourth number may lack a comma after it, so "1,2,3" and "1,2,3,4,5" both fail
        // here.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        const std::string_view part = text.substr(start, last ? std::string_view::npos : comma - start);
        const char* end = part.data() + part.size();
        const auto [stop, error] = std::from_chars(part.data(), end, values[i]);
        // from_chars skips no spaces and stop must reach the end of the part, so "0, 8,0,0" and
        // "8px,0,0,0" are refused.
        if (part.empty() || error != std::errc() || stop != end || values[i] < 0) return std::nullopt;
        start = comma + 1;
    }
    return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}

void Screen::SetSize(int newWidth, int newHeight) {
    width = std::max(1, newWidth);
    height = std::max(1, newHeight);
}

void Screen::SetRefreshRate(double hertz) {
    // Written as a negation so that NaN, for which > is false, is refused too.
    if (!(hertz > 0)) {
        Log::Warning("refresh rate " + std::to_string(hertz) + " ignored");
        return;
    }
    refreshRate = hertz;
}

void Screen::SetInsets(const SafeAreaInsets& newInsets) {
    insets = {std::max(0, newInsets.top), std::max(0, newInsets.right), std::max(0, newInsets.bottom),
              std::max(0, newInsets.left)};
}

Rect Screen::SafeArea() const {
    const int left = std::min(insets.left, width);
    const int top = std::min(insets.top, height);
    // With width 100, left 80 and right 40 this is -20, clamped to 0.
    const int safeWidth = std::max(0, width - insets.left - insets.right);
    const int safeHeight = std::max(0, height - insets.top - insets.bottom);
    return {static_cast<float>(left), static_cast<float>(top), static_cast<float>(safeWidth),
            static_cast<float>(safeHeight)};
}

void Screen::KeepAwake(bool awake) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (awake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

double Screen::DesktopRefreshRate() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return kDefaultRefreshRate;
    SDL_DisplayMode mode{};
    // SDL gives a rate of 0 when the display does not state one.
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0) return kDefaultRefreshRate;
    return mode.refresh_rate;
}

}  // namespace engine
