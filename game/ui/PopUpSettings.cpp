/*
 * Lays out the settings dialog and routes its taps. The three switches share one path: a click
 * handler calls Flip, which changes the flag in the profile, through the sound controller when
 * there is one, and redraws all switches from the profile. The four wide buttons open another
 * popup and close this one, while the two legal links leave it open. The profile is the only
 * record of the switch states; the popup keeps just the widgets and icon names.
 */
#include "game/ui/PopUpSettings.h"

#include <array>

#include "engine/platform/AppInfo.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/MirrorInRightToLeft.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/services/SoundController.h"
#include "game/startup/LinkOpener.h"
#include "game/state/GameData.h"
#include "game/ui/PopUpRateUs.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr engine::Vec2 kDialog{Style::popupWidth, 1260};
constexpr float kInner = kDialog.x - 2 * Style::margin;
constexpr float kSwitchSize = 170;
constexpr float kRowHeight = 120;
constexpr float kRowGap = 28;
constexpr float kLinkHeight = 100;

PopUpSettings::Switch BuildSwitch(engine::Node& body, const char* name, float across, std::string_view onIcon,
                                  std::string_view offIcon) {
    KitButton& button = BuildIconButton(body, name, onIcon, kSwitchSize);
    button.tapSound.clear();  // the switch plays its click itself, and not when sound comes on
    button.GetNode().SetTransform(RectTransform::Fixed({across, 0}, {0, 0}, {kSwitchSize, kSwitchSize}, {0.5f, 0}));
    // The row reads sound, music, vibration from the reading side.
    if (across != 0.5f) button.GetNode().AddComponent<MirrorInRightToLeft>();
    // The button's face must have a child called "Icon" that carries an Image, as the result of
    // Find is used unchecked. The icon names are kept as views, so their text has to outlive the
    // popup.
    return {&button, button.Face().Find("Icon")->GetComponent<engine::Image>(), onIcon, offIcon};
}

// The fill and the icon's colour change together: a background-coloured icon on the pitch fill for
// on, an ink-coloured one on the miss fill for off.
void DrawSwitch(const PopUpSettings::Switch& control, bool on) {
    control.button->SetRole(on ? Role::pitch : Role::miss);
    SetIcon(*control.icon, on ? control.onIcon : control.offIcon, on ? Role::background : Role::ink);
}

}  // namespace

PopUp& PopUpSettings::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &Languagecontroller::settings_title});
    auto& popup = node.AddComponent<PopUpSettings>();
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });
    engine::Node& body = frame.body;

    // The switches are centred in three equal columns, at 1/6, 1/2 and 5/6 of the width.
    popup.sound = BuildSwitch(body, "Sound", 1.0f / 6, Icons::soundOn, Icons::soundOff);
    popup.music = BuildSwitch(body, "Music", 0.5f, Icons::musicOn, Icons::musicOff);
    popup.vibration = BuildSwitch(body, "Vibration", 5.0f / 6, Icons::vibrationOn, Icons::vibrationOff);
    popup.sound.button->onClick.Connect([&popup] { popup.SoundClick(); });
    popup.music.button->onClick.Connect([&popup] { popup.MusicClick(); });
    popup.vibration.button->onClick.Connect([&popup] { popup.VibrationClick(); });

    // Pairs each button with the method it runs, so one loop can build them all. The order of the
    // array is the order on screen.
    struct Entry {
        const char* name;
        const Languagecontroller::Translations& key;
        ButtonKind kind;
        void (PopUpSettings::*action)();
    };
    const std::array<Entry, 4> entries{{
        {"Statistics", Languagecontroller::settings_statistics, ButtonKind::secondary, &PopUpSettings::StatisticClick},
        {"RateUs", Languagecontroller::rate_us_settings, ButtonKind::reward, &PopUpSettings::RateUs},
        {"Language", Languagecontroller::choose_language_title, ButtonKind::secondary, &PopUpSettings::ChooseLanguage},
        {"ResetGame", Languagecontroller::settings_reset_game, ButtonKind::danger, &PopUpSettings::ResetGameClick},
    }};
    // Running top edge of the next row. It starts at 170 + 2 * 28 = 226 and grows by 148 a row,
    // giving 226, 374, 522 and 670.
    float top = kSwitchSize + 2 * kRowGap;
    for (const Entry& entry : entries) {
        KitButton& button = BuildButton(body, entry.name, entry.kind, entry.key, {kInner, kRowHeight});
        button.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, top}, {kInner, kRowHeight}, {0.5f, 0}));
        button.tapSound.clear();  // closing this popup clicks
        // The method pointer is copied into the handler because the entries array ends with Build,
        // whereas the popup is a component that lives on.
        button.onClick.Connect([&popup, action = entry.action] { (popup.*action)(); });
        top += kRowHeight + kRowGap;
    }

    // The legal pages side by side, then the version under them.
    top += kRowGap;
    // After the rows and the extra gap the links start at 846. Each takes half of the width left
    // after one gap of 28, so pinning them to opposite edges leaves exactly that gap between them.
    const float linkWidth = (kInner - kRowGap) / 2;
    KitButton& privacy = BuildButton(body, "PrivacyPolicy", ButtonKind::secondary,
                                     Languagecontroller::settings_privacy_policy, {linkWidth, kLinkHeight});
    privacy.GetNode().SetTransform(RectTransform::Fixed({0, 0}, {0, top}, {linkWidth, kLinkHeight}, {0, 0}));
    privacy.GetNode().AddComponent<MirrorInRightToLeft>();
    privacy.onClick.Connect([&popup] { popup.OpenPrivacyPolicy(); });
    KitButton& terms = BuildButton(body, "TermsOfUse", ButtonKind::secondary, Languagecontroller::settings_terms_of_use,
                                   {linkWidth, kLinkHeight});
    terms.GetNode().SetTransform(RectTransform::Fixed({1, 0}, {0, top}, {linkWidth, kLinkHeight}, {1, 0}));
    terms.GetNode().AddComponent<MirrorInRightToLeft>();
    terms.onClick.Connect([&popup] { popup.OpenTermOfUse(); });
    // The links are narrower than half the row, so their labels get the caption size and may
    // shrink to 70 per cent of it.
    for (KitButton* link : {&privacy, &terms})
        if (engine::Text* label = link->LabelText()) ApplyLabelStyle(*label, {.size = Style::caption, .bold = true,
                                                                              .minSize = Style::caption * 0.7f});

    popup.version = &BuildRawLabel(body, "Version", "V" + engine::AppVersion(),
                                   {.size = Style::caption, .color = Role::muted});
    popup.version->GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {kInner, 60}, {0.5f, 1}));
    return popup;
}

// Build leaves the switches in their starting look; the profile is first read here.
void PopUpSettings::OnFirstShown() { DrawSwitches(); }

void PopUpSettings::DrawSwitches() {
    const GameData& profile = GameData::Instance();
    DrawSwitch(sound, profile.isSoundOn);
    DrawSwitch(music, profile.isMusicOn);
    DrawSwitch(vibration, profile.isVibrationOn);
}

// Takes the flag and the controller method as member pointers, so the two must belong to the same
// setting. With sound on, a tap computes false and passes it to SwitchSound. DrawSwitches then
// reads the profile again, so the controller has to have stored the value by the time it returns.
void PopUpSettings::Flip(bool GameData::*flag, void (SoundController::*apply)(bool)) {
    if (IsClosing()) return;
    GameData& profile = GameData::Instance();
    const bool on = !(profile.*flag);
    if (SoundController::instance) (SoundController::instance->*apply)(on);
    else profile.*flag = on;
    DrawSwitches();
}

void PopUpSettings::SoundClick() { Flip(&GameData::isSoundOn, &SoundController::SwitchSound); }

void PopUpSettings::MusicClick() { Flip(&GameData::isMusicOn, &SoundController::SwitchMusic); }

void PopUpSettings::VibrationClick() { Flip(&GameData::isVibrationOn, &SoundController::SwitchVibration); }

// The check for closing keeps a second tap from asking for another popup while this one is on its
// way out.
void PopUpSettings::CloseFor(std::string_view popupId) {
    if (IsClosing()) return;
    if (PopUpManager::Instance) PopUpManager::Instance->Show(popupId);
    ClosePopUp();
}

void PopUpSettings::ResetGameClick() { CloseFor(PopUpManager::kResetGame); }

void PopUpSettings::StatisticClick() { CloseFor(PopUpManager::kStatistics); }

void PopUpSettings::ChooseLanguage() { CloseFor(PopUpManager::kChangeLanguage); }

void PopUpSettings::RateUs() {
    if (IsClosing()) return;
    // Goes through Open rather than CloseFor because the rating popup takes a delay. With 0 its
    // exits show immediately, since the player asked for it.
    PopUpRateUs::Open(0);
    ClosePopUp();
}

void PopUpSettings::OpenTermOfUse() {
    if (!IsClosing()) LinkOpener::OpenTermOfUse();
}

void PopUpSettings::OpenPrivacyPolicy() {
    if (!IsClosing()) LinkOpener::OpenPrivacyPolicy();
}

}  // namespace game
