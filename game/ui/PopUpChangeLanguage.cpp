/*
 * Offers one button per language and reloads the main scene when a different one is picked. Build
 * creates the buttons in slot order, and PlaceButtons colours and arranges them with the current
 * language first. LanguageClick stores the choice in the profile and asks for the reload, leaving
 * a flag that opens this popup again in the new scene.
 */
#include "game/ui/PopUpChangeLanguage.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/ArabicShaping.h"
#include "engine/ui/Text.h"
#include "game/kit/KitButton.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/SoundController.h"
#include "game/startup/GameHelper.h"
#include "game/startup/SceneController.h"
#include "game/state/GameData.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr int kColumns = 2;
constexpr float kButtonHeight = 112;
constexpr float kGap = 24;
// Rounds up, so an odd count gets a row for its last button: 7 languages in 2 columns give (7 + 1)
// / 2 = 4 rows.
constexpr int kRows = (Languagecontroller::LanguageCount + kColumns - 1) / kColumns;
constexpr engine::Vec2 kDialog{Style::popupWidth, 150 + Style::margin * 1.5f + kRows * (kButtonHeight + kGap)};
constexpr float kInner = kDialog.x - 2 * Style::margin;
// Only the gaps between columns are taken off, so the last column ends exactly at the inner edge.
constexpr float kButtonWidth = (kInner - kGap * (kColumns - 1)) / kColumns;

// A language's name as that language writes it, whatever the current language.
std::string NameFor(int slot) {
    const std::string_view name = PopUpChangeLanguage::kLanguageNames[static_cast<std::size_t>(slot)];
    // Arabic letters change form with their neighbours, so this name goes through the shaper; the
    // others are used as written.
    return slot == Languagecontroller::ArabicSlot ? engine::ShapeArabic(name) : std::string(name);
}

}  // namespace

PopUp& PopUpChangeLanguage::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &Languagecontroller::choose_language_title});
    auto& popup = node.AddComponent<PopUpChangeLanguage>();
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });
    for (int slot = 0; slot < Languagecontroller::LanguageCount; ++slot) {
        KitButton& button = BuildRawButton(frame.body, std::string(Languagecontroller::language_code[static_cast<std::size_t>(slot)]),
                                           ButtonKind::secondary, NameFor(slot), {kButtonWidth, kButtonHeight});
        // Depends on the button's own language and not on the current one, so the Hebrew name
        // keeps its direction in every language.
        if (engine::Text* label = button.LabelText()) label->SetRightToLeft(slot == Languagecontroller::HebrewSlot);
        button.tapSound.clear();  // a pick clicks, the current language stays silent
        button.onClick.Connect([&popup, slot] { popup.LanguageClick(slot); });
        // PlaceButtons finds a button by its slot and uses the pointer unchecked, so the whole
        // table must be filled before it is called.
        popup.imagesLang[static_cast<std::size_t>(slot)] = &button;
    }
    popup.PlaceButtons();
    return popup;
}

// Repeats the layout, so it follows the language that is current when the popup is shown, not when
// it was built.
void PopUpChangeLanguage::OnFirstShown() { PlaceButtons(); }

void PopUpChangeLanguage::PlaceButtons() {
    const int current = GameData::Instance().currentLanguage;
    const bool rtl = LanguageUtilities::IsRightToLeft();
    // A slot outside the table (a damaged save) marks none and leaves no gap at the top.
    int position = current >= 0 && current < Languagecontroller::LanguageCount ? 1 : 0;
    for (int slot = 0; slot < Languagecontroller::LanguageCount; ++slot) {
        KitButton* button = imagesLang[static_cast<std::size_t>(slot)];
        const bool isCurrent = slot == current;
        button->SetRole(isCurrent ? Role::pitch : Role::surfaceRaised);
        // The current language leads the list; the others follow in slot order.
        const int at = isCurrent ? 0 : position++;
        if (isCurrent) button->GetNode().SetSiblingIndex(0);
        // With slot 2 current, slot 2 takes place 0 and slots 0, 1 and 3 take places 1, 2 and 3.
        // Place 3 is column 3 % 2 = 1 in row 3 / 2 = 1; right to left, the column becomes 2 - 1 -
        // 1 = 0, so reading starts at the right.
        const int column = rtl ? kColumns - 1 - at % kColumns : at % kColumns;
        const float x = static_cast<float>(column) * (kButtonWidth + kGap);
        const float y = static_cast<float>(at / kColumns) * (kButtonHeight + kGap);
        button->GetNode().SetTransform(RectTransform::Fixed({0, 0}, {x, y}, {kButtonWidth, kButtonHeight}, {0, 0}));
    }
}

void PopUpChangeLanguage::LanguageClick(int lang) {
    GameData& profile = GameData::Instance();
    // A tap on the current language does nothing and makes no sound.
    if (IsClosing() || lang == profile.currentLanguage) return;
    if (lang < 0 || lang >= Languagecontroller::LanguageCount) {
        engine::Log::Error("no language in slot " + std::to_string(lang));
        return;
    }
    SoundController::Play(SoundController::kClick);
    // Must be set before the load: MainMenuController::Start in the new scene reads it.
    if (GameHelper::instance) GameHelper::instance->isNeedsToOpenChooseLanguage = true;
    profile.isChangeLanguage = true;
    profile.currentLanguage = lang;
    TouchDisable();
    // Loading the scene again rebuilds its labels and layout in the new language. The profile has
    // already changed by now, so without a scene controller the choice is still stored.
    if (SceneController::instance) SceneController::instance->Load(SceneController::kMainScene);
    else engine::Log::Error("no scene switcher to show the new language");
}

}  // namespace game
