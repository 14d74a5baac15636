/*
 * Supplies the level list with cards from the live database and runs what surrounds it: the
 * rate-us strip, the scroll to a level and the finger tutorial. The first OnEnable counts the
 * levels and hands itself over as data source; later ones reload the rows. Binding a row draws its
 * card and connects its tap, which goes through LevelClick to the unlock popup or on to another
 * screen. The finger sits on the first card, so a bind also places it again.
 */
#include "game/ui/LevelsScrollRect.h"

#include <algorithm>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Tweens.h"
#include "game/images/ImagesData.h"
#include "game/kit/Icon.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"
#include "game/ui/FlowingRateUs.h"
#include "game/ui/LevelCell.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/PopUpLevelUnlocked.h"

namespace game {
namespace {

using engine::RectTransform;

// The strip is 24 shorter and 12 down, which leaves 12 above and below it within the 229.
constexpr float kRateUsHeight = 229;
constexpr float kSideMargin = 40;
// Room below the last card, so it is not flush with the screen's edge.
constexpr float kBottomSpace = 30;

void SetListTop(engine::ScrollView& scroll, float top) {
    scroll.GetNode().SetTransform(RectTransform::Stretch(kSideMargin, top, kSideMargin, kBottomSpace));
}

}  // namespace

LevelsScrollRect* LevelsScrollRect::Instance = nullptr;

LevelsScrollRect::LevelsScrollRect(engine::ScrollView& scroll, engine::RecyclingList& list)
    : scrollView(scroll), recyclingList(list) {
    Instance = this;
}

LevelsScrollRect::~LevelsScrollRect() {
    if (Instance == this) Instance = nullptr;
}

LevelsScrollRect& LevelsScrollRect::Build(engine::Node& parent) {
    engine::Node& root = parent.CreateChild("LevelsList");
    root.SetTransform(RectTransform::Stretch());

    FlowingRateUs& strip = FlowingRateUs::Build(root, {1080 - 2 * kSideMargin, kRateUsHeight - 24}, false);
    strip.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 12}, {1080 - 2 * kSideMargin, kRateUsHeight - 24},
                                                      {0.5f, 0}));

    engine::Node& viewport = root.CreateChild("Scroll");
    viewport.SetTransform(RectTransform::Stretch(kSideMargin, 0, kSideMargin, kBottomSpace));
    engine::Node& content = viewport.CreateChild("Content");
    auto& scroll = viewport.AddComponent<engine::ScrollView>(&content);
    auto& list = viewport.AddComponent<engine::RecyclingList>(scroll, LevelCell::kHeight, LevelCell::kSpacing);
    auto& levels = root.AddComponent<LevelsScrollRect>(scroll, list);
    levels.rateUsMenu = &strip.GetNode();

    // Over the list while the scroll animation runs.
    engine::Image& block = BuildPanel(root, "Block", Role::background, KitArt::card);
    block.SetColor(engine::Color{0, 0, 0, 0});
    levels.imageBlock = &block.GetNode();
    levels.imageBlock->SetActive(false);

    scroll.onValueChanged.Connect([&levels](engine::Vec2) { levels.ScrollRectRateUs(); });
    return levels;
}

int LevelsScrollRect::ItemCount() const { return levelCount; }

void LevelsScrollRect::CreateCell(engine::Node& cell) { LevelCell::Build(cell); }

// Gives null without a database or for an index outside it. The pointer leads into the vector, so
// it holds until the vector is resized.
LevelProgress* LevelsScrollRect::LevelAt(int index) const {
    LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    if (!dataBase || index < 0 || index >= static_cast<int>(dataBase->levelProgresses.size())) return nullptr;
    return &dataBase->levelProgresses[static_cast<std::size_t>(index)];
}

void LevelsScrollRect::BindCell(engine::Node& cell, int index) {
    GameHelper* helper = GameHelper::instance;
    if (helper && !helper->isFingerTutorial) {
        // Set before the wait, so the other rows bound meanwhile do not ask for the tutorial
        // again. It starts a frame later, when this binding is over.
        helper->isFingerTutorial = true;
        engine::WaitFrameFunction([this] { FingerTutorial(); }, this);
    }
    LevelCell* card = cell.GetComponent<LevelCell>();
    LevelProgress* level = LevelAt(index);
    if (!card || !level) {
        engine::Log::Error("level card " + std::to_string(index) + " has no level to show");
        return;
    }
    // Named after the level it shows, so a path finds a level's card however the rows were reused.
    cell.SetName("Level " + std::to_string(index));
    card->ConfigureCell(*level);
    // A reused card still has the tap of its previous level; left connected, one tap would open
    // both.
    card->button->onClick.DisconnectAll();
    card->button->onClick.Connect([this, index] {
        if (LevelProgress* tapped = LevelAt(index)) LevelClick(*tapped);
    });
    PlaceFinger();
}

void LevelsScrollRect::OnEnable() {
    if (!isScrollInit) {
        LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
        // The count has to be set before SetDataSource, because ItemCount answers with it.
        levelCount = dataBase ? static_cast<int>(dataBase->levelProgresses.size()) : 0;
        recyclingList.SetDataSource(this);
        isScrollInit = true;
    } else {
        // The order is clear, redraw, then delete: the redraw asks for the shown pictures again
        // before the routine starts letting others go.
        ImagesData::ClearImagesList();
        ReloadLevels();
        // Pictures no longer on screen are let go, a few a frame, by the long-lived menu.
        if (MainMenuController* menu = MainMenuController::instance) menu->StartRoutine(ImagesData::DeleteSprites());
    }
    const GameData& data = GameData::Instance();
    const LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    // The strip needs a finished tutorial, enough solved questions, isRateUs still unset and the
    // menu's leave; a missing menu does not stand in the way, a missing database does.
    const bool rateUs = data.isFinishTutorial && dataBase &&
                        dataBase->questionSolved >= CloudSettings::Instance().ratingDialogQuestions && !data.isRateUs &&
                        (!MainMenuController::instance || MainMenuController::instance->canOpenRateUsMenu);
    rateUsMenu->SetActive(rateUs);
    SetListTop(scrollView, rateUs ? kRateUsHeight : 0);
    if (GameHelper::instance && GameHelper::instance->isFingerTutorial)
        engine::WaitFrameFunction([this] { FingerTutorial(); }, this);
}

void LevelsScrollRect::OnDisable() { FingerTutorialBack(); }

void LevelsScrollRect::ReloadLevels() { recyclingList.Reload(); }

void LevelsScrollRect::LevelClick(LevelProgress& level) {
    if (MainMenuController* menu = MainMenuController::instance) menu->SoundClick();
    if (level.levelState == static_cast<std::int32_t>(LevelState::locked)) {
        PopUpLevelUnlocked::Open(level);
    } else if (MainMenuController* menu = MainMenuController::instance) {
        // The index is the level's distance from the start of the vector, so `level` must be an
        // element of it, not a copy. It is set before the screen changes.
        if (LevelsDataBase* dataBase = MainMenuController::CurrentDataBase())
            menu->currentLevelIndex = static_cast<std::int32_t>(&level - dataBase->levelProgresses.data());
        menu->GoToScreen(Screens::celebs);
    }
    FingerTutorialBack();
}

void LevelsScrollRect::ScrollRectPaddingFix() { SetListTop(scrollView, 0); }

void LevelsScrollRect::ScrollRectRateUs() {
    if (!rateUsMenu->ActiveSelf()) return;
    // This runs on each scroll report, so isRegularScale is checked to start one tween per
    // crossing. Exactly at the switch point the strip counts as full size.
    const float y = scrollView.Offset().y;
    if (y <= kRateUsSwitchPoint && !isRegularScale) {
        engine::ScaleTo(*rateUsMenu, {1, 1}, {.duration = 0.3});
        isRegularScale = true;
    } else if (y > kRateUsSwitchPoint && isRegularScale) {
        engine::ScaleTo(*rateUsMenu, {kRateUsSmallScale, kRateUsSmallScale}, {.duration = 0.5});
        isRegularScale = false;
    }
}

LevelsScrollRect::ScrollPlan LevelsScrollRect::PlanScroll(int index, int count, float pitch) {
    if (count <= 0) return {0, 1};
    // Leaves two cards above the target but goes no further than five cards short of the count.
    // With a pitch of 328 and 40 levels, index 10 gives 8 * 328 = 2624, while index 38 is held to
    // 35 * 328 = 11480. Indexes below 2 give a negative distance, which the animation skips.
    const float distance = std::min(pitch * static_cast<float>(index - 2), pitch * static_cast<float>(count - 5));
    // The scroll takes from 1 to 3 seconds: index 10 of 40 is a quarter of the way, so 1.5.
    const double share = std::clamp(static_cast<double>(index) / static_cast<double>(count), 0.0, 1.0);
    return {distance, 1 + 2 * share};
}

void LevelsScrollRect::ScrollToLevel(int index) { StartRoutine(ScrollAnimation(index)); }

engine::Routine LevelsScrollRect::ScrollAnimation(int index) {
    imageBlock->SetActive(true);
    // Every card is drawn again and the list starts from its top.
    scrollView.StopMovement();
    scrollView.SetOffset({0, 0});
    recyclingList.Reload();
    const ScrollPlan plan = PlanScroll(index, levelCount, LevelCell::kHeight + LevelCell::kSpacing);
    const engine::FrameLoop& loop = GetWorld().Loop();
    const double start = loop.Time().time;
    float value = 0;
    float last = 0;
    // Ends exactly on the distance: at t = 1 the easing gives 3 - 2 = 1. A distance of zero or
    // less skips the loop, and the block is lifted at once.
    while (value < plan.distance) {
        const double t = std::clamp((loop.Time().time - start) / plan.duration, 0.0, 1.0);
        // Slow at both ends: a quarter of the time covers about 0.156 of the way, half the time
        // covers half.
        const double eased = 3 * t * t - 2 * t * t * t;
        value = static_cast<float>(plan.distance * eased);
        // Adds the step since the last frame to the current offset, so a move made by something
        // else in between is kept.
        scrollView.SetOffset({0, scrollView.Offset().y + value - last});
        last = value;
        co_await engine::NextFrame();
    }
    imageBlock->SetActive(false);
}

void LevelsScrollRect::FingerTutorial() {
    const GameData& data = GameData::Instance();
    const LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    if (data.isFinishTutorial || !dataBase || dataBase->questionSolved > 0 || isTutorialActive) return;
    isTutorialActive = true;
    // Built once, then shown and hidden. Both nodes start in the content, so they scroll with the
    // cards.
    if (!tutorialFingerParent) {
        engine::Node& content = *scrollView.Content();
        engine::Image& dim = BuildPanel(content, "Tutorial", Role::background, KitArt::card);
        dim.SetColor(Palette::Dim());
        // Negative margins push the layer out past the list: 40 at each side undoes the side
        // margin, 4000 covers above and below.
        dim.GetNode().SetTransform(RectTransform::Stretch(-kSideMargin, -4000, -kSideMargin, -4000));
        tutorialFingerParent = &dim.GetNode();
        finger = &BuildIcon(content, "Finger", Icons::finger, 200).GetNode();
    }
    tutorialFingerParent->SetActive(true);
    finger->SetActive(true);
    // Has to follow the flag and the nodes, since PlaceFinger returns without them.
    PlaceFinger();
    if (engine::Node* banner = MainMenuController::BannerDark()) banner->SetActive(true);
}

void LevelsScrollRect::FingerTutorialBack() {
    const GameData& data = GameData::Instance();
    const LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    if (data.isFinishTutorial || !dataBase || dataBase->questionSolved > 0 || !isTutorialActive) return;
    isTutorialActive = false;
    // Taken off the card first, so a card reused for another level does not carry it along.
    finger->SetParent(*scrollView.Content());
    finger->SetActive(false);
    tutorialFingerParent->SetActive(false);
    if (engine::Node* banner = MainMenuController::BannerDark()) banner->SetActive(false);
}

void LevelsScrollRect::PlaceFinger() {
    if (!isTutorialActive || !finger) return;
    engine::Node& content = *scrollView.Content();
    const auto& rows = recyclingList.ShownRows();
    const auto first = rows.find(0);
    if (first == rows.end()) {
        // The first card scrolled away: the finger waits off any card, so no other level wears it.
        finger->SetParent(content);
        finger->SetActive(false);
        return;
    }
    // Drawn in order: the dim layer, then the first card above it with the finger on it.
    tutorialFingerParent->SetAsLastSibling();
    // Swapped, these two calls would put the dim layer over the card.
    first->second->SetAsLastSibling();
    finger->SetParent(*first->second);
    finger->SetActive(true);
    finger->SetTransform(RectTransform::Fixed({0, 0}, {kFingerPoint.x, kFingerPoint.y}, {200, 200}, {0, 0}));
    finger->SetScale({kFingerScale, kFingerScale});
}

}  // namespace game
