/*
 * Start takes over a coroutine frame, wraps it in a task and runs it to its first wait. There
 * SuspendRoutine records on the task what it waits for, and the two phase methods later hand tasks
 * whose wait is over to Resume. A task that ends or is stopped leaves `live` and the owner counts
 * before its frame is destroyed. Its slot in `tasks` stays until the outermost BusyScope closes,
 * so indexes and references held further up the stack remain valid.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace detail {

struct RoutineTask {
    RoutineId id = 0;
    RoutineOwner owner = nullptr;
    const FrameTime* time = nullptr;
    Routine::Handle root;
    // Where to resume: the innermost child that is waiting.
    std::coroutine_handle<> leaf;
    RoutineWait wait = RoutineWait::None;
    double due = 0;
    // Frame in which the wait began; timers, NextFrame and Until need a later one.
    std::uint64_t waitFrame = 0;
    std::function<bool()> until;
    // The scheduler's list of EndOfFrame waiters, in the order they began waiting.
    std::vector<RoutineId>* endOfFrameWaiters = nullptr;
    // True while Resume is inside the frame, which must not be destroyed while it executes.
    bool running = false;
    bool stopping = false;
    // Already out of `live` and the owner counts, though the frame may still be running.
    bool retired = false;
    // The frame is destroyed or being destroyed; only the slot remains.
    bool dead = false;
};

bool SuspendRoutine(RoutineTask* task, std::coroutine_handle<> awaiting, RoutineWait wait, double seconds,
                    std::function<bool()> until) {
    if (task == nullptr) {
        Log::Error("a routine waited outside any scheduler; it cannot resume");
        // False makes the coroutine continue at once instead of staying suspended with nothing to
        // resume it.
        return false;
    }
    const FrameTime& now = *task->time;
    task->leaf = awaiting;
    task->wait = wait;
    task->waitFrame = now.frameCount;
    // Stopping a routine leaves its id in this list; ResumeEndOfFrame skips ids no longer in
    // `live`.
    if (wait == RoutineWait::EndOfFrame) task->endOfFrameWaiters->push_back(task->id);
    const double span = seconds > 0 ? seconds : 0;  // NaN too
    // A wait of 1.5 begun at time 2.0 is due at 3.5, on whichever clock the wait uses.
    task->due = (wait == RoutineWait::SecondsRealtime ? now.realtime : now.time) + span;
    task->until = std::move(until);
    return true;
}

void WakeRoutine(RoutineTask* task) {
    // Only marks the task; ResumeDue does the resuming, so routine code does not run inside the
    // callback.
    if (task != nullptr && task->wait == RoutineWait::External) task->wait = RoutineWait::Ready;
}

}  // namespace detail

namespace {

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

RoutineScheduler::RoutineScheduler(const FrameTime& frameTime) : time(frameTime) {}

RoutineScheduler::~RoutineScheduler() {
    destroying = true;
    // Keeps nested scopes, opened by destructors that stop routines, from erasing slots during
    // this loop.
    ++busy;
    for (std::size_t i = 0; i < tasks.size(); ++i) Destroy(*tasks[i]);
}

RoutineScheduler::BusyScope::~BusyScope() {
    if (--scheduler.busy == 0 && scheduler.deadCount > 0) {
        // Erasing keeps the remaining tasks in start order, which is the order ResumeDue follows.
        std::erase_if(scheduler.tasks, [](const auto& task) { return task->dead; });
        scheduler.deadCount = 0;
    }
}

RoutineId RoutineScheduler::Start(Routine routine, RoutineOwner owner) {
    if (!routine.Valid()) {
        Log::Warning("a routine without a coroutine was started");
        return 0;
    }
    if (destroying) {
        Log::Warning("a routine was started while its scheduler was being destroyed");
        return 0;
    }
    auto owned = std::make_unique<Task>();
    Task& task = *owned;
    task.id = ++lastId;
    task.owner = owner;
    task.time = &time;
    task.endOfFrameWaiters = &endOfFrameWaiters;
    // Release empties `routine`, so its destructor does not destroy the frame the task now owns.
    task.root = routine.Release();
    task.root.promise().task = &task;
    task.leaf = task.root;
    tasks.push_back(std::move(owned));
    live.emplace(task.id, &task);
    ++ownedCount[owner];

    const RoutineId id = task.id;
    const BusyScope scope(*this);
    Resume(task);
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    const auto it = live.find(id);
    if (it == live.end()) return;
    const BusyScope scope(*this);
    StopTask(*it->second);
}

void RoutineScheduler::StopOwnedBy(RoutineOwner owner) {
    const auto owned = ownedCount.find(owner);
    if (owned == ownedCount.end() || owned->second == 0) return;
    const BusyScope scope(*this);
    // Routines that stopping starts are left alone: their destructors cannot keep this going.
    const std::size_t count = tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The reference survives growth of `tasks`, which holds pointers; an iterator would not.
        Task& task = *tasks[i];
        if (task.owner == owner && !task.retired) StopTask(task);
    }
}

bool RoutineScheduler::IsRunning(RoutineId id) const { return live.contains(id); }

std::size_t RoutineScheduler::Count() const { return live.size(); }

void RoutineScheduler::ResumeDue() {
    const BusyScope scope(*this);
    // Tasks started during the phase land past this count; they have already run to their first
    // wait.
    const std::size_t count = tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
        Task& task = *tasks[i];
        // Rechecked after IsDue: a wait condition may stop routines, its own included.
        if (!task.retired && !task.running && IsDue(task) && !task.retired) Resume(task);
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    if (endOfFrameWaiters.empty()) return;
    const BusyScope scope(*this);
    // Taken whole, so that routines which wait again during this phase wait for the next frame's.
    std::vector<RoutineId> waiters;
    waiters.swap(endOfFrameWaiters);
    for (const RoutineId id : waiters) {
        const auto it = live.find(id);
        if (it == live.end()) continue;  // stopped meanwhile
        Task& task = *it->second;
        if (task.wait == detail::RoutineWait::EndOfFrame && !task.running) Resume(task);
    }
}

bool RoutineScheduler::NeedsNextFrame() const {
    using W = detail::RoutineWait;
    return std::any_of(live.begin(), live.end(), [](const auto& entry) {
        // Timers are reported by EarliestDue and External waits end by a callback, so neither asks
        // for the next frame.
        const W wait = entry.second->wait;
        return wait == W::NextFrame || wait == W::EndOfFrame || wait == W::Until || wait == W::Ready;
    });
}

std::optional<double> RoutineScheduler::EarliestDue(bool realtime) const {
    const auto kind = realtime ? detail::RoutineWait::SecondsRealtime : detail::RoutineWait::Seconds;
    std::optional<double> earliest;
    for (const auto& [id, task] : live) {
        if (task->wait == kind && (!earliest || task->due < *earliest)) earliest = task->due;
    }
    return earliest;
}

bool RoutineScheduler::IsDue(Task& task) {
    using W = detail::RoutineWait;
    const bool laterFrame = time.frameCount > task.waitFrame;
    switch (task.wait) {
        case W::Seconds:
            return laterFrame && time.time + kTimeTolerance >= task.due;
        case W::SecondsRealtime:
            return laterFrame && time.realtime + kTimeTolerance >= task.due;
        case W::NextFrame:
            return laterFrame;
        case W::Until:
            if (!laterFrame) return false;
            try {
                return !task.until || task.until();
            } catch (const std::exception& e) {
                Log::Error("routine " + std::to_string(task.id) + " ended: its wait condition threw: " + e.what());
            } catch (...) {
                Log::Error("routine " + std::to_string(task.id) + " ended: its wait condition threw");
            }
            // The task is not running, so its frame goes at once; the slot stays for ResumeDue to
            // recheck `retired`.
            StopTask(task);
            return false;
        case W::Ready:
            // No later frame is needed: a callback that arrives before this frame's routine phase
            // resumes in it.
            return true;
        case W::None:
        case W::EndOfFrame:
        case W::External:
            return false;
    }
    return false;
}

void RoutineScheduler::Resume(Task& task) {
    task.running = true;
    // Cleared before resuming, because the routine's next wait fills these fields again; clearing
    // them afterwards would erase it.
    task.wait = detail::RoutineWait::None;
    task.until = nullptr;
    // Returns when the routine suspends at its next wait or the root finishes; a child that ends
    // passes control to its parent within this call.
    task.leaf.resume();
    task.running = false;
    // Asks the root, since `leaf` may name a child that has already ended and been destroyed.
    if (task.root.done()) {
        if (auto error = task.root.promise().exception) {
            Log::Error("routine " + std::to_string(task.id) + " ended by an exception: " + Describe(error));
        }
        Destroy(task);
    } else if (task.stopping) {
        Destroy(task);
    }
}

void RoutineScheduler::StopTask(Task& task) {
    if (task.running) {
        // Its frame is on the stack: destroy it when it next suspends.
        task.stopping = true;
        // Retired now, so IsRunning and Count stop including it even before its frame is gone.
        Retire(task);
    } else {
        Destroy(task);
    }
}

void RoutineScheduler::Retire(Task& task) {
    // Destroy calls this again for a task stopped while running; returning here keeps the owner's
    // count from dropping twice.
    if (task.retired) return;
    task.retired = true;
    live.erase(task.id);
    if (const auto it = ownedCount.find(task.owner); it != ownedCount.end() && --it->second == 0) {
        ownedCount.erase(it);
    }
}

void RoutineScheduler::Destroy(Task& task) {
    if (task.dead) return;
    Retire(task);
    // Marked first: the frame's destructors may stop or start routines, this one included.
    task.dead = true;
    ++deadCount;
    task.until = nullptr;
    // A child awaited as a temporary lives in its parent's frame, so destroying the root takes it
    // along.
    if (auto root = std::exchange(task.root, {})) root.destroy();
}

}  // namespace engine
