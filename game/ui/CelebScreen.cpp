/*
 * Shows the questions of the chosen level as a scrolling grid and opens the tapped one in
 * gameplay. Build makes the fixed parts; OnEnable picks the level, scrolls and fills the header,
 * and Start makes the cells. From then on OnEnable refreshes those cells through LoadCells, which
 * adds or removes some to match the level. The cells and their tap handlers point into the live
 * level model, so its question lists must not move while the grid uses them.
 */
#include "game/ui/CelebScreen.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/images/ImagesData.h"
#include "game/kit/Icon.h"
#include "game/kit/Label.h"
#include "game/kit/Panel.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/services/SoundController.h"
#include "game/state/GameData.h"
#include "game/ui/CategoryPicture.h"
#include "game/ui/CelebCell.h"
#include "game/ui/LevelCell.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr float kHeaderHeight = 230;
constexpr float kSide = 60;
// Three cells, two gaps and the side padding fill a width of 1080: 3 * 280 + 2 * 60 + 2 * 60.
constexpr engine::Vec2 kCellSize{280, 280};
constexpr engine::Vec2 kCellSpacing{60, 70};
constexpr float kBarHeight = 56;

}  // namespace

CelebScreen* CelebScreen::Instance = nullptr;

// The newest screen takes the pointer over, even while an older one still exists.
CelebScreen::CelebScreen() { Instance = this; }

CelebScreen::~CelebScreen() {
    // An older screen destroyed after a new one was made must not clear the new one's pointer.
    if (Instance == this) Instance = nullptr;
}

engine::Node& CelebScreen::Build(engine::Node& parent) {
    // Created hidden, so the parts below are in place before the screen is shown and OnEnable uses
    // them unchecked.
    engine::Node& root = parent.CreateChild("Celebs", false);
    root.SetTransform(RectTransform::Stretch());
    auto& screen = root.AddComponent<CelebScreen>();

    // Header: the level's title and a bar of its solved questions.
    engine::Image& header = BuildPanel(root, "Header", Role::surface);
    // Spans 20 to 250 from the top; the scroll area starts at 230 + 40 = 270, which leaves a gap
    // of 20.
    header.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 20}, {1080 - 2 * 40, kHeaderHeight}, {0.5f, 0}));
    screen.levelNum = &BuildRawLabel(header.GetNode(), "Title", "",
                                     {.size = Style::title, .color = Role::gold, .bold = true, .minSize = Style::caption});
    screen.levelNum->GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 20}, {900, 100}, {0.5f, 0}));
    engine::Image& track = BuildPanel(header.GetNode(), "Progress", Role::background, KitArt::disc);
    track.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, -30}, {760, kBarHeight}, {0.5f, 1}));
    screen.progressFill = &BuildPanel(track.GetNode(), "Fill", Role::pitch, KitArt::disc);
    screen.progressFill->SetType(engine::Image::Type::Filled);
    // Right to left, the bar grows from its far end. The direction is read only here, when the
    // screen is built.
    if (LanguageUtilities::IsRightToLeft())
        screen.progressFill->SetFill(engine::Image::FillMethod::Horizontal, engine::Image::FillOrigin::End);
    screen.levelProgresText =
        &BuildRawLabel(track.GetNode(), "Count", "", {.size = Style::caption, .color = Role::ink, .bold = true});

    engine::Node& viewport = root.CreateChild("Scroll");
    viewport.SetTransform(RectTransform::Stretch(0, kHeaderHeight + 40, 0, 0));
    screen.content = &viewport.CreateChild("Content");
    // Hangs from the top edge with no height of its own; the fitter added below sizes it to the
    // grid's rows.
    screen.content->SetTransform(RectTransform{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {0, 0}});
    screen.scrollRect = &viewport.AddComponent<engine::ScrollView>(screen.content);
    screen.gridLayoutGroup = &screen.content->AddComponent<engine::GridLayoutGroup>();
    screen.gridLayoutGroup->cellSize = kCellSize;
    screen.gridLayoutGroup->cellSpacing = kCellSpacing;
    screen.gridLayoutGroup->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    screen.gridLayoutGroup->constraintCount = kColumns;
    screen.gridLayoutGroup->childAlignment = engine::ChildAlignment::UpperCenter;
    screen.gridLayoutGroup->padding = {kSide, kCellSpacing.y, kSide, kCellSpacing.y};
    screen.content->AddComponent<engine::ContentSizeFitter>();
    return root;
}

LevelProgress* CelebScreen::ChosenLevel() const {
    LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    const MainMenuController* menu = MainMenuController::instance;
    // Without a menu the first level is taken. The range check below also covers an index left
    // over from a longer list.
    const int index = menu ? menu->currentLevelIndex : 0;
    if (!dataBase || index < 0 || index >= static_cast<int>(dataBase->levelProgresses.size())) {
        engine::Log::Error("the question grid has no level " + std::to_string(index) + " to show");
        return nullptr;
    }
    return &dataBase->levelProgresses[static_cast<std::size_t>(index)];
}

float CelebScreen::ScrollPositionFor(const LevelProgress& level, float cellHeight, float spacing) {
    // Counts only the solved questions before the first unsolved one; solved ones after it do not
    // move the grid. With 7 of them, cells of 280 and a spacing of 70, the division gives 2 full
    // rows and the offset is 350 * 2 + 70 = 770. The added spacing matches the grid's top padding,
    // so the third row lands at the top edge.
    int done = 0;
    while (done < static_cast<int>(level.levels.size()) && level.levels[static_cast<std::size_t>(done)].isDone) ++done;
    return (cellHeight + spacing) * static_cast<float>(done / kColumns) + spacing;
}

void CelebScreen::OnEnable() {
    ImagesData::ClearImagesList();
    const LevelProgress* level = ChosenLevel();
    if (!level) return;
    // Compared by address: coming back to the same level, as after a question, keeps the scroll
    // position. Movement is stopped first so that a running scroll does not carry on from the new
    // offset.
    if (level != levelProgress) {
        scrollRect->StopMovement();
        scrollRect->SetOffset({0, ScrollPositionFor(*level, gridLayoutGroup->cellSize.y, gridLayoutGroup->cellSpacing.y)});
    }
    levelProgress = level;
    LevelCell::ShowTitle(*levelNum, *level);
    const int questions = static_cast<int>(level->levels.size());
    int done = 0;
    for (const QuestionProgress& question : level->levels) done += question.isDone ? 1 : 0;
    // A level without questions shows an empty bar instead of dividing by zero; 4 of 10 gives 0.4.
    progressFill->SetFillAmount(questions > 0 ? static_cast<float>(done) / static_cast<float>(questions) : 0);
    levelProgresText->SetText(std::to_string(done) + "/" + std::to_string(questions));
    // Before Start has run there are no cells to refresh, and Start fills them itself from
    // levelProgress.
    if (isInitCells) LoadCells();
}

void CelebScreen::Start() {
    // The cells are made once per scene and then reused for every level.
    LoadCells();
    isInitCells = true;
    const LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    // The pointing finger appears only while nothing is solved and the saved flag is unset. It
    // needs a first cell to hang on, so this follows LoadCells.
    if (!finishFingerTutorial && dataBase && dataBase->questionSolved == 0 && !GameData::Instance().isFingerTutorial &&
        !cells.empty()) {
        finger = &BuildIcon(cells.front()->GetNode(), "Finger", Icons::finger, 200).GetNode();
        finger->SetTransform(RectTransform::Fixed({0.5f, 0.5f}, {16, 110}, {200, 200}, {0.2f, 0}));
        finger->SetScale({kFingerScale, kFingerScale});
        finishFingerTutorial = true;
    }
}

void CelebScreen::LoadCells() {
    // Still null when OnEnable found no level to show.
    if (!levelProgress) return;
    const std::size_t count = levelProgress->levels.size();
    // Cells leave and join at the back, so a cell keeps its index for life. LoadCell relies on
    // that for the connectors.
    while (cells.size() > count) {
        cells.back()->GetNode().Destroy();
        cells.pop_back();
    }
    while (cells.size() < count)
        cells.push_back(&CelebCell::Build(content->CreateChild("Cell " + std::to_string(cells.size()))));
    for (std::size_t i = 0; i < count; ++i)
        LoadCell(*cells[i], levelProgress->levels[i], static_cast<int>(i), static_cast<int>(count));
    if (LanguageUtilities::IsRightToLeft()) MirrorRows();
}

void CelebScreen::MirrorRows() {
    // Each row's cells in reverse, and a short last row pushed to the right by empty slots.
    const int count = static_cast<int>(cells.size());
    // Empty slots in the last row: 5 questions give 3 - 2 = 1. The outer remainder turns 3 into 0
    // when the last row is full.
    const int gap = (kColumns - count % kColumns) % kColumns;
    while (static_cast<int>(spacers.size()) < gap) spacers.push_back(&content->CreateChild("Spacer"));
    // Spacers are kept for reuse; inactive ones take no place in the grid.
    for (std::size_t k = 0; k < spacers.size(); ++k) spacers[k]->SetActive(static_cast<int>(k) < gap);
    // Slots are handed out in rising order, so a later move does not disturb the places already
    // given. With 5 cells the order becomes 2, 1, 0, spacer, 4, 3.
    int slot = 0;
    for (int first = 0; first < count; first += kColumns) {
        const int last = std::min(count, first + kColumns) - 1;
        if (last - first + 1 < kColumns)
            for (int k = 0; k < gap; ++k) spacers[static_cast<std::size_t>(k)]->SetSiblingIndex(slot++);
        for (int i = last; i >= first; --i) cells[static_cast<std::size_t>(i)]->GetNode().SetSiblingIndex(slot++);
    }
}

void CelebScreen::LoadCell(CelebCell& cell, const QuestionProgress& question, int index, int count) {
    const auto category = static_cast<CategoryFootball>(question.categoryId);
    const bool wide = category == CategoryFootball::stadiums || category == CategoryFootball::highlight;
    PictureRequest request;
    // Tested first, so a highlight is requested as one even when hasFullLogo is set.
    if (category == CategoryFootball::highlight) {
        request = {.name = question.imageName, .isHighlight = true, .rows = question.rows,
                   .extraFrames = question.extraFrames, .frameShow = question.frameShow};
    } else if (question.hasFullLogo) {
        request = {.name = "full_" + question.imageName, .isFullLogo = true};
    } else {
        request = {.name = question.imageName};
    }
    if (question.answer.empty())
        engine::Log::Warning("question " + std::to_string(question.id) + " has an empty answer");
    cell.picture->Show(category, request, question.isDone);

    cell.doneImage->SetActive(question.isDone);
    // Set on each load, because a reused cell may change between a shield and a wide frame; the
    // tick keeps its size.
    cell.doneImage->SetTransform(RectTransform::Fixed({0.5f, 0.5f}, wide ? CelebCell::kTickOnStadium : CelebCell::kTickOnShield,
                                                      cell.doneImage->Transform().sizeDelta));

    // A reused cell still holds the handler of its previous question, and without this one tap
    // would open both.
    cell.button->onClick.DisconnectAll();
    const QuestionProgress* tapped = &question;
    cell.button->onClick.Connect([this, tapped] { CelebClick(*tapped); });

    // The dots depend on the question count and can change between levels, so they are set both
    // ways. With 7 questions, cells 0 and 3 have them and cell 6 does not. The line depends on the
    // index alone, so once on it stays on.
    if (ShowsPoints(index, count)) {
        cell.points->SetActive(true);
    } else {
        cell.points->SetActive(false);
        if (ShowsLines(index)) cell.lines->SetActive(true);
    }
}

void CelebScreen::CelebClick(const QuestionProgress& question) {
    // Any tap ends the hint; the pointer is cleared so that the next tap does not destroy it
    // again.
    if (finger) {
        finger->Destroy();
        finger = nullptr;
    }
    ImagesData::ClearImagesList();
    SoundController::Play(SoundController::kClick);
    MainMenuController* menu = MainMenuController::instance;
    if (!menu || !levelProgress) return;
    // The index comes from the distance to the start of the list, so `question` must be an element
    // of levelProgress->levels and not a copy. It is set before the switch so that gameplay can
    // read it on opening.
    menu->currentCelebIndex = static_cast<std::int32_t>(&question - levelProgress->levels.data());
    menu->GoToScreen(Screens::gamePlay);
}

}  // namespace game
