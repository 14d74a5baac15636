/*
 * Reaches the slot's shared flag through a weak pointer, so handles never keep slots alive.
 */
#include "engine/core/Connection.h"

namespace engine {

void Connection::Disconnect() {
    if (auto state = slot.lock()) state->connected = false;
    slot.reset();
}

bool Connection::Connected() const {
    const auto state = slot.lock();
    return state && state->connected;
}

}  // namespace engine
