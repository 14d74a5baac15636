#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The model's enumerations travel as their integer values, so the numbers are part
// of the save format and must never be renumbered.

// 0 is no member: a question whose content names no category carries 0.
enum class CategoryFootball : std::int32_t {
    player = 1,
    legend = 2,
    coach = 3,
    club = 4,
    international = 5,
    league = 6,
    association = 7,
    cup = 8,
    jersey = 9,
    retro = 10,
    stadiums = 11,
    highlight = 12,
};

enum class LevelState : std::int32_t { progress = 0, done = 1, locked = 2 };

enum class ColorLetterState : std::int32_t { white = 0, yellow = 1, green = 2, disable = 3 };

enum class DataBase : std::int32_t { data_worldwide = 1 };

// The member's text form, matched against the database codes of the cloud content;
// empty for a value that is no member.
constexpr std::string_view DataBaseName(DataBase dataBase) {
    return dataBase == DataBase::data_worldwide ? std::string_view("data_worldwide") : std::string_view();
}

}  // namespace game
