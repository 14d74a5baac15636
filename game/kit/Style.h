#pragma once

namespace game {

// Sizes and timings shared by every builder of the kit, in canvas units of the 1080 × 1920
// reference and in seconds.
struct Style {
    // Type scale.
    static constexpr float title = 72;
    static constexpr float heading = 56;
    static constexpr float body = 44;
    static constexpr float caption = 34;
    static constexpr float tileLetter = 64;
    static constexpr float keyLetter = 56;

    // Corners.
    static constexpr float cardCorner = 28;
    static constexpr float buttonCorner = 20;
    static constexpr float tileCorner = 14;
    // The darker edge under a button or key; a press moves the face down by it.
    static constexpr float lip = 6;

    // Motion.
    static constexpr float pressScale = 0.96f;
    static constexpr double pressDown = 0.06;
    static constexpr double pressUp = 0.12;
    static constexpr float popupStartScale = 0.9f;
    static constexpr double popupShow = 0.2;
    static constexpr double popupHide = 0.15;
    static constexpr double screenFade = 0.25;

    // Common sizes.
    static constexpr float buttonHeight = 132;
    static constexpr float iconButton = 120;
    static constexpr float counterHeight = 96;
    static constexpr float popupWidth = 920;
    static constexpr float margin = 48;
};

}  // namespace game
