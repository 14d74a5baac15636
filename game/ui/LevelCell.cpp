/*
 * Builds a card's nodes once and then refills them for whichever level the list hands over. Build
 * lays the nodes out and keeps pointers to them on the component. ConfigureCell stores the level
 * and runs the title, picture and state steps, which read that stored pointer. Because a card is
 * reused, the state step first hides the groups that depend on state and then shows those that
 * fit. Positions are written for left-to-right reading and mirrored by one helper in Build.
 */
#include "game/ui/LevelCell.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/Languagecontroller.h"
#include "game/services/ServicesProfile.h"
#include "game/state/LevelQueries.h"
#include "game/ui/CategoryPicture.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr float kPicture = 240;
constexpr float kPad = 30;
// 30 + 240 + 30 = 300: the words start one pad past the picture.
constexpr float kTextLeft = kPad * 2 + kPicture;

// The play mark points the way the card reads; a flipped image would not be drawn flipped.
std::string_view PlayIcon() { return LanguageUtilities::IsRightToLeft() ? Icons::playBack : Icons::play; }
constexpr float kBarHeight = 64;

bool Is(const LevelProgress& level, LevelState state) { return level.levelState == static_cast<std::int32_t>(state); }

}  // namespace

LevelCell& LevelCell::Build(engine::Node& cell) {
    // Right-to-left cards read from the right: the picture there, the words and bars to its left.
    const bool rtl = LanguageUtilities::IsRightToLeft();
    // Positions below are given for left-to-right cards and mirrored here on x alone: anchor 0
    // becomes 1, pivot 0 becomes 1 and an offset of 30 becomes -30.
    auto place = [rtl](engine::Node& node, engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                       engine::Vec2 pivot) {
        if (rtl) {
            anchor.x = 1 - anchor.x;
            pivot.x = 1 - pivot.x;
            position.x = -position.x;
        }
        node.SetTransform(RectTransform::Fixed(anchor, position, size, pivot));
    };
    const engine::TextAlign start = rtl ? engine::TextAlign::Right : engine::TextAlign::Left;
    // An amount beside its icon.
    auto besideIcon = [rtl](engine::Text& text) {
        text.GetNode().SetTransform(rtl ? RectTransform::Stretch(0, 0, 100, 0) : RectTransform::Stretch(100, 0, 0, 0));
    };

    engine::Image& background = BuildPanel(cell, "Background", Role::surface);
    auto& card = cell.AddComponent<LevelCell>();
    card.bgImage = &background;
    card.button = &cell.AddComponent<engine::Button>(&background);

    engine::Node& picture = cell.CreateChild("Picture");
    place(picture, {0, 0.5f}, {kPad, 0}, {kPicture, kPicture}, {0, 0.5f});
    card.picture = &CategoryPicture::Build(picture);

    card.levelText = &BuildRawLabel(cell, "Title", "", {.size = Style::heading, .align = start, .bold = true,
                                                         .minSize = kTitleMinSizeOpen});
    place(card.levelText->GetNode(), {0, 0}, {kTextLeft, kPad}, {620, 110}, {0, 0});

    // The bar: a track with the fill over it, the state icon at its leading end and the count on it.
    engine::Image& track = BuildPanel(cell, "Progress", Role::background, KitArt::disc);
    card.progressionObject = &track.GetNode();
    // The track starts half its height further in, at 332, because the state icon is centred on
    // that end and reaches back past it.
    place(*card.progressionObject, {0, 1}, {kTextLeft + kBarHeight / 2, -kPad - 20}, {560, kBarHeight}, {0, 1});
    card.progressBar = &BuildPanel(*card.progressionObject, "Fill", Role::pitch, KitArt::disc);
    card.progressBar->SetType(engine::Image::Type::Filled);
    // The fill direction is not part of the transform, so mirroring the node would not turn it;
    // the origin has to be swapped as well.
    card.progressBar->SetFill(engine::Image::FillMethod::Horizontal,
                              rtl ? engine::Image::FillOrigin::End : engine::Image::FillOrigin::Start);
    // Both names point at one image: LoadState colours it through progressBar and sets its amount
    // through progressFill.
    card.progressFill = card.progressBar;
    card.icon = &BuildIcon(*card.progressionObject, "Icon", PlayIcon(), kBarHeight * 1.3f);
    place(card.icon->GetNode(), {0, 0.5f}, {0, 0}, {kBarHeight * 1.3f, kBarHeight * 1.3f}, {0.5f, 0.5f});
    card.progressionText =
        &BuildRawLabel(*card.progressionObject, "Count", "", {.size = Style::caption, .bold = true});

    // The lock group: the stars the level needs and, beside them, its coin price.
    card.lockObject = &cell.CreateChild("Lock");
    // Shares the lower part of the card with the bar, so LoadState shows one of the two at a time.
    place(*card.lockObject, {0, 1}, {kTextLeft, -kPad}, {620, 100}, {0, 1});
    card.starTransform = &card.lockObject->CreateChild("Star");
    place(*card.starTransform, {0, 0.5f}, {0, 0}, {230, 100}, {0, 0.5f});
    place(BuildIcon(*card.starTransform, "Icon", Icons::star, 84).GetNode(), {0, 0.5f}, {0, 0}, {84, 84}, {0, 0.5f});
    card.starAmount = &BuildRawLabel(*card.starTransform, "Amount", "",
                                     {.size = Style::heading, .color = Role::gold, .align = start, .bold = true});
    besideIcon(*card.starAmount);
    card.coins = &card.lockObject->CreateChild("Coins");
    place(*card.coins, {1, 0.5f}, {0, 0}, {300, 100}, {1, 0.5f});
    place(BuildIcon(*card.coins, "Icon", Icons::coin, 84).GetNode(), {0, 0.5f}, {0, 0}, {84, 84}, {0, 0.5f});
    card.coinsAmount = &BuildRawLabel(*card.coins, "Amount", "",
                                      {.size = Style::heading, .color = Role::gold, .align = start, .bold = true});
    besideIcon(*card.coinsAmount);
    // Not kept in a field. LoadState finds it by this name, so the two must match.
    place(BuildIcon(cell, "LockIcon", Icons::lock, 72, Role::muted).GetNode(), {1, 0}, {-kPad, kPad}, {72, 72}, {1, 0});
    // LoadState writes this straight into the position without the mirroring helper, so its sign
    // is settled here.
    card.starShift = rtl ? -kStarShiftNarrow : kStarShiftNarrow;
    return card;
}

// Keeps a pointer, not a copy, so the level must stay where it is until the card is given another.
// LoadCell can then redraw it with fresh values.
void LevelCell::ConfigureCell(LevelProgress& level) {
    levelProgress = &level;
    LoadCell();
}

void LevelCell::LoadCell() {
    if (!levelProgress) return;
    LoadTitle();
    LoadPicture();
    LoadState();
}

void LevelCell::LoadTitle() { ShowTitle(*levelText, *levelProgress); }

LocalizedText LevelCell::NumberedTitle(std::int32_t levelNum) {
    LocalizedText title = Languagecontroller::Localize(Languagecontroller::level_title, " " + std::to_string(levelNum));
    title.text = Languagecontroller::FixRTLNumbers(title.text);
    return title;
}

// A VIP level with no title table at all gets the numbered title too, so titleLang is known to be
// set further down.
void LevelCell::ShowTitle(engine::Text& text, const LevelProgress& level) {
    const std::string code(LanguageUtilities::GetCurrentLangString());
    if (!level.isVip || !level.titleLang) {
        Languagecontroller::Show(text, NumberedTitle(level.levelNum));
        return;
    }
    // The player's language gets its direction; the English fallback is shown as it is.
    if (level.titleLang->contains(code)) {
        const std::string title = LevelTitle(level, code, {});
        Languagecontroller::LocalizeSingleString(
            text, ServicesProfile::CurrentLanguage() == Languagecontroller::HebrewSlot ? Languagecontroller::FixRTLNumbers(title)
                                                                                      : title);
    } else {
        // A reused text may still be set right to left from the title it showed before.
        text.SetRightToLeft(false);
        text.SetText(LevelTitle(level, "en", {}));
    }
}

// Picks one request and shows it at the end. A highlight level without questions still reaches
// Show, with an empty request.
void LevelCell::LoadPicture() {
    const LevelProgress& level = *levelProgress;
    const auto category = static_cast<CategoryFootball>(level.categoryId);
    PictureRequest request;
    if (category == CategoryFootball::highlight) {
        // A highlight level shows its first question's animation.
        if (level.levels.empty()) {
            engine::Log::Warning("highlight level " + std::to_string(level.levelNum) + " has no question to show");
        } else {
            const QuestionProgress& first = level.levels.front();
            request = {.name = first.imageName, .isHighlight = true, .rows = first.rows,
                       .extraFrames = first.extraFrames, .frameShow = first.frameShow};
        }
    } else if (CheckIfFinishLevelByImageNameHasFullLogo(level.imageName, level)) {
        request = {.name = "full_" + level.imageName, .isFullLogo = true};
    } else {
        request = {.name = level.imageName};
    }
    picture->Show(category, request, false);
}

// Starts by hiding what depends on the state, since a reused card still shows the previous
// level's. Locked and done return early; any other state is drawn as open.
void LevelCell::LoadState() {
    const LevelProgress& level = *levelProgress;
    progressionObject->SetActive(false);
    lockObject->SetActive(false);
    coins->SetActive(false);
    engine::Node* lockIcon = GetNode().Find("LockIcon");

    const int questions = static_cast<int>(level.levels.size());
    if (Is(level, LevelState::locked)) {
        bgImage->SetColor(Palette::Fill(Role::surface));
        lockObject->SetActive(true);
        coins->SetActive(true);
        starAmount->SetText(std::to_string(level.starAmount));
        engine::Vec2 position = starTransform->Transform().anchoredPosition;
        // 99 stars give the shift and 100 give 0. It is set in both cases, because a reused card
        // keeps the last level's position.
        position.x = level.starAmount < 100 ? starShift : 0;
        starTransform->SetPosition(position);
        coinsAmount->SetText(std::to_string(level.coinAmount));
        // A locked title may shrink to 18 where an open one stops at 45; both paths set it, so the
        // limit does not carry over on reuse.
        levelText->SetAutoSize(kTitleMinSizeLocked, Style::heading);
        if (lockIcon) lockIcon->SetActive(true);
        return;
    }
    if (lockIcon) lockIcon->SetActive(false);
    progressionObject->SetActive(true);
    levelText->SetAutoSize(kTitleMinSizeOpen, Style::heading);
    if (Is(level, LevelState::done)) {
        bgImage->SetColor(Palette::Fill(level.isVip ? Role::surfaceRaised : Role::surface));
        progressBar->SetColor(Palette::Fill(level.isVip ? Role::near : Role::gold));
        progressFill->SetFillAmount(1);
        SetIcon(*icon, Icons::tick, Role::gold);
        Languagecontroller::Localize(*progressionText, Languagecontroller::level_progress_done);
        return;
    }
    bgImage->SetColor(Palette::Fill(Role::surfaceRaised));
    progressBar->SetColor(Palette::Fill(level.isVip ? Role::near : Role::pitch));
    // 3 of 12 fills 0.25. The casts keep this from being whole-number division, and a level
    // without questions gives 0 instead of dividing by zero.
    progressFill->SetFillAmount(questions > 0 ? static_cast<float>(level.doneCount) / static_cast<float>(questions) : 0);
    SetIcon(*icon, PlayIcon(), Role::pitch);
    // The done text may have left the label right to left, which would upset the order of done and
    // total.
    progressionText->SetRightToLeft(false);
    progressionText->SetText(std::to_string(level.doneCount) + "/" + std::to_string(questions));
}

}  // namespace game
