#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/FrameTime.h"

namespace engine {

struct TweenSpec {
    double duration = 0.3;  // seconds; 0 or less finishes on the first frame
    double delay = 0;       // seconds before the first apply
    Ease ease = Ease::Linear;
    bool realtime = false;  // clock time instead of scaled game time
    std::function<void(float eased)> apply;  // each frame with the eased progress 0..1
    std::function<void()> onComplete;        // once, after the last apply(1)
    const void* owner = nullptr;             // killed with KillOwnedBy(owner)
    // What apply writes to, when another owner is given: killed with KillOwnedBy(target) as well,
    // so the tween cannot outlive it.
    const void* target = nullptr;
};

// 0 is never a tween's id.
using TweenId = std::uint64_t;

// Runs tweens in the loop's tween phase. Main thread only.
//
// Progress is measured from the frame time at Start, so a tween started during a frame's update
// applies its start value (eased 0) before that frame is drawn. A tween started from inside the
// tween phase (a chain's next step) is first applied in the next frame. Callbacks may start and
// kill tweens, their own included; one that throws is logged and ends its tween.
class TweenRunner {
public:
    explicit TweenRunner(const FrameTime& frameTime);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    TweenId Start(TweenSpec spec);
    // Stops the tween; with `complete`, first applies its end (1) and calls onComplete.
    void Kill(TweenId id, bool complete = false);
    // Every tween whose owner or target is `owner`.
    void KillOwnedBy(const void* owner);
    bool IsRunning(TweenId id) const;
    std::size_t Count() const;
    // Whether some tween moves in the next frame: any real-time one, and game-time ones only
    // while game time runs (a paused game's tweens need no frames).
    bool AnyMoving(bool gameTimeRuns) const;

    // The loop's tween phase.
    void Advance();

private:
    struct Tween;

    class BusyScope {
    public:
        explicit BusyScope(TweenRunner& r) : runner(r) { ++runner.busy; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TweenRunner& runner;
    };

    void Retire(Tween& tween);
    // Calls `callback` and reports whether it returned normally; a throw is logged and kills.
    bool Call(Tween& tween, const std::function<void()>& callback);

    const FrameTime& time;
    std::vector<std::unique_ptr<Tween>> tweens;
    std::unordered_map<TweenId, Tween*> live;
    std::unordered_map<const void*, std::size_t> ownedCount;
    TweenId lastId = 0;
    int busy = 0;
    std::size_t deadCount = 0;
};

}  // namespace engine
