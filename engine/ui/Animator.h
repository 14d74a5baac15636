#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Tween.h"
#include "engine/scene/Component.h"

namespace engine {

// Named triggers that play code-defined clips. A clip starts tweens through Play() and calls
// `done` when it has finished; a new trigger stops the clip that is playing (its tweens and its
// end callback). The end callback given with the trigger runs when its clip finishes.
class Animator : public Component {
public:
    using Clip = std::function<void(Animator& animator, std::function<void()> done)>;

    void AddClip(std::string trigger, Clip clip);
    // False (logged) for a trigger without a clip.
    bool SetTrigger(const std::string& trigger, std::function<void()> onEnd = {});
    const std::string& Playing() const { return playing; }
    void Stop();

    // For clips: a tween owned by this animator that writes to `target` (this node or another):
    // it ends with the animator, and with the target when that goes first.
    TweenId Play(Node& target, TweenSpec spec);

protected:
    void OnDestroy() override { Stop(); }

private:
    std::map<std::string, Clip> clips;
    std::string playing;
    std::uint64_t generation = 0;
};

}  // namespace engine
