#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace engine {

// Volumes outside 0..1 (and NaN, as 0) are taken to the nearest end.
inline float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// Sound effects and one music track. Volumes run from 0 to 1 (clamped). Main thread only.
class IAudio {
public:
    virtual ~IAudio() = default;

    // Effects: short clips (WAV or OGG) played by id, mixed over each other.
    // Loading an id again replaces its clip. False (and logged) when the file cannot be
    // decoded, or when there is no audio device to decode for.
    virtual bool LoadEffect(const std::string& id, const std::filesystem::path& file) = 0;
    // Plays once; an id that was never loaded plays nothing.
    virtual void PlayEffect(const std::string& id, float volume = 1) = 0;

    // Music: one track at a time, by id, from WAV or OGG files.
    virtual bool LoadMusic(const std::string& id, const std::filesystem::path& file) = 0;
    // Starts `id` from its beginning, replacing the current track; the fade rises to the
    // music volume.
    virtual void PlayMusic(const std::string& id, bool loop = true, double fadeInSeconds = 0) = 0;
    virtual void StopMusic(double fadeOutSeconds = 0) = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
    // True while a track plays or fades, false when stopped or paused.
    virtual bool IsMusicPlaying() const = 0;
};

}  // namespace engine
