/*
 * Builds a leaderboard row's nodes once and redraws them for whichever player the row currently
 * stands for. Build creates the parts and stores pointers to them; ConfigureCell then needs those
 * pointers, and may be called again and again as rows are reused, so it first undoes what the
 * previous player left behind. Two things outlast a call to it: a flag load running as a routine,
 * and a shine that restarts itself through its tween's completion. Flag loading is tried both on
 * configuring and on enabling, with flagCode carrying the country between the two.
 */
#include "game/ui/LeaderBoardCell.h"

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tweens.h"
#include "game/kit/Icon.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/startup/GameHelper.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr float kMedal = 100;
constexpr engine::Vec2 kFlag{84, 63};
constexpr float kStrip = 14;
constexpr float kIcon = 56;
constexpr engine::Vec2 kShine{28, 76};
constexpr float kShineAlpha = 0.14f;
constexpr float kShineSlant = 20;
// Left edges of the parts, read from the leading side.
constexpr float kPlaceX = 24;
// Each part starts where the one before it has ended: the medal covers 24 to 124, the flag 150 to
// 234, the name 258 to 703, the star 740 to 796 and the stars text 806 to 976. That leaves 24 of
// the 1000 wide row free at both ends, so widening one part means moving those after it.
constexpr float kFlagX = 150;
constexpr float kNameX = 258;
constexpr float kStarX = 740;
constexpr float kStarsTextX = 806;
constexpr float kStarsTextWidth = 170;

// A part `x` from the row's leading edge (the right one in right-to-left languages), centred vertically.
RectTransform Lead(float x, engine::Vec2 size) {
    // Anchor, pivot and offset flip together. With x = 258 a part's left edge sits 258 from the
    // row's left; mirrored, its right edge sits 258 from the row's right.
    const bool rightToLeft = LanguageUtilities::IsRightToLeft();
    return RectTransform::Fixed({rightToLeft ? 1.0f : 0.0f, 0.5f}, {rightToLeft ? -x : x, 0}, size,
                                {rightToLeft ? 1.0f : 0.0f, 0.5f});
}

engine::TextAlign Leading() {
    return LanguageUtilities::IsRightToLeft() ? engine::TextAlign::Right : engine::TextAlign::Left;
}

engine::TextAlign Trailing() {
    return LanguageUtilities::IsRightToLeft() ? engine::TextAlign::Left : engine::TextAlign::Right;
}

// Asked only for medalled rows, so the default case stands for third place.
Role MedalRole(int place) {
    switch (place) {
    case 1: return Role::gold;
    case 2: return Role::muted;
    default: return Role::near;
    }
}

}  // namespace

// Index 0 gives "1" and 19998 gives "19999", while 19999 would be place 20000 and gives "---".
std::string LeaderBoardCell::PlaceText(int index) {
    if (index == -1 || index + 1 >= kNoPlaceFrom) return "---";
    return std::to_string(index + 1);
}

// Grows by 25 a character up to 11 and is fixed beyond: 5 characters give 300, 11 give 450, 12 or
// more give 475.
float LeaderBoardCell::ShineDistance(std::size_t nameLength) {
    return nameLength <= 11 ? 25 * static_cast<float>(nameLength) + 175 : 475;
}

LeaderBoardCell& LeaderBoardCell::Build(engine::Node& cell) {
    auto& row = cell.AddComponent<LeaderBoardCell>();
    row.Bg = &BuildPanel(cell, "Bg", Role::surface);
    row.rowButton = &cell.AddComponent<engine::Button>(row.Bg);
    // Tests isUser at the time of the tap, because the same row may later be bound to another
    // player.
    row.rowButton->onClick.Connect([&row] {
        if (row.isUser && row.onEditName) row.onEditName();
    });

    const bool rightToLeft = LanguageUtilities::IsRightToLeft();
    row.userStrip = &BuildPanel(cell, "UserStrip", Role::pitch, KitArt::tile).GetNode();
    // Stretched over the row's height less 24, so it stops 12 short of the top and bottom edges.
    row.userStrip->SetTransform(RectTransform{.anchorMin = {rightToLeft ? 1.0f : 0.0f, 0},
                                              .anchorMax = {rightToLeft ? 1.0f : 0.0f, 1},
                                              .pivot = {rightToLeft ? 1.0f : 0.0f, 0.5f},
                                              .sizeDelta = {kStrip, -24}});

    row.medal = &BuildPanel(cell, "Medal", Role::gold, KitArt::disc);
    row.medal->GetNode().SetTransform(Lead(kPlaceX, {kMedal, kMedal}));
    row.placeText = &BuildRawLabel(cell, "Place", "", {.size = Style::body, .bold = true, .minSize = Style::caption / 2});
    // Starts 5 earlier and is 10 wider than the medal, so both share the centre at 74 while longer
    // numbers get more room.
    row.placeText->GetNode().SetTransform(Lead(kPlaceX - 5, {kMedal + 10, kMedal}));

    // A picture: drawn in its own colours, never tinted.
    engine::Node& flag = cell.CreateChild("Flag");
    flag.SetTransform(Lead(kFlagX, kFlag));
    row.country = &flag.AddComponent<engine::Image>();
    row.country->SetPreserveAspect(true);
    row.country->SetRaycastTarget(false);

    engine::Node& name = cell.CreateChild("Name");
    name.SetTransform(Lead(kNameX, {kNameWidth, kNameHeight}));
    row.nameArea = &name;
    // The shine is a light passing behind the letters.
    engine::Image& gloss = BuildPanel(name, "Shine", Role::ink, KitArt::tile);
    gloss.SetRaycastTarget(false);
    gloss.GetNode().AddComponent<engine::OpacityGroup>(kShineAlpha);
    row.shine = &gloss.GetNode();
    row.shine->SetActive(false);
    row.userName = &BuildRawLabel(name, "Text", "", {.size = Style::body, .align = Leading(), .bold = true,
                                                      .minSize = Style::caption * 0.75f});

    row.editorIcon = &BuildIcon(cell, "Pencil", Icons::pencil, kIcon, Role::muted).GetNode();
    // Starts at 258 + 375 + 8 = 641 and ends at 697, inside the space the wider name area takes on
    // other players' rows.
    row.editorIcon->SetTransform(Lead(kNameX + kUserNameWidth + 8, {kIcon, kIcon}));

    row.starIcon = &BuildIcon(cell, "Star", Icons::star, kIcon).GetNode();
    row.starIcon->SetTransform(Lead(kStarX, {kIcon, kIcon}));
    row.starsText = &BuildRawLabel(cell, "Stars", "", {.size = Style::body, .color = Role::gold, .align = Trailing(),
                                                        .bold = true, .minSize = Style::caption});
    row.starsText->GetNode().SetTransform(Lead(kStarsTextX, {kStarsTextWidth, kNameHeight}));
    return row;
}

void LeaderBoardCell::ConfigureCell(const LeaderBoardPlayerStats& stats, int index) {
    const bool spacer = stats.isHelpCell;
    for (engine::Node* part : {&Bg->GetNode(), &medal->GetNode(), &placeText->GetNode(), &country->GetNode(),
                               nameArea, starIcon, &starsText->GetNode()})
        part->SetActive(!spacer);
    // Set after the loop above, since the strip and pencil depend on the player as well as on the
    // spacer flag.
    userStrip->SetActive(!spacer && stats.isUser);
    editorIcon->SetActive(!spacer && stats.isUser);
    isUser = !spacer && stats.isUser;
    rowButton->SetInteractable(isUser);
    userIndex = index;
    // Ends a flag load begun for the row's previous player, which could otherwise put the wrong
    // flag here.
    StopAllRoutines();
    StopShine();
    // Cleared before the spacer return, so that OnEnable finds nothing to load for a spacer.
    flagCode.clear();
    if (spacer) return;

    const int place = index + 1;
    // An unplaced player's index of -1 would give place 0 and pass the second test, hence the
    // first.
    const bool medalled = index != -1 && place <= 3;
    placeText->SetText(PlaceText(index));
    medal->GetNode().SetActive(medalled);
    if (medalled) medal->SetColor(Palette::Fill(MedalRole(place)));
    placeText->SetColor(medalled ? Palette::TextOn(MedalRole(place)) : Palette::Fill(Role::muted));

    // Names hold only Latin letters, digits and signs: laid out as typed, whatever the language.
    userName->SetText(stats.userName);
    userName->SetColor(Palette::Fill(stats.isVIP ? Role::gold : Role::ink));
    // Counts decoded characters, not bytes, as the distance is worked out per character.
    if (stats.isVIP) StartShine(engine::utf8::Decode(stats.userName).size());
    nameArea->SetTransform(
        Lead(kNameX, {isUser ? kUserNameWidth : kNameWidth, kNameHeight}));

    starsText->SetText(std::to_string(stats.stars));

    // Hides the old flag until the new one is ready; a hidden flag is also what OnEnable takes as
    // still to be loaded.
    country->GetNode().SetActive(false);
    flagCode = stats.countryCode;
    LoadFlag();
}

// The null test covers being enabled before Build has made the flag.
void LeaderBoardCell::OnEnable() {
    // A row drawn while hidden (the pinned one) loads its flag once it shows.
    if (country && !country->GetNode().ActiveSelf()) LoadFlag();
}

// Returning early keeps flagCode, so a row that is not live yet can try again from OnEnable.
void LeaderBoardCell::LoadFlag() {
    if (flagCode.empty() || !GameHelper::instance || !IsLive()) return;
    StartRoutine(GameHelper::instance->GetCountryFlag(flagCode, *country));
}

void LeaderBoardCell::StartShine(std::size_t nameLength) {
    shine->SetActive(true);
    // The sign sets the direction: a 5 character name moves the shine by 300, or by -300 in
    // right-to-left languages.
    shineDistance = ShineDistance(nameLength) * (LanguageUtilities::IsRightToLeft() ? -1.0f : 1.0f);
    ShineLoop();
}

void LeaderBoardCell::ShineLoop() {
    // Each loop starts again from the name's leading edge.
    RectTransform start = Lead(0, kShine);
    start.rotation = kShineSlant;
    shine->SetTransform(start);
    // Completion calls ShineLoop again, so the motion repeats until StopShine kills the tween; its
    // id is renewed on each pass for that purpose.
    shineTween = engine::MoveTo(*shine, {start.anchoredPosition.x + shineDistance, start.anchoredPosition.y},
                                {.duration = kShineLoopSeconds, .onComplete = [this] { ShineLoop(); }, .owner = this});
}

// An id of 0 means no tween. Killing the old one before a row is redrawn keeps two loops from
// moving the same node.
void LeaderBoardCell::StopShine() {
    if (engine::FrameLoop* loop = engine::FrameLoop::Current(); loop && shineTween != 0) loop->Tweens().Kill(shineTween);
    shineTween = 0;
    shine->SetActive(false);
}

}  // namespace game
