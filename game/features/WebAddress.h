#pragma once

#include <string_view>

namespace game {

// An http or https address with a host and nothing that could end or bend it (no blanks or
// control characters): the only kind of address from the server that the game opens.
bool IsWebAddress(std::string_view url);

}  // namespace game
