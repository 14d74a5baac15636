#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/scene/Component.h"

namespace engine {
class IAudio;
}

namespace game {

class GameData;

// The music of the main scene: one looping clip at a time (the menu's or the gameplay's), faded in
// from silence and out to it, paused while the app is in the background. A second player destroys
// its own node.
class MusicBackround : public engine::Component {
public:
    enum class State { silent, fadingIn, playing, fadingOut };

    static constexpr std::string_view kMenuClip = "menu";
    static constexpr std::string_view kGameplayClip = "gameplay";

    struct Services {
        engine::IAudio& audioSource;
        GameData& profile;
        engine::AppLifecycle& lifecycle;
        // Whether the main menu has started in this run; before that the background leaves the
        // music alone.
        std::function<bool()> isStartSessionMainMenu;
        // "<folder>/menu.wav" and "<folder>/gameplay.wav".
        std::filesystem::path musicFolder;
    };

    explicit MusicBackround(Services services);
    ~MusicBackround() override;

    static MusicBackround* instance;

    // Seconds a fade takes across the full volume range, and the volume it rises to.
    float fadeTime = 1.0f;
    float maxVolume = 0.6f;

    // Fades in from silence (a running fade-out stops first).
    void PlayMusic();
    // Fades out from `maxVolume` and stops (a running fade-in stops first).
    void StopMusic();
    // The clip played from now on: the menu's or the gameplay's. With music on, fades it in.
    void SwapClip(std::string_view clip);
    const std::string& Clip() const { return clip; }
    State CurrentState() const { return state; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FadeIn();
    engine::Routine FadeOut();
    void OnLifecycle(engine::LifecycleEvent event);

    Services services;
    std::string clip{kMenuClip};
    State state = State::silent;
    float volume = 0;
    engine::RoutineId playRoutine = 0;
    engine::RoutineId stopRoutine = 0;
    engine::AppLifecycle::ListenerId lifecycleListener = 0;
    bool loaded = false;
};

}  // namespace game
