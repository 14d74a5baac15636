/*
 * Runs the star rating dialog from its opening to the player's answer. Open asks the popup manager
 * for the popup and hands it the delay; Build creates it with submit disabled and the ways out
 * hidden, and OnFirstShown reveals those once the delay is over. A star tap stores the amount in
 * starAmount and enables submit. SubmitClick then reads that amount and leads either to the
 * write-to-us popup or to the store page.
 */
#include "game/ui/PopUpRateUs.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/kit/Utilities.h"
#include "game/services/EventsManager.h"
#include "game/services/LanguageUtilities.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/LinkOpener.h"
#include "game/startup/RunServices.h"
#include "game/state/GameData.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr engine::Vec2 kDialog{Style::popupWidth, 1070};
constexpr float kInner = kDialog.x - 2 * Style::margin;
constexpr float kStarSize = 136;
constexpr float kStarsTop = 340;
// The submit button starts 70 below the stars: 340 + 136 + 70 = 546.
constexpr float kSubmitTop = kStarsTop + kStarSize + 70;

// Goes by the language of the device, not by the one chosen in the game.
bool SystemReadsRightToLeft() {
    const int slot = LanguageUtilities::GetPlayerPhoneSystemLanguage(RunServices::Current().systemLanguage);
    return slot == Languagecontroller::HebrewSlot || slot == Languagecontroller::ArabicSlot;
}

void PlaceStar(engine::Node& star, int position) {
    // The row is cut into five equal cells and each star is centred in its own: position 0 lies at
    // half a cell, position 2 at 2.5 cells, which is the middle of the row.
    const float pitch = kInner / PopUpRateUs::kStarCount;
    star.SetTransform(RectTransform::Fixed({0, 0}, {pitch * (static_cast<float>(position) + 0.5f), kStarsTop},
                                           {kStarSize, kStarSize}, {0.5f, 0}));
}

}  // namespace

// Returns null when there is no manager or it hands back no popup, so callers must check the
// result before using it.
PopUpRateUs* PopUpRateUs::Open(float secToExitApear) {
    if (!PopUpManager::Instance) return nullptr;
    auto* popup = PopUpManager::Instance->ShowAs<PopUpRateUs>(PopUpManager::kRateUs);
    if (popup) popup->secToExitApear = secToExitApear;
    return popup;
}

PopUp& PopUpRateUs::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &Languagecontroller::rate_us_title});
    auto& popup = node.AddComponent<PopUpRateUs>();
    // Until the opener's delay has passed the player answers the stars, not the dim.
    popup.canClosePopUp = false;
    popup.closePopUpBlackButton = &frame.backdrop;
    popup.exitButton = frame.close;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });
    engine::Node& body = frame.body;

    BuildLabel(body, "Description1", Languagecontroller::rate_us_description1,
               {.size = Style::body, .wrap = true, .minSize = Style::caption})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {kInner, 170}, {0.5f, 0}));
    BuildLabel(body, "Description2", Languagecontroller::rate_us_description2,
               {.size = Style::heading, .color = Role::gold, .bold = true, .minSize = Style::caption})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 180}, {kInner, 120}, {0.5f, 0}));

    for (int i = 0; i < kStarCount; ++i) {
        engine::Image& star = BuildIcon(body, "Star " + std::to_string(i), Icons::starEmpty, kStarSize);
        PlaceStar(star.GetNode(), i);
        popup.stars[static_cast<std::size_t>(i)] = &star.GetNode();
        // The filled star is a child of the empty one, so it moves along when the row is mirrored,
        // and hiding it uncovers the outline.
        popup.filledStars[static_cast<std::size_t>(i)] = &BuildIcon(star.GetNode(), "Filled", Icons::star, kStarSize);
        star.SetRaycastTarget(true);  // the star takes the tap, not only its drawing
        auto& tap = star.GetNode().AddComponent<engine::Button>();
        // The index is captured by value because the loop variable is gone by the time of a tap.
        // Ratings count from 1, so star 0 reports 1.
        tap.onClick.Connect([&popup, i] { popup.StarClick(i + 1); });
    }
    FillStars(popup.filledStars, 0);
    MirrorStarsForTheSystemLanguage(popup.stars);

    popup.submitButton = &BuildButton(body, "Submit", ButtonKind::primary, Languagecontroller::rate_us_button_submit);
    popup.submitButton->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 0}, {0, kSubmitTop}, {640, Style::buttonHeight}, {0.5f, 0}));
    popup.submitButton->onClick.Connect([&popup] { popup.SubmitClick(); });
    popup.notThanksButton = &BuildButton(body, "NoThanks", ButtonKind::secondary, Languagecontroller::rate_us_button_no,
                                         {640, Style::buttonHeight});
    popup.notThanksButton->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 0}, {0, kSubmitTop + Style::buttonHeight + 30}, {640, Style::buttonHeight}, {0.5f, 0}));
    popup.notThanksButton->tapSound.clear();  // closing clicks
    popup.notThanksButton->onClick.Connect([&popup] { popup.ClosePopUp(); });

    // Submit stays disabled until StarClick has stored a rating.
    popup.submitButton->SetInteractable(false);
    popup.submitButton->SetRole(Role::miss);
    popup.exitButton->GetNode().SetActive(false);
    popup.notThanksButton->GetNode().SetActive(false);
    return popup;
}

// Reads the delay once: zero or less shows the exits immediately, otherwise they wait. The close
// button, the no-thanks button, canClosePopUp and the backdrop's handler are switched on together,
// so no exit works ahead of the others.
void PopUpRateUs::OnFirstShown() {
    auto showExits = [this] {
        exitButton->GetNode().SetActive(true);
        notThanksButton->GetNode().SetActive(true);
        canClosePopUp = true;
        if (closePopUpBlackButton) closePopUpBlackButton->onClick.Connect([this] { ClosePopUp(); });
    };
    if (secToExitApear <= 0) showExits();
    else Utilities::WaitFunction(*this, secToExitApear, showExits);
}

void PopUpRateUs::FillStars(const std::array<engine::Image*, kStarCount>& filled, int amount) {
    for (int i = 0; i < kStarCount; ++i)
        if (engine::Image* star = filled[static_cast<std::size_t>(i)]) star->GetNode().SetActive(i < amount);
}

// Only the places are swapped, not the array entries. Star 0 still means a rating of 1 when it
// stands on the right, so taps and FillStars need no change. The middle star keeps its place.
void PopUpRateUs::MirrorStarsForTheSystemLanguage(const std::array<engine::Node*, kStarCount>& row) {
    if (!SystemReadsRightToLeft()) return;
    for (std::size_t i = 0; i < kStarCount / 2; ++i) {
        engine::Node& left = *row[i];
        engine::Node& right = *row[kStarCount - 1 - i];
        // A copy is needed, since the next line overwrites the left star's transform.
        const engine::RectTransform place = left.Transform();
        left.SetTransform(right.Transform());
        right.SetTransform(place);
    }
}

bool PopUpRateUs::InAppReview() { return LinkOpener::OpenStorePage(); }

// May run repeatedly before submitting; the last tap wins, so 5 followed by 2 leaves two stars
// filled and a rating of 2.
void PopUpRateUs::StarClick(int amount) {
    if (IsClosing()) return;
    starAmount = amount;
    FillStars(filledStars, amount);
    submitButton->SetRole(Role::pitch);
    submitButton->SetInteractable(true);
}

void PopUpRateUs::SubmitClick() {
    if (IsClosing() || starAmount <= 0) return;
    // Set before the branch, so a low rating also counts as having rated.
    GameData::Instance().isRateUs = true;
    EventsManager::LogEventRateUs(starAmount);
    // The threshold itself counts as good: with a minimum of 4, a rating of 3 opens the
    // write-to-us popup and 4 opens the store page.
    if (starAmount < CloudSettings::Instance().minimumRateUsStars) {
        ClosePopUp();
        if (PopUpManager::Instance) PopUpManager::Instance->OpenWriteToUsPopUp();
        return;
    }
    InAppReview();
    ClosePopUp();
}

}  // namespace game
