/*
 * Runs one clip at a time and marks its tweens as owned by this animator, so that Stop can kill
 * them together. A generation number tells the current clip from a superseded one.
 */
#include "engine/ui/Animator.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {

void Animator::AddClip(std::string trigger, Clip clip) { clips[std::move(trigger)] = std::move(clip); }

bool Animator::SetTrigger(const std::string& trigger, std::function<void()> onEnd) {
    const auto it = clips.find(trigger);
    if (it == clips.end()) {
        Log::Warning("no animation '" + trigger + "' on '" + GetNode().Path() + "'");
        return false;
    }
    Stop();
    // Set before the clip runs, since a clip may call done at once and clear it.
    playing = trigger;
    const std::uint64_t mine = ++generation;
    it->second(*this, [this, mine, onEnd = std::move(onEnd)] {
        // A clip that was superseded ends silently.
        if (mine != generation) return;
        // Cleared before the callback, so that a trigger set from onEnd is not wiped afterwards.
        playing.clear();
        if (onEnd) onEnd();
    });
    return true;
}

void Animator::Stop() {
    ++generation;
    playing.clear();
    FrameLoop::Current()->Tweens().KillOwnedBy(this);
}

TweenId Animator::Play(Node& target, TweenSpec spec) {
    spec.owner = this;
    spec.target = &target;
    return FrameLoop::Current()->Tweens().Start(std::move(spec));
}

}  // namespace engine
