#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class IAudio;
}

namespace game {

class GameData;

// Plays the short sound effects by id. Lives for the whole run on a node of the boot scene; a
// second one destroys its own node. Every effect goes through the profile's sound switch.
class SoundController : public engine::Component {
public:
    struct SoundInfo {
        std::string id;
        std::filesystem::path audioClip;
    };

    // The ids the game plays.
    static constexpr std::string_view kClick = "click";
    static constexpr std::string_view kCorrect = "correct";
    static constexpr std::string_view kError = "error";
    static constexpr std::string_view kReward = "reward";
    static constexpr std::string_view kRewardAnim = "reward_anim";
    static constexpr std::string_view kStar = "star";
    static constexpr std::string_view kSocialMediaReward = "social_media_reward";
    static constexpr std::string_view kGetPrize = "get_prize";

    // Both must outlive the controller. Clips that cannot be decoded are logged and play nothing.
    SoundController(engine::IAudio& audioSource, GameData& profile, std::vector<SoundInfo> soundInfos);
    ~SoundController() override;

    static SoundController* instance;

    // Plays the effect once over whatever plays; nothing when sound is off, when the id is not
    // listed, or when there is no controller.
    static void Play(std::string_view soundId);
    void PlaySound(std::string_view soundId);

    // The three switches of the settings, each kept in the profile (saved at the next save point).
    // Sound: "click" first while sound is still on, then off; on plays nothing. Music: "click",
    // then the music fades out, or in when switched on. Vibration: "click" either way, then the
    // haptics' global switch follows.
    void SwitchSound(bool on);
    void SwitchMusic(bool on);
    void SwitchVibration(bool on);
    // The haptics' global switch from the profile (at start-up).
    void ApplyVibrationSwitch();

    // The sound catalogue as shipped: every id above from "<folder>/<id>.wav".
    static std::vector<SoundInfo> Catalogue(const std::filesystem::path& folder);

protected:
    void Awake() override;

private:
    engine::IAudio& audioSource;
    GameData& profile;
    std::vector<SoundInfo> sounds;
};

}  // namespace game
