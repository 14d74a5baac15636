/*
 * Runs one music player at a time through the static instance. Awake claims that slot, loads both
 * clips and subscribes to app lifecycle events; Start begins playback if the profile has music on.
 * PlayMusic and StopMusic each cancel both fades before starting their own, and the fades are
 * routines that move the volume a step per frame. Background and foreground events pause and
 * resume the audio without touching the fade state.
 */
#include "game/services/MusicBackround.h"

#include "engine/core/FrameLoop.h"
#include "engine/platform/Audio.h"
#include "engine/scene/Node.h"
#include "game/state/GameData.h"

namespace game {

MusicBackround* MusicBackround::instance = nullptr;

MusicBackround::MusicBackround(Services musicServices) : services(std::move(musicServices)) {}

MusicBackround::~MusicBackround() {
    if (instance == this) instance = nullptr;
}

void MusicBackround::Awake() {
    if (instance != nullptr && instance != this) {
        GetNode().Destroy();
        return;
    }
    instance = this;
    for (std::string_view id : {kMenuClip, kGameplayClip})
        services.audioSource.LoadMusic(std::string(id), services.musicFolder / (std::string(id) + ".wav"));
    lifecycleListener = services.lifecycle.Subscribe([this](engine::LifecycleEvent event) { OnLifecycle(event); });
    loaded = true;
}

void MusicBackround::Start() {
    if (loaded && services.profile.isMusicOn) PlayMusic();
}

void MusicBackround::OnDestroy() {
    // A duplicate that left Awake early still has listener 0 and loaded false, so its destruction
    // neither unsubscribes nor stops the surviving player's music.
    if (lifecycleListener != 0) services.lifecycle.Unsubscribe(lifecycleListener);
    if (loaded) services.audioSource.StopMusic();
}

void MusicBackround::PlayMusic() {
    if (!IsLive()) return;
    auto& routines = engine::FrameLoop::Current()->Routines();
    // Both fades write the volume every frame, so neither may still run when a new one starts.
    routines.Stop(stopRoutine);
    routines.Stop(playRoutine);
    playRoutine = StartRoutine(FadeIn());
}

void MusicBackround::StopMusic() {
    if (!IsLive()) return;
    auto& routines = engine::FrameLoop::Current()->Routines();
    routines.Stop(playRoutine);
    routines.Stop(stopRoutine);
    stopRoutine = StartRoutine(FadeOut());
}

void MusicBackround::SwapClip(std::string_view newClip) {
    // Stored even with music off, so a later PlayMusic starts the new clip.
    clip = newClip;
    if (services.profile.isMusicOn) PlayMusic();
}

engine::Routine MusicBackround::FadeIn() {
    state = State::fadingIn;
    volume = 0;
    services.audioSource.SetMusicVolume(volume);
    services.audioSource.PlayMusic(clip, true);
    while (volume < maxVolume) {
        co_await engine::NextFrame();
        // The step is scaled by frame time: with fadeTime 1 and maxVolume 0.6, the rise takes
        // about 0.6 seconds at any frame rate.
        volume += static_cast<float>(engine::FrameLoop::Current()->Time().deltaTime / fadeTime);
        services.audioSource.SetMusicVolume(std::min(volume, maxVolume));
    }
    state = State::playing;
}

engine::Routine MusicBackround::FadeOut() {
    state = State::fadingOut;
    volume = maxVolume;
    services.audioSource.SetMusicVolume(volume);
    while (volume > 0) {
        co_await engine::NextFrame();
        volume -= static_cast<float>(engine::FrameLoop::Current()->Time().deltaTime / fadeTime);
        services.audioSource.SetMusicVolume(std::max(volume, 0.0f));
    }
    services.audioSource.StopMusic();
    state = State::silent;
}

void MusicBackround::OnLifecycle(engine::LifecycleEvent event) {
    // Calling an empty std::function throws, so it is tested first.
    if (!services.isStartSessionMainMenu || !services.isStartSessionMainMenu()) return;
    if (!services.profile.isMusicOn) return;
    if (event == engine::LifecycleEvent::Background) {
        services.audioSource.PauseMusic();
    } else if (event == engine::LifecycleEvent::Foreground) {
        // At the end of the frame, when the audio device is back.
        engine::FrameLoop::Current()->CallAtEndOfFrame([this, alive = &instance] {
            // The player may be gone by the end of the frame; comparing through the static's
            // address avoids reading a dead object.
            if (*alive == this) services.audioSource.ResumeMusic();
        });
    }
}

}  // namespace game
