/*
 * Takes a short message from the player and hands it to CloudContentLoader with the device id,
 * language and current database name. Build makes the field and its counter, and OnValueChange
 * rewrites the counter from the field's text, once on the first showing and then after each
 * change. OkClick closes the popup in any case and sends only when its three conditions hold. The
 * isWriteToUs flag in the profile carries the one-message rule from one opening to the next.
 */
#include "game/ui/PopUpWriteToUs.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/startup/CloudContentLoader.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"
#include "game/state/ModelEnums.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr engine::Vec2 kDialog{Style::popupWidth, 900};
constexpr float kInner = kDialog.x - 2 * Style::margin;
constexpr float kFieldHeight = 420;
constexpr float kFieldPad = 28;
// Compared with CharacterCount, so it is a number of characters too.
constexpr int kShortestMessage = 2;

// Characters, not bytes: the field's limit counts the same way.
int CharacterCount(std::string_view utf8) {
    int count = 0;
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, which the mask
    // 0xC0 turns into 0x80. Counting the other bytes counts characters: "né" is the three bytes 6E
    // C3 A9 and gives 2.
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

}  // namespace

PopUp& PopUpWriteToUs::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &Languagecontroller::write_to_us_title});
    auto& popup = node.AddComponent<PopUpWriteToUs>();
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });

    // The side on which reading starts. Both texts in the field align to it, and the counter below
    // takes the opposite side.
    const engine::TextAlign start =
        LanguageUtilities::IsRightToLeft() ? engine::TextAlign::Right : engine::TextAlign::Left;
    engine::Image& field = BuildPanel(frame.body, "Field", Role::background);
    field.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {kInner, kFieldHeight}, {0.5f, 0}));
    engine::Text& placeholder = BuildLabel(field.GetNode(), "Placeholder", Languagecontroller::write_to_us_enter,
                                           {.size = Style::body, .color = Role::muted, .align = start, .wrap = true});
    engine::Text& display =
        BuildRawLabel(field.GetNode(), "Text", "", {.size = Style::body, .align = start, .wrap = true}, true);
    // Both get the same inset, so the typed text begins where the placeholder stood.
    for (engine::Text* text : {&placeholder, &display})
        text->GetNode().SetTransform(RectTransform::Stretch(kFieldPad, kFieldPad, kFieldPad, kFieldPad));
    popup.inputField = &field.GetNode().AddComponent<engine::InputField>(display, &placeholder);
    popup.inputField->characterLimit = kCharacterLimit;
    // The text passed in is ignored: OnValueChange reads the field itself, which lets OnFirstShown
    // call it without an argument.
    popup.inputField->onValueChanged.Connect([&popup](const std::string&) { popup.OnValueChange(); });

    popup.charLimit = &BuildRawLabel(frame.body, "Counter", "", {.size = Style::caption, .color = Role::muted,
                                                                 .align = start == engine::TextAlign::Left
                                                                              ? engine::TextAlign::Right
                                                                              : engine::TextAlign::Left});
    popup.charLimit->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 0}, {0, kFieldHeight + 12}, {kInner, 56}, {0.5f, 0}));

    KitButton& ok = BuildButton(frame.body, "Send", ButtonKind::primary, Languagecontroller::rate_us_button_submit);
    ok.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    ok.tapSound.clear();  // closing clicks
    ok.onClick.Connect([&popup] { popup.OkClick(); });
    return popup;
}

// Without this call the counter would stay blank until the first key; with an empty field it reads
// "0/300".
void PopUpWriteToUs::OnFirstShown() { OnValueChange(); }

void PopUpWriteToUs::OnValueChange() {
    charLimit->SetText(std::to_string(CharacterCount(inputField->GetText())) + "/" +
                       std::to_string(inputField->characterLimit));
}

void PopUpWriteToUs::OkClick() {
    if (IsClosing()) return;
    // Closes whether or not a message goes out. The field's text is read after this call, so the
    // field has to outlive it.
    ClosePopUp();
    GameData& profile = GameData::Instance();
    const std::string& text = inputField->GetText();
    // Three reasons to send nothing: a message went before, the remote settings have messages
    // switched off, or the text is shorter than two characters.
    if (profile.isWriteToUs || !CloudSettings::Instance().isWriteToUsActive || CharacterCount(text) < kShortestMessage)
        return;
    // Without a GameHelper the message still goes, with an empty device id.
    CloudContentLoader::WriteUserData(GameHelper::instance ? GameHelper::instance->deviceUdid : std::string(),
                                      std::string(LanguageUtilities::GetCurrentLangString()),
                                      std::string(DataBaseName(static_cast<DataBase>(profile.currentDataBase))), text);
    // Set once the text has been handed over, so that OK only closes the popup from then on.
    profile.isWriteToUs = true;
}

}  // namespace game
