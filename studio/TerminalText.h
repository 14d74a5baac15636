#pragma once

#include <string>
#include <string_view>

namespace studio {

// Text from players (messages, leaderboard names) goes to the studio's
// terminal: control characters, line and paragraph separators, bidirectional
// marks and invisible characters are shown as "?", so that no text from a
// player can rewrite the screen, fake a line or pass for another name.
class TerminalText {
public:
    static std::string Clean(std::string_view text);
};

}  // namespace studio
