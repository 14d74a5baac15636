#pragma once

#include <array>
#include <string_view>

#include "engine/core/Geometry.h"

namespace game {

// The colours of the game, named by what they are for. Screens ask for a role, never a hue, so the
// look changes in one place.
enum class Role {
    background,     // the screen behind everything
    surface,        // panels, cards, popups
    surfaceRaised,  // pressed or selected
    pitch,          // primary buttons, correct, green tiles
    near,           // yellow tiles: in the word, wrong place
    miss,           // grey and disabled keys
    gold,           // coins, stars, rewards, headings on dark
    danger,         // hearts, out of hearts, destructive confirm
    ink,            // body text on dark
    muted,          // secondary text
};

class Palette {
public:
    struct Entry {
        Role role;
        std::string_view name;
        engine::Color fill;
        // The role whose colour text on this fill uses.
        Role textOn;
    };
    static constexpr int RoleCount = 10;

    static const std::array<Entry, RoleCount>& All();
    static engine::Color Fill(Role role);
    // The colour of text drawn on this role's fill.
    static engine::Color TextOn(Role role);
    // The darker edge under a button or key face.
    static engine::Color Lip(Role role);
    // The full-screen dim behind a popup.
    static engine::Color Dim();

    // WCAG contrast ratio of two opaque colours, 1 to 21.
    static double ContrastRatio(engine::Color a, engine::Color b);
};

}  // namespace game
