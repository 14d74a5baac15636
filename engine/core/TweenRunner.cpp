/*
 * Start stamps a tween with the current time of its clock, and Advance turns the time passed since
 * then into eased progress for apply. A tween that ends is retired: marked dead and dropped from
 * live and the owner counts at once, while its object stays in tweens until the outermost
 * BusyScope closes. That delay keeps indexes and references valid while callbacks start or kill
 * tweens.
 */
#include "engine/core/TweenRunner.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

struct TweenRunner::Tween {
    TweenId id = 0;
    TweenSpec spec;
    double start = 0;
    bool dead = false;
};

TweenRunner::TweenRunner(const FrameTime& frameTime) : time(frameTime) {}

TweenRunner::~TweenRunner() = default;

// Scopes nest when a callback kills a tween during Advance. Erasing before busy is back to 0 would
// shift the indexes Advance walks and free the tween whose callback is still running.
TweenRunner::BusyScope::~BusyScope() {
    if (--runner.busy == 0 && runner.deadCount > 0) {
        std::erase_if(runner.tweens, [](const auto& tween) { return tween->dead; });
        runner.deadCount = 0;
    }
}

TweenId TweenRunner::Start(TweenSpec spec) {
    auto owned = std::make_unique<Tween>();
    owned->id = ++lastId;
    if (!(spec.duration > 0)) spec.duration = 0;  // NaN too
    if (!(spec.delay > 0)) spec.delay = 0;
    owned->start = spec.realtime ? time.realtime : time.time;
    if (spec.target == spec.owner) spec.target = nullptr;
    owned->spec = std::move(spec);
    live.emplace(owned->id, owned.get());
    ++ownedCount[owned->spec.owner];
    if (owned->spec.target != nullptr) ++ownedCount[owned->spec.target];
    const TweenId id = owned->id;
    tweens.push_back(std::move(owned));
    return id;
}

void TweenRunner::Kill(TweenId id, bool complete) {
    const auto it = live.find(id);
    if (it == live.end()) return;
    Tween& tween = *it->second;
    const BusyScope scope(*this);
    // Retired before the callbacks, so a Kill of the same id from inside them finds nothing and
    // cannot recurse.
    Retire(tween);
    if (!complete) return;
    if (tween.spec.apply && !Call(tween, [&tween] { tween.spec.apply(1.0f); })) return;
    if (tween.spec.onComplete) Call(tween, tween.spec.onComplete);
}

void TweenRunner::KillOwnedBy(const void* owner) {
    const auto owned = ownedCount.find(owner);
    if (owned == ownedCount.end()) return;
    const BusyScope scope(*this);
    for (auto& tween : tweens) {
        if (!tween->dead && (tween->spec.owner == owner || tween->spec.target == owner)) Retire(*tween);
    }
}

bool TweenRunner::IsRunning(TweenId id) const { return live.contains(id); }

std::size_t TweenRunner::Count() const { return live.size(); }

bool TweenRunner::AnyMoving(bool gameTimeRuns) const {
    if (gameTimeRuns) return !live.empty();
    for (const auto& [id, tween] : live)
        if (tween->spec.realtime) return true;
    return false;
}

void TweenRunner::Advance() {
    const BusyScope scope(*this);
    // Tweens started by callbacks land beyond count and wait for the next call.
    const std::size_t count = tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens[i];
        if (tween.dead) continue;
        const TweenSpec& spec = tween.spec;
        const double elapsed = (spec.realtime ? time.realtime : time.time) - tween.start - spec.delay;
        if (elapsed + kTimeTolerance < 0) continue;
        // With delay 0.1 and duration 0.3, a frame 0.25 s after Start has elapsed 0.15 and
        // progress 0.5. A zero duration is finished as soon as the delay is over, so the division
        // below never sees it.
        const bool finished = elapsed + kTimeTolerance >= spec.duration;
        const float progress = finished ? 1.0f : static_cast<float>(std::max(0.0, elapsed) / spec.duration);
        if (spec.apply && !Call(tween, [&tween, progress] { tween.spec.apply(Evaluate(tween.spec.ease, progress)); })) {
            continue;
        }
        // Killed by its own apply.
        if (tween.dead || !finished) continue;
        Retire(tween);
        if (spec.onComplete) Call(tween, spec.onComplete);
    }
}

void TweenRunner::Retire(Tween& tween) {
    // A second call must not release the owner counts twice.
    if (tween.dead) return;
    tween.dead = true;
    ++deadCount;
    live.erase(tween.id);
    const auto release = [this](const void* key) {
        if (const auto it = ownedCount.find(key); it != ownedCount.end() && --it->second == 0) ownedCount.erase(it);
    };
    release(tween.spec.owner);
    if (tween.spec.target != nullptr) release(tween.spec.target);
}

bool TweenRunner::Call(Tween& tween, const std::function<void()>& callback) {
    try {
        callback();
        return true;
    } catch (const std::exception& e) {
        Log::Error("tween " + std::to_string(tween.id) + " ended: a callback threw: " + e.what());
    } catch (...) {
        Log::Error("tween " + std::to_string(tween.id) + " ended: a callback threw");
    }
    Retire(tween);
    return false;
}

}  // namespace engine
