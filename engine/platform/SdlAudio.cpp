#include "engine/platform/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// Frames a device buffer holds: 46 ms at 44.1 kHz, which an effect may wait before it sounds.
// Half of that woke the mixing thread twice as often for the music alone.
constexpr int kChunkSize = 2048;
constexpr int kMixChannels = 16;  // effects that may overlap

// Mix_Init does not count its callers, so the last open instance undoes it.
int openInstances = 0;

int MixerVolume(float volume) { return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)); }

int Milliseconds(double seconds) {
    if (!(seconds > 0)) return 0;
    return static_cast<int>(std::min(seconds, 3600.0) * 1000.0);
}

}  // namespace

SdlAudio::SdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio, the game stays silent: ") + SDL_GetError());
        return;
    }
    audioSubsystem = true;
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::Warning(std::string("no OGG decoder, only WAV clips will load: ") + Mix_GetError());
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        Log::Warning(std::string("cannot open an audio device, the game stays silent: ") + Mix_GetError());
        if (openInstances == 0) Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioSubsystem = false;
        return;
    }
    open = true;
    ++openInstances;
    Mix_AllocateChannels(kMixChannels);
    Mix_VolumeMusic(MixerVolume(musicVolume));
}

SdlAudio::~SdlAudio() {
    if (open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    for (auto& [id, chunk] : effects) Mix_FreeChunk(chunk);
    for (auto& [id, track] : tracks) Mix_FreeMusic(track);
    if (open) {
        Mix_CloseAudio();
        if (--openInstances == 0) Mix_Quit();
    }
    if (audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::LoadEffect(const std::string& id, const std::filesystem::path& file) {
    if (!open) return false;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr) {
        Log::Warning("cannot load the sound " + id + " from " + file.string() + ": " + Mix_GetError());
        return false;
    }
    auto [entry, added] = effects.try_emplace(id, chunk);
    if (!added) {
        Mix_FreeChunk(entry->second);  // halts any channel still playing it
        entry->second = chunk;
    }
    return true;
}

void SdlAudio::PlayEffect(const std::string& id, float volume) {
    if (!open) return;
    const auto found = effects.find(id);
    if (found == effects.end()) return;
    const int channel = Mix_PlayChannel(-1, found->second, 0);
    if (channel < 0) {
        // Every channel busy: the effect is dropped, as a crowded mixer would.
        Log::Debug("sound " + id + " not played: " + Mix_GetError());
        return;
    }
    Mix_Volume(channel, MixerVolume(volume));
}

bool SdlAudio::LoadMusic(const std::string& id, const std::filesystem::path& file) {
    if (!open) return false;
    Mix_Music* track = Mix_LoadMUS(file.c_str());
    if (track == nullptr) {
        Log::Warning("cannot load the music " + id + " from " + file.string() + ": " + Mix_GetError());
        return false;
    }
    auto [entry, added] = tracks.try_emplace(id, track);
    if (!added) {
        Mix_FreeMusic(entry->second);  // stops it first if it is the one playing
        entry->second = track;
    }
    return true;
}

void SdlAudio::PlayMusic(const std::string& id, bool loop, double fadeInSeconds) {
    if (!open) return;
    const auto found = tracks.find(id);
    if (found == tracks.end()) {
        Log::Warning("no music loaded as " + id);
        return;
    }
    const int loops = loop ? -1 : 1;
    const int fade = Milliseconds(fadeInSeconds);
    const int result = fade > 0 ? Mix_FadeInMusic(found->second, loops, fade) : Mix_PlayMusic(found->second, loops);
    if (result != 0) Log::Warning("cannot play the music " + id + ": " + Mix_GetError());
}

void SdlAudio::StopMusic(double fadeOutSeconds) {
    if (!open) return;
    const int fade = Milliseconds(fadeOutSeconds);
    // Fading out a paused track would never finish, so it stops at once.
    if (fade > 0 && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0) {
        Mix_FadeOutMusic(fade);
    } else {
        Mix_HaltMusic();
    }
}

void SdlAudio::PauseMusic() {
    if (open) Mix_PauseMusic();
}

void SdlAudio::ResumeMusic() {
    if (open) Mix_ResumeMusic();
}

void SdlAudio::SetMusicVolume(float volume) {
    musicVolume = static_cast<float>(MixerVolume(volume)) / MIX_MAX_VOLUME;
    if (open) Mix_VolumeMusic(MixerVolume(volume));
}

bool SdlAudio::IsMusicPlaying() const { return open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

}  // namespace engine
