/*
 * Lets the player pick the name shown on the leaderboard. Build lays out the dialog and connects
 * the field and buttons, Open sets the first-visit flags, and OnFirstShown fills the field and
 * connects the exit button. Text changes pass through RemoveDisallowed, and leaving the field
 * turns the text to capitals. OKButton is where the name reaches GameData, after IsAcceptedName
 * has agreed; a refusal keeps the popup open with the highlight on, and the highlight goes at the
 * next edit or generated name.
 */
#include "game/ui/PopUpUserName.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/kit/TextField.h"
#include "game/services/EventsManager.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/SoundController.h"
#include "game/startup/UserNamesData.h"
#include "game/state/GameData.h"
#include "game/ui/LeaderBoardScreen.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr engine::Vec2 kDialog{920, 920};
constexpr float kField = 130;
constexpr float kHighlight = 8;
constexpr float kFieldTop = 200;

bool Allowed(char32_t c) {
    // Decoded once, on the first call. The search compares whole code points, because an accented
    // letter takes two bytes in UTF-8 and a byte search could match half of one.
    static const std::vector<char32_t> allowed = engine::utf8::Decode(PopUpUserName::stringInput);
    return std::find(allowed.begin(), allowed.end(), c) != allowed.end();
}

// The Latin-1 letters of the allowed set sit 0x20 above their capitals, as ASCII's do (÷ has no capital).
char32_t Upper(char32_t c) {
    // For example é is 0xE9 and becomes 0xC9, É. The range stops at 0xFE because ÿ, 0xFF, would
    // turn into 0xDF, which is ß.
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    return c;
}

// Changes the bytes A to Z alone. The bytes of a multi-byte character are 0x80 or above, so they
// pass through and the UTF-8 stays whole.
std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c); });
    return lower;
}

}  // namespace

// Words must be in lower case, since they are searched for in a lowered copy of the name. The
// count in the type must match the list: with too few words the last entries would be empty, an
// empty word is found in any text, and OK would then refuse all names.
const std::array<std::string_view, 21> PopUpUserName::badWords = {
    "fuck",   "cunt",    "bitch",   "whore",   "nigger", "nigga",    "faggot",
    "pussy",  "penis",   "vagina",  "dildo",   "twat",   "bastard",  "retard",
    "blowjob", "jizz",   "hitler",  "rapist",  "pedophile", "shithead", "bullshit",
};

std::string PopUpUserName::RemoveDisallowed(std::string_view text) {
    std::vector<char32_t> kept;
    for (char32_t c : engine::utf8::Decode(text))
        if (Allowed(c)) kept.push_back(c);
    return engine::utf8::Encode(kept);
}

std::string PopUpUserName::ToUpper(std::string_view text) {
    std::vector<char32_t> upper = engine::utf8::Decode(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    return engine::utf8::Encode(upper);
}

bool PopUpUserName::IsAcceptedName(std::string_view name) {
    // Outer spaces are left out of the length, inner ones count: "  A " trims to one character and
    // is refused, "A B" has three. A name of spaces alone has no first character and must return
    // before the substr arithmetic.
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    const std::string_view trimmed = name.substr(first, name.find_last_not_of(' ') - first + 1);
    // Counts characters rather than bytes, so a lone "É", two bytes long, is still too short.
    if (engine::utf8::Decode(trimmed).size() < 2) return false;
    const std::string lower = LowerAscii(name);
    return std::none_of(badWords.begin(), badWords.end(),
                        [&lower](std::string_view word) { return lower.find(word) != std::string::npos; });
}

PopUpUserName* PopUpUserName::Open(bool isFirstEnterLeaderboard) {
    if (!PopUpManager::Instance) return nullptr;
    auto* popup = PopUpManager::Instance->ShowAs<PopUpUserName>(PopUpManager::kUserName);
    if (!popup) return nullptr;
    // Set after ShowAs has returned. That is early enough for the exit handler, which reads
    // isFirstEnterLeaderboard when it is tapped and not when it is connected.
    popup->isFirstEnterLeaderboard = isFirstEnterLeaderboard;
    popup->canClosePopUp = !isFirstEnterLeaderboard;
    return popup;
}

PopUp& PopUpUserName::Build(engine::Node& node) {
    PopupFrame frame =
        BuildPopupFrame(node, {.dialogSize = kDialog, .title = &Languagecontroller::leaderboard_choose_name_title});
    auto& popup = node.AddComponent<PopUpUserName>();
    popup.closePopUpBlackButton = &frame.backdrop;
    // Only kept here; its click handler is connected in OnFirstShown.
    popup.exitButton = frame.close;
    const float width = kDialog.x - 2 * Style::margin;

    BuildLabel(frame.body, "Description", Languagecontroller::leaderboard_choose_name_description,
               {.size = Style::body, .wrap = true, .minSize = Style::caption})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {width, 180}, {0.5f, 0}));

    // The field and, on its trailing side, the button that proposes a name.
    const bool rightToLeft = LanguageUtilities::IsRightToLeft();
    // The button and a gap of 24 come off the width. As the field is anchored at the centre, it
    // moves by half of what was taken off, away from the button's side: 124 taken off would mean a
    // shift of 62.
    const float fieldWidth = width - Style::iconButton - 24;
    const float fieldX = rightToLeft ? (width - fieldWidth) / 2 : -(width - fieldWidth) / 2;
    // Larger than the field by kHighlight on each side: it starts at 192 and is 146 high, around a
    // field that starts at 200 and is 130 high.
    engine::Image& highlight = BuildPanel(frame.body, "ErrorHighlight", Role::danger, KitArt::button);
    highlight.GetNode().SetTransform(RectTransform::Fixed(
        {0.5f, 0}, {fieldX, kFieldTop - kHighlight}, {fieldWidth + 2 * kHighlight, kField + 2 * kHighlight}, {0.5f, 0}));
    popup.placeHolderBG = &highlight.GetNode();
    popup.placeHolderBG->SetActive(false);
    popup.userNameText = &BuildTextField(frame.body, "Field", Languagecontroller::leaderboard_choose_name_placeholder);
    popup.userNameText->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 0}, {fieldX, kFieldTop}, {fieldWidth, kField}, {0.5f, 0}));
    KitButton& random = BuildIconButton(frame.body, "RandomName", Icons::dice);
    random.GetNode().SetTransform(RectTransform::Fixed({rightToLeft ? 0.0f : 1.0f, 0},
                                                       {0, kFieldTop + (kField - Style::iconButton) / 2},
                                                       {Style::iconButton, Style::iconButton},
                                                       {rightToLeft ? 0.0f : 1.0f, 0}));
    random.onClick.Connect([&popup] { popup.GenerateRandomName(); });

    BuildLabel(frame.body, "Note", Languagecontroller::leaderboard_choose_name_note,
               {.size = Style::caption, .color = Role::muted, .wrap = true, .minSize = Style::caption * 0.75f})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, kFieldTop + kField + 50}, {width, 110}, {0.5f, 0}));

    KitButton& ok = BuildButton(frame.body, "OK", ButtonKind::primary, Languagecontroller::leaderboard_choose_name_button);
    ok.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    ok.tapSound.clear();  // the refusal plays its own sound, the close its own
    ok.onClick.Connect([&popup] { popup.OKButton(); });

    popup.userNameText->onValueChanged.Connect([&popup](const std::string& text) { popup.OnFieldValueChanged(text); });
    popup.userNameText->onFocusLost.Connect([&popup](const std::string& text) { popup.OnFieldFocusLost(text); });
    return popup;
}

void PopUpUserName::OnFirstShown() {
    const std::string& name = GameData::Instance().userName;
    // "default" marks a profile without a chosen name, so the player gets an empty field instead
    // of that word.
    userNameText->SetText(name == "default" ? std::string() : name);
    exitButton->onClick.Connect([this] {
        // A second tap during the closing would otherwise call BackClick twice.
        if (IsClosing()) return;
        ClosePopUp();
        // Without a name there is nothing to show: leaving the popup leaves the leaderboard.
        if (isFirstEnterLeaderboard && MainMenuController::instance) MainMenuController::instance->BackClick();
    });
    userNameText->Focus();
}

void PopUpUserName::OnFieldValueChanged(const std::string& text) {
    placeHolderBG->SetActive(false);
    const std::string kept = RemoveDisallowed(text);
    // Written back only when something was dropped. If SetText raises the change signal again, the
    // text is already filtered, equals its filtered copy, and the chain ends there.
    if (kept != text) userNameText->SetText(kept);
}

// The letters of stringInput have their capitals in stringInput too, so the change handler drops
// none of them afterwards.
void PopUpUserName::OnFieldFocusLost(const std::string& text) { userNameText->SetText(ToUpper(text)); }

void PopUpUserName::GenerateRandomName() {
    if (IsClosing()) return;
    // The highlight belongs to the refused text, which is about to be replaced.
    placeHolderBG->SetActive(false);
    UserNamesData::GenerateRandomNamePopUp(*userNameText);
}

void PopUpUserName::OKButton() {
    // Keeps a second tap during the closing from saving and reloading again.
    if (IsClosing()) return;
    const std::string& name = userNameText->GetText();
    if (!IsAcceptedName(name)) {
        placeHolderBG->SetActive(true);
        SoundController::Play(SoundController::kError);
        return;
    }
    GameData& profile = GameData::Instance();
    // Stored before the leaderboard is switched off and on below, so that the reload finds the new
    // name.
    profile.userName = name;
    // The flag lives in the profile, so the event is logged for the first accepted name and not
    // for later changes.
    if (!profile.isEnterLeaderBoard) {
        EventsManager::LogEventWithLanguageParameter(EventsManager::EventLeaderBoardOpen);
        profile.isEnterLeaderBoard = true;
    }
    // Hidden and shown again, the screen reloads with the new name.
    if (LeaderBoardScreen* screen = LeaderBoardScreen::Instance; screen && screen->GetNode().ActiveSelf()) {
        screen->GetNode().SetActive(false);
        screen->GetNode().SetActive(true);
    }
    ClosePopUp();
}

}  // namespace game
