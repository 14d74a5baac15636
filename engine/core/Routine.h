#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {

// The object that started a routine (a node, a component); nullptr = nobody.
using RoutineOwner = const void*;
// 0 is never a routine's id: it stands for "not started".
using RoutineId = std::uint64_t;

namespace detail {
struct RoutineTask;
enum class RoutineWait { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Until, External, Ready };
// Records what the routine suspended at `awaiting` now waits for. False when it runs under no
// scheduler, so it cannot wait.
bool SuspendRoutine(RoutineTask* task, std::coroutine_handle<> awaiting, RoutineWait wait, double seconds,
                    std::function<bool()> until);
// An awaited callback has delivered: the routine resumes at the next routine phase.
void WakeRoutine(RoutineTask* task);
}  // namespace detail

// The return type of a coroutine that a RoutineScheduler runs:
//
//     Routine Blink(Image& image) {
//         for (;;) { image.SetVisible(!image.Visible()); co_await Seconds(0.3); }
//     }
//
// A Routine does nothing until it is started (RoutineScheduler::Start) or awaited by another
// routine; destroying one that never started destroys its frame. Only parameters taken by value
// are kept in the frame: what a routine takes by reference must outlive it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        // A child hands control back to the routine that awaited it.
        std::coroutine_handle<> await_suspend(Handle finished) const noexcept {
            if (auto parent = finished.promise().continuation) return parent;
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr exception;
    };

    // `co_await child` runs the child at once, inside the awaiting routine, and resumes the
    // awaiting routine when the child ends; an exception leaving the child is rethrown there.
    class ChildAwaiter {
    public:
        explicit ChildAwaiter(Handle childHandle) : child(childHandle) {}
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) const noexcept {
            child.promise().task = parent.promise().task;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (!child || !child.promise().exception) return;
            std::rethrow_exception(std::exchange(child.promise().exception, {}));
        }

    private:
        Handle child;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle); }
    // The scheduler takes the frame over.
    Handle Release() { return std::exchange(handle, {}); }

    ChildAwaiter operator co_await() & noexcept { return ChildAwaiter(handle); }
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter(handle); }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// A lambda coroutine keeps its captures in the lambda object, not in the coroutine frame, so a
// temporary lambda dies while its routine still runs. This keeps the lambda inside the frame:
//
//     Routines().Start(MakeRoutine([&]() -> Routine { co_await Seconds(1); Close(); }));
template <class Body>
Routine MakeRoutine(Body body) {
    co_await body();
}

// What Seconds, NextFrame and the other waits below return.
class RoutineWaitAwaiter {
public:
    RoutineWaitAwaiter(detail::RoutineWait waitKind, double waitSeconds, std::function<bool()> condition = {})
        : wait(waitKind), seconds(waitSeconds), until(std::move(condition)) {}
    bool await_ready() const { return wait == detail::RoutineWait::Until && (!until || until()); }
    bool await_suspend(Routine::Handle awaiting) {
        return detail::SuspendRoutine(awaiting.promise().task, awaiting, wait, seconds, std::move(until));
    }
    void await_resume() const noexcept {}

private:
    detail::RoutineWait wait;
    double seconds;
    std::function<bool()> until;
};

// Waits `seconds` of game time (scaled by the loop's time scale). The routine resumes in the
// routine phase of the first frame whose game time has reached the start time plus `seconds`,
// and never in the frame it began waiting: Seconds(0) resumes next frame. With 1/60 s steps,
// Seconds(1.5) begun at frame 0 resumes at frame 90. Negative or NaN counts as 0.
RoutineWaitAwaiter Seconds(double seconds);
// The same in clock time, unaffected by the time scale (menus while the game is paused).
RoutineWaitAwaiter SecondsRealtime(double seconds);
// Resumes in the routine phase of the next frame.
RoutineWaitAwaiter NextFrame();
// Resumes after this frame's drawing (or the next frame's, when begun at or after that point).
RoutineWaitAwaiter EndOfFrame();
// Goes on at once when `condition` already holds; else checks it in each later routine phase and
// resumes in the first where it holds.
RoutineWaitAwaiter WaitUntil(std::function<bool()> condition);

// Adapts a callback API whose callback runs on the main thread:
//
//     HttpResult result = co_await Await<HttpResult>([&](auto done) { http.Get(url, 5.0, done); });
//
// `start` is called at once with `done`. When `done` is called before `start` returns the routine
// goes straight on; otherwise it resumes at the next routine phase after the call. A `done` that
// arrives after the routine was stopped, or a second time, is ignored.
template <class T>
class CallbackAwaiter {
public:
    using Start = std::function<void(std::function<void(T)>)>;

    explicit CallbackAwaiter(Start startCall) : start(std::move(startCall)), state(std::make_shared<State>()) {}
    CallbackAwaiter(CallbackAwaiter&&) noexcept = default;
    CallbackAwaiter& operator=(CallbackAwaiter&&) noexcept = default;
    CallbackAwaiter(const CallbackAwaiter&) = delete;
    CallbackAwaiter& operator=(const CallbackAwaiter&) = delete;
    // The awaiter lives in the routine's frame while it waits: its end means the routine is gone.
    ~CallbackAwaiter() {
        if (state) state->alive = false;
    }

    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle awaiting) {
        state->task = awaiting.promise().task;
        start([s = state](T value) {
            if (!s->alive || s->result) return;
            s->result.emplace(std::move(value));
            if (s->suspended) detail::WakeRoutine(s->task);
        });
        if (state->result) return false;
        if (!detail::SuspendRoutine(state->task, awaiting, detail::RoutineWait::External, 0, {})) return false;
        state->suspended = true;
        return true;
    }
    T await_resume() {
        if (!state->result) throw std::logic_error("an awaited callback was resumed without a result");
        return std::move(*state->result);
    }

private:
    struct State {
        std::optional<T> result;
        detail::RoutineTask* task = nullptr;
        bool alive = true;
        bool suspended = false;
    };
    Start start;
    std::shared_ptr<State> state;
};

template <class T>
CallbackAwaiter<T> Await(std::function<void(std::function<void(T)>)> start) {
    return CallbackAwaiter<T>(std::move(start));
}

}  // namespace engine

// The scheduler belongs to the same vocabulary: one include gives routines and their runner.
#include "engine/core/RoutineScheduler.h"
