#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/ScopedConnection.h"

namespace engine {

// A list of callbacks called in the order they connected.
//
// Emit is re-entrant and tolerates any change made by the slots it calls: a slot may connect
// (the new slot is called from the next Emit on), disconnect itself or others (a disconnected slot
// is not called again, even later in the same Emit), emit again, or destroy the signal.
template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    Signal(Signal&& other) noexcept : slots(std::exchange(other.slots, std::make_shared<Slots>())) {}
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            DisconnectAll();
            slots = std::exchange(other.slots, std::make_shared<Slots>());
        }
        return *this;
    }
    ~Signal() { DisconnectAll(); }

    // An empty function is not connected (the handle reports so).
    Connection Connect(std::function<void(Args...)> slot) {
        if (!slot) return Connection{};
        Purge(*slots);
        auto entry = std::make_shared<Slot>();
        entry->function = std::move(slot);
        slots->list.push_back(entry);
        return Connection(entry);
    }

    void Emit(Args... args) {
        // Held here so that a slot destroying this signal does not pull the list from under us.
        const std::shared_ptr<Slots> keep = slots;
        const EmitScope scope(*keep);
        const std::size_t count = keep->list.size();
        for (std::size_t i = 0; i < count; ++i) {
            const std::shared_ptr<Slot> slot = keep->list[i];
            if (slot->connected) slot->function(args...);
        }
    }

    void DisconnectAll() {
        for (auto& slot : slots->list) slot->connected = false;
        Purge(*slots);
    }

    std::size_t SlotCount() const {
        return static_cast<std::size_t>(std::count_if(slots->list.begin(), slots->list.end(),
                                                      [](const auto& slot) { return slot->connected; }));
    }

private:
    struct Slot : detail::SlotState {
        std::function<void(Args...)> function;
    };
    struct Slots {
        std::vector<std::shared_ptr<Slot>> list;
        int emitting = 0;
    };
    // Disconnected slots leave the list only when no Emit walks it.
    static void Purge(Slots& s) {
        if (s.emitting == 0) std::erase_if(s.list, [](const auto& slot) { return !slot->connected; });
    }
    struct EmitScope {
        explicit EmitScope(Slots& s) : target(s) { ++target.emitting; }
        ~EmitScope() {
            --target.emitting;
            Purge(target);
        }
        EmitScope(const EmitScope&) = delete;
        EmitScope& operator=(const EmitScope&) = delete;
        Slots& target;
    };

    std::shared_ptr<Slots> slots = std::make_shared<Slots>();
};

}  // namespace engine
