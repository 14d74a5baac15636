#pragma once

#include <map>
#include <string>

#include "engine/platform/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Audio through SDL_mixer. When no audio device can be opened (a machine without sound,
// or SDL_AUDIODRIVER=dummy refused) it logs once and stays silent: every call is then
// accepted and does nothing, so the game runs the same.
class SdlAudio : public IAudio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool IsSilent() const { return !open; }

    bool LoadEffect(const std::string& id, const std::filesystem::path& file) override;
    void PlayEffect(const std::string& id, float volume = 1) override;
    bool LoadMusic(const std::string& id, const std::filesystem::path& file) override;
    void PlayMusic(const std::string& id, bool loop = true, double fadeInSeconds = 0) override;
    void StopMusic(double fadeOutSeconds = 0) override;
    void PauseMusic() override;
    void ResumeMusic() override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume; }
    bool IsMusicPlaying() const override;

private:
    bool open = false;
    bool audioSubsystem = false;
    float musicVolume = 1;
    std::map<std::string, Mix_Chunk*, std::less<>> effects;
    std::map<std::string, Mix_Music*, std::less<>> tracks;
};

}  // namespace engine
