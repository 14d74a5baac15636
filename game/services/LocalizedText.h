#pragma once

#include <optional>
#include <string>

namespace game {

// What a text widget is given to show: the string, and how the language wants it
// laid out. The widget keeps its own character spacing unless one is set here.
struct LocalizedText {
    std::string text;
    bool rightToLeft = false;
    std::optional<float> characterSpacing;

    bool operator==(const LocalizedText&) const = default;
};

}  // namespace game
