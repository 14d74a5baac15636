#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Geometry.h"

namespace engine {

// Pixels that notches and rounded corners take from each edge of the screen.
struct SafeAreaInsets {
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;

    // "TOP,RIGHT,BOTTOM,LEFT" in whole non-negative pixels, as --safe-area takes it.
    static std::optional<SafeAreaInsets> Parse(std::string_view text);
    friend bool operator==(const SafeAreaInsets&, const SafeAreaInsets&) = default;
};

// The screen the game draws on: its size in pixels, refresh rate and safe area.
// The window owns the real size and reports changes through SetSize; until then the
// screen is the portrait reference size.
class Screen {
public:
    static constexpr int kReferenceWidth = 1080;
    static constexpr int kReferenceHeight = 1920;

    int Width() const { return width; }
    int Height() const { return height; }
    // Sizes below one pixel are taken as one, so ratios never divide by zero.
    void SetSize(int newWidth, int newHeight);

    double RefreshRate() const { return refreshRate; }
    void SetRefreshRate(double hertz);

    const SafeAreaInsets& Insets() const { return insets; }
    void SetInsets(const SafeAreaInsets& newInsets);

    // The part of the screen outside the insets, in pixels, y pointing down from the
    // top-left corner. Insets larger than the screen leave an empty rectangle.
    Rect SafeArea() const;

    // The refresh rate of the main display when a video subsystem runs, otherwise 60.
    static double DesktopRefreshRate();
    // Keeps the display from dimming or locking while the game runs (the screen saver off);
    // nothing without a video subsystem.
    static void KeepAwake(bool awake);

private:
    int width = kReferenceWidth;
    int height = kReferenceHeight;
    double refreshRate = 60;
    SafeAreaInsets insets;
};

}  // namespace engine
