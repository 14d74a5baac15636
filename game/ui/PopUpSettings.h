#pragma once

#include <string_view>

#include "game/kit/PopUp.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class GameData;
class KitButton;
class SoundController;

// The settings of the top bar: the sound, music and vibration switches (kept in the profile and
// heard at once), the ways to statistics, reset, rating and language, the two legal pages and the
// version.
class PopUpSettings : public PopUp {
public:
    static PopUp& Build(engine::Node& node);

    // One switch: its round button, whose fill says on or off, and the icon on it.
    struct Switch {
        KitButton* button = nullptr;
        engine::Image* icon = nullptr;
        std::string_view onIcon;
        std::string_view offIcon;
    };
    Switch sound;
    Switch music;
    Switch vibration;
    engine::Text* version = nullptr;

    void SoundClick();
    void MusicClick();
    void VibrationClick();
    // Each opens its popup, which waits until this one has closed, and closes this one.
    void ResetGameClick();
    void StatisticClick();
    void RateUs();
    void ChooseLanguage();
    void OpenTermOfUse();
    void OpenPrivacyPolicy();

protected:
    void OnFirstShown() override;

private:
    void DrawSwitches();
    // Flips a switch through the sound controller, which clicks and applies it.
    void Flip(bool GameData::*flag, void (SoundController::*apply)(bool));
    void CloseFor(std::string_view popupId);
};

}  // namespace game
