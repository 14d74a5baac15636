/*
 * Plays listed effects by id through one controller held in the static instance. Awake claims that
 * slot, loads every listed clip and brings the haptics switch in line with the profile. The
 * switches write straight to the profile, which PlaySound reads on each call, so a change takes
 * effect at once.
 */
#include "game/services/SoundController.h"

#include "engine/core/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Node.h"
#include "game/services/MusicBackround.h"
#include "game/state/GameData.h"

namespace game {

SoundController* SoundController::instance = nullptr;

SoundController::SoundController(engine::IAudio& audio, GameData& gameData, std::vector<SoundInfo> soundInfos)
    : audioSource(audio), profile(gameData), sounds(std::move(soundInfos)) {}

SoundController::~SoundController() {
    if (instance == this) instance = nullptr;
}

void SoundController::Awake() {
    // A duplicate returns before loading clips or touching the haptics switch.
    if (instance != nullptr && instance != this) {
        GetNode().Destroy();
        return;
    }
    instance = this;
    for (const SoundInfo& sound : sounds) audioSource.LoadEffect(sound.id, sound.audioClip);
    ApplyVibrationSwitch();
}

void SoundController::SwitchSound(bool on) {
    // The click must come before the flag changes, since PlaySound is silent once isSoundOn is
    // false.
    if (!on) PlaySound(kClick);
    profile.isSoundOn = on;
}

void SoundController::SwitchMusic(bool on) {
    if (!on) PlaySound(kClick);
    profile.isMusicOn = on;
    // With no music player the choice is still kept in the profile, where the player's Start reads
    // it.
    if (MusicBackround::instance == nullptr) return;
    if (on) {
        MusicBackround::instance->PlayMusic();
    } else {
        MusicBackround::instance->StopMusic();
    }
}

void SoundController::SwitchVibration(bool on) {
    PlaySound(kClick);
    profile.isVibrationOn = on;
    ApplyVibrationSwitch();
}

void SoundController::ApplyVibrationSwitch() { engine::Haptics::Shared().SetEnabled(profile.isVibrationOn); }

void SoundController::Play(std::string_view soundId) {
    if (instance != nullptr) instance->PlaySound(soundId);
}

void SoundController::PlaySound(std::string_view soundId) {
    if (!profile.isSoundOn) return;
    for (const SoundInfo& sound : sounds) {
        // An id that matches no entry falls out of the loop without playing or logging anything.
        if (sound.id != soundId) continue;
        audioSource.PlayEffect(sound.id);
        return;
    }
}

std::vector<SoundController::SoundInfo> SoundController::Catalogue(const std::filesystem::path& folder) {
    std::vector<SoundInfo> catalogue;
    // Each file is named after its id, so "click" loads from click.wav in the folder; a new id
    // must be added to this list to be playable.
    for (std::string_view id : {kClick, kCorrect, kError, kReward, kRewardAnim, kStar, kSocialMediaReward, kGetPrize})
        catalogue.push_back({std::string(id), folder / (std::string(id) + ".wav")});
    return catalogue;
}

}  // namespace game
