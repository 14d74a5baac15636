#pragma once

#include "engine/core/Connection.h"

namespace engine {

// Owns a connection and disconnects it when it goes away: a member of the listener, so the
// signal never calls into a destroyed object.
class ScopedConnection {
public:
    ScopedConnection() = default;
    // Implicit, so that `ScopedConnection c = signal.Connect(...)` reads naturally.
    ScopedConnection(Connection connection) : held(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept;
    ScopedConnection& operator=(ScopedConnection&& other) noexcept;
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { held.Disconnect(); }

    void Disconnect() { held.Disconnect(); }
    bool Connected() const { return held.Connected(); }
    // Gives up ownership: the slot stays connected.
    Connection Release();

private:
    Connection held;
};

}  // namespace engine
