/*
 * Gives each Role a fixed colour from one table and derives the others from it: the text colour on
 * a fill and the darker lip. Lookups index the table by the enum's value and do not consult the
 * `role` field. ContrastRatio stands apart and works on two colours from anywhere.
 */
#include "game/kit/Palette.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using engine::Color;

// Rows must stay in the order of the Role enum, or roles would get each other's colours. A new
// role needs a row at its own position and a larger RoleCount.
const std::array<Palette::Entry, Palette::RoleCount> kEntries{{
    {Role::background, "background", Color::Hex(0x0E1A2B), Role::ink},
    {Role::surface, "surface", Color::Hex(0x1B2B44), Role::ink},
    {Role::surfaceRaised, "surface raised", Color::Hex(0x243A5C), Role::ink},
    {Role::pitch, "pitch", Color::Hex(0x2ECC71), Role::background},
    {Role::near, "near", Color::Hex(0xF5B82E), Role::background},
    {Role::miss, "miss", Color::Hex(0x4A5568), Role::ink},
    {Role::gold, "gold", Color::Hex(0xF5C542), Role::background},
    {Role::danger, "danger", Color::Hex(0xC62F35), Role::ink},
    {Role::ink, "ink", Color::Hex(0xF4F6FA), Role::background},
    {Role::muted, "muted", Color::Hex(0x8FA3BF), Role::background},
}};

// Undoes the sRGB curve of a channel from 0 to 1: a straight line near black, a power above it.
double Linear(float channel) {
    const double c = channel;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

}  // namespace

const std::array<Palette::Entry, Palette::RoleCount>& Palette::All() { return kEntries; }

Color Palette::Fill(Role role) { return kEntries[static_cast<std::size_t>(role)].fill; }

// Two lookups: pitch names background as its textOn, so text on pitch is 0x0E1A2B.
Color Palette::TextOn(Role role) { return Fill(kEntries[static_cast<std::size_t>(role)].textOn); }

Color Palette::Lip(Role role) {
    const Color c = Fill(role);
    // Darker by a third: reads as the side of the same piece, not as another colour.
    constexpr float kShade = 0.66f;
    return {c.r * kShade, c.g * kShade, c.b * kShade, c.a};
}

Color Palette::Dim() { return {0, 0, 0, 0.6f}; }

double Palette::ContrastRatio(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so argument order does not matter. White and black give 1.05
    // / 0.05 = 21, equal colours 1. Alpha is ignored.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace game
