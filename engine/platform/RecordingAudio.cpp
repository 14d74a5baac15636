/*
 * Notes what the game asks of the audio service without loading or playing anything; both load
 * calls succeed whatever the path.
 */
#include "engine/platform/RecordingAudio.h"

namespace engine {

bool RecordingAudio::LoadEffect(const std::string&, const std::filesystem::path&) { return true; }

void RecordingAudio::PlayEffect(const std::string& id, float volume) {
    // Recorded even for an id that was never loaded, with the volume after clamping.
    playedEffects.push_back({id, ClampVolume(volume)});
}

bool RecordingAudio::LoadMusic(const std::string&, const std::filesystem::path&) { return true; }

void RecordingAudio::PlayMusic(const std::string& id, bool loop, double fadeInSeconds) {
    currentMusic = id;
    musicPaused = false;
    musicLoops = loop;
    lastFadeIn = fadeInSeconds;
}

void RecordingAudio::StopMusic(double fadeOutSeconds) {
    // An empty id stands for no music, which is why PauseMusic does nothing after a stop.
    currentMusic.clear();
    musicPaused = false;
    lastFadeOut = fadeOutSeconds;
}

void RecordingAudio::PauseMusic() {
    if (!currentMusic.empty()) musicPaused = true;
}

void RecordingAudio::ResumeMusic() { musicPaused = false; }

void RecordingAudio::SetMusicVolume(float volume) { musicVolume = ClampVolume(volume); }

// Forgets effects and fade times but keeps the current music with its paused, loop and volume
// state.
void RecordingAudio::Clear() {
    playedEffects.clear();
    lastFadeIn = 0;
    lastFadeOut = 0;
}

}  // namespace engine
