#pragma once

#include <memory>

namespace engine {

namespace detail {
// What a connection handle and its signal share: the slot's connected flag.
struct SlotState {
    virtual ~SlotState() = default;
    bool connected = true;
};
}  // namespace detail

// A copyable handle to one slot of a Signal. Safe to use after the signal is gone.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotState> slotState) : slot(std::move(slotState)) {}

    // The slot is not called again, even by an Emit that is under way.
    void Disconnect();
    bool Connected() const;

private:
    std::weak_ptr<detail::SlotState> slot;
};

}  // namespace engine
