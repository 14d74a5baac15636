#pragma once

#include <string>
#include <vector>

#include "engine/platform/Audio.h"

namespace engine {

// A test stand-in that plays nothing and remembers what it was asked to do.
// Every PlayEffect call is recorded, loaded or not, so a test sees what the game asked for.
class RecordingAudio : public IAudio {
public:
    struct PlayedEffect {
        std::string id;
        float volume = 1;
        friend bool operator==(const PlayedEffect&, const PlayedEffect&) = default;
    };

    bool LoadEffect(const std::string& id, const std::filesystem::path& file) override;
    void PlayEffect(const std::string& id, float volume = 1) override;
    bool LoadMusic(const std::string& id, const std::filesystem::path& file) override;
    void PlayMusic(const std::string& id, bool loop = true, double fadeInSeconds = 0) override;
    void StopMusic(double fadeOutSeconds = 0) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume; }
    bool IsMusicPlaying() const override { return !currentMusic.empty() && !musicPaused; }

    const std::vector<PlayedEffect>& PlayedEffects() const { return playedEffects; }
    // The track last started and not stopped since; empty when none.
    const std::string& CurrentMusic() const { return currentMusic; }
    bool MusicPaused() const { return musicPaused; }
    bool MusicLoops() const { return musicLoops; }
    double LastFadeInSeconds() const { return lastFadeIn; }
    double LastFadeOutSeconds() const { return lastFadeOut; }
    void Clear();

private:
    std::vector<PlayedEffect> playedEffects;
    std::string currentMusic;
    bool musicPaused = false;
    bool musicLoops = false;
    float musicVolume = 1;
    double lastFadeIn = 0;
    double lastFadeOut = 0;
};

}  // namespace engine
