#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameTime.h"
#include "engine/core/Routine.h"

namespace engine {

// Runs routines against the frame time of one loop. Main thread only.
//
// A stopped routine's frame is destroyed at once (its locals' destructors run, innermost child
// first); a routine that stops itself, or is stopped while it runs, goes on to its next wait and is
// destroyed there instead of waiting. Stopping or starting any routine from inside a routine is
// safe. An exception that escapes a routine is logged and ends that routine only.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameTime& frameTime);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine now, up to its first wait. Returns its id, which is no longer running if the
    // routine ended before waiting; 0 when there was nothing to start.
    RoutineId Start(Routine routine, RoutineOwner owner = nullptr);
    void Stop(RoutineId id);
    // Every routine of `owner` (its node hidden or destroyed).
    void StopOwnedBy(RoutineOwner owner);
    bool IsRunning(RoutineId id) const;
    std::size_t Count() const;

    // The loop's routine phase: resumes, in the order they were started, the routines whose timer
    // is due, the NextFrame waiters and WaitUntil conditions from earlier frames, and those whose
    // awaited callback arrived. A routine started or resumed here does not run again in this phase.
    void ResumeDue();
    // The loop's end-of-frame phase: resumes the routines that waited for it before it began, in
    // the order they began waiting.
    void ResumeEndOfFrame();

    // For the loop's sleep: whether some routine needs the very next frame...
    bool NeedsNextFrame() const;
    // ...and the earliest timer deadline, in game time or in real time.
    std::optional<double> EarliestDue(bool realtime) const;

private:
    using Task = detail::RoutineTask;

    // Keeps dead tasks' slots while anything walks or runs them; they leave at the outermost exit.
    class BusyScope {
    public:
        explicit BusyScope(RoutineScheduler& s) : scheduler(s) { ++scheduler.busy; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        RoutineScheduler& scheduler;
    };

    bool IsDue(Task& task);
    void Resume(Task& task);
    void StopTask(Task& task);
    void Retire(Task& task);
    void Destroy(Task& task);

    const FrameTime& time;
    std::vector<std::unique_ptr<Task>> tasks;
    std::unordered_map<RoutineId, Task*> live;
    // Owners with live routines: most nodes that hide own none, and then stopping costs nothing.
    std::unordered_map<RoutineOwner, std::size_t> ownedCount;
    std::vector<RoutineId> endOfFrameWaiters;
    RoutineId lastId = 0;
    int busy = 0;
    std::size_t deadCount = 0;
    bool destroying = false;
};

}  // namespace engine
