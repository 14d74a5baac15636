/*
 * Moves a connection between owners, leaving a default Connection in the source so that only the
 * new holder disconnects the slot.
 */
#include "engine/core/ScopedConnection.h"

#include <utility>

namespace engine {

ScopedConnection::ScopedConnection(ScopedConnection&& other) noexcept
    : held(std::exchange(other.held, Connection{})) {}

ScopedConnection& ScopedConnection::operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
        // Disconnected first, because the assignment overwrites this handle.
        held.Disconnect();
        held = std::exchange(other.held, Connection{});
    }
    return *this;
}

Connection ScopedConnection::Release() { return std::exchange(held, Connection{}); }

}  // namespace engine
