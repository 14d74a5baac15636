#pragma once

#include <string>
#include <string_view>

namespace studio {

// Text from players (messages, leaderboard names) goes to the studio's
// terminal: control characters are shown as "?" so that no escape sequence
// in a message can rewrite the screen.
class TerminalText {
public:
    static std::string Clean(std::string_view text);
};

}  // namespace studio
