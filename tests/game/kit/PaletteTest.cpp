/*
 * Checks the palette's colours by contrast ratio, 4.5 being the lowest accepted for text on a
 * fill, and the order of its table.
 */
#include <gtest/gtest.h>

#include "game/kit/Palette.h"

namespace game {
namespace {

TEST(Palette, TextOnEveryFillIsReadable) {
    for (const Palette::Entry& entry : Palette::All()) {
        if (entry.role == Role::ink || entry.role == Role::muted) continue;  // text colours, not fills
        EXPECT_GE(Palette::ContrastRatio(entry.fill, Palette::TextOn(entry.role)), 4.5) << entry.name;
    }
}

TEST(Palette, SecondaryTextIsReadableOnDarkFills) {
    for (Role fill : {Role::background, Role::surface})
        EXPECT_GE(Palette::ContrastRatio(Palette::Fill(fill), Palette::Fill(Role::muted)), 4.5)
            << Palette::All()[static_cast<std::size_t>(fill)].name;
}

// Code may index the table by role, as the test above does for its message, so a role's number
// must equal its position.
TEST(Palette, TableIsInRoleOrder) {
    for (std::size_t i = 0; i < Palette::All().size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(Palette::All()[i].role), i) << Palette::All()[i].name;
}

TEST(Palette, ContrastRatioMatchesKnownValues) {
    EXPECT_NEAR(Palette::ContrastRatio(engine::Color::Black(), engine::Color::White()), 21.0, 1e-9);
    // Equal colours give 1, the bottom of the scale.
    EXPECT_NEAR(Palette::ContrastRatio(engine::Color::White(), engine::Color::White()), 1.0, 1e-9);
}

}  // namespace
}  // namespace game
