/*
 * Checks signals and the connections they hand out. Connect returns a handle that can cut its slot
 * later, Emit calls the connected slots in order, and ScopedConnection cuts its slot when it goes
 * out of scope. Much of the file is about slots that change the signal while it is emitting:
 * disconnecting, connecting, emitting again or destroying it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace engine::testing {
namespace {

TEST(SignalTest, CallsSlotsInConnectionOrderWithTheArguments) {
    Signal<int, std::string> signal;
    std::vector<std::string> calls;
    signal.Connect([&](int n, std::string s) { calls.push_back("a" + std::to_string(n) + s); });
    signal.Connect([&](int n, std::string s) { calls.push_back("b" + std::to_string(n) + s); });
    EXPECT_EQ(signal.SlotCount(), 2u);
    signal.Emit(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

// A slot cut before its turn is skipped in the same emit, so "later" is not called even once.
TEST(SignalTest, SlotsMayDisconnectThemselvesAndOthersDuringEmit) {
    Signal<> signal;
    std::vector<std::string> calls;
    // Both handles exist before the slots are connected, because the first slot captures them by
    // reference and uses them when called.
    Connection self;
    Connection later;
    self = signal.Connect([&] {
        calls.push_back("self");
        self.Disconnect();
        later.Disconnect();
    });
    signal.Connect([&] { calls.push_back("middle"); });
    later = signal.Connect([&] { calls.push_back("later"); });

    signal.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "middle"}));
    EXPECT_FALSE(self.Connected());
    EXPECT_FALSE(later.Connected());
    EXPECT_EQ(signal.SlotCount(), 1u);
    calls.clear();
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"middle"}));
}

// Slots added during an emit wait for the next one; the second emit calls the slot added by the
// first and adds another, so the count is 1 and not 2.
TEST(SignalTest, SlotConnectedDuringEmitWaitsForTheNextEmit) {
    Signal<> signal;
    int added = 0;
    signal.Connect([&] { signal.Connect([&] { ++added; }); });
    signal.Emit();
    EXPECT_EQ(added, 0);
    EXPECT_EQ(signal.SlotCount(), 2u);
    signal.Emit();
    EXPECT_EQ(added, 1);
}

// The outer emit passes 0 and the first slot emits 1 from inside it. That nested call disconnects
// everything before the second slot's turn, so neither 101 nor 100 is recorded.
TEST(SignalTest, DisconnectAllAndReentrantEmit) {
    Signal<int> signal;
    std::vector<int> seen;
    signal.Connect([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) signal.Emit(1);
        if (depth == 1) signal.DisconnectAll();
    });
    signal.Connect([&](int depth) { seen.push_back(100 + depth); });
    signal.Emit(0);
    // The nested emit disconnected everything: the outer emit calls nobody else.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(signal.SlotCount(), 0u);
}

// Emit must not touch the signal's members after a slot returns unless they are kept alive apart
// from the signal, and the running slot must survive its own removal.
TEST(SignalTest, SlotMayDestroyTheSignalDuringEmit) {
    auto signal = std::make_unique<Signal<>>();
    int after = 0;
    signal->Connect([&] { signal.reset(); });
    signal->Connect([&] { ++after; });
    signal->Emit();
    EXPECT_EQ(signal, nullptr);
    EXPECT_EQ(after, 0);
}

TEST(SignalTest, ConnectionsOutliveTheirSignal) {
    Connection connection;
    {
        Signal<> signal;
        connection = signal.Connect([] {});
        EXPECT_TRUE(connection.Connected());
    }
    EXPECT_FALSE(connection.Connected());
    // Disconnecting after the signal is gone does nothing.
    connection.Disconnect();
}

TEST(SignalTest, ScopedConnectionDisconnectsWhenItGoes) {
    Signal<> signal;
    int calls = 0;
    {
        ScopedConnection scoped = signal.Connect([&] { ++calls; });
        // Moving hands over the duty to disconnect. The moved-from object lets go, so its end does
        // not cut the slot.
        ScopedConnection moved = std::move(scoped);
        EXPECT_FALSE(scoped.Connected());
        EXPECT_TRUE(moved.Connected());
        signal.Emit();
    }
    signal.Emit();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.SlotCount(), 0u);

    Connection kept;
    {
        ScopedConnection scoped = signal.Connect([&] { ++calls; });
        // Release gives back a plain connection, which leaves the slot connected when the scope
        // ends.
        kept = scoped.Release();
    }
    signal.Emit();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(kept.Connected());
}

TEST(SignalTest, MovedSignalKeepsItsSlots) {
    int calls = 0;
    Signal<> source;
    const Connection connection = source.Connect([&] { ++calls; });
    // The slots move to the new signal and existing handles stay valid for them; the source is
    // left empty but can still be emitted.
    Signal<> moved(std::move(source));
    moved.Emit();
    source.Emit();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(connection.Connected());
    EXPECT_EQ(source.SlotCount(), 0u);

    Signal<> assigned;
    const Connection replaced = assigned.Connect([&] { calls += 100; });
    // Move assignment disconnects the target's old slots, so the 100 is not added and the handle
    // to that slot reports the loss.
    assigned = std::move(moved);
    assigned.Emit();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(replaced.Connected());
}

// An empty function is refused at Connect; calling one during Emit would throw
// std::bad_function_call.
TEST(SignalTest, EmptyFunctionIsNotConnected) {
    Signal<> signal;
    EXPECT_FALSE(signal.Connect({}).Connected());
    EXPECT_EQ(signal.SlotCount(), 0u);
    signal.Emit();
}

}  // namespace
}  // namespace engine::testing
