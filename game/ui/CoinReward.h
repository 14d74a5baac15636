#pragma once

#include <cstdint>

namespace engine {
class Node;
}

namespace game {

// Pays `amount` coins: the balance changes at once, and the coins fly from `from` to the top
// bar's counter, which counts them in as they land (without a main scene the counters just show
// the new balance).
void PayCoins(std::int32_t amount, const engine::Node& from);

}  // namespace game
