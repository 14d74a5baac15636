/*
 * Draws the champions quiz's entry and decides where a tap on it leads. Build lays a star badge
 * and an enter label over the same spot and wires the tap. InitButton picks one of the two from
 * the quiz's state and leaves isNeedToEnterGame for ButtonClick to read. A tap therefore acts on
 * the state as last drawn, so code that changes the run while the entry is on show has to call
 * InitButton again, through Instance.
 */
#include "game/ui/ChampionButton.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/MirrorInRightToLeft.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/Style.h"
#include "game/kit/Utilities.h"
#include "game/startup/GameHelper.h"
#include "game/state/ChampionQueries.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;

// Size of both the badge and the enter label; the width of the badge's text is derived from it
// too.
constexpr engine::Vec2 kBadge{210, 52};

}  // namespace

ChampionButton* ChampionButton::Instance = nullptr;

ChampionButton::ChampionButton() { Instance = this; }

ChampionButton::~ChampionButton() {
    // A newer entry may have taken over Instance already, and its pointer must survive the end of
    // this one.
    if (Instance == this) Instance = nullptr;
}

ChampionButton& ChampionButton::Build(engine::Node& entry, KitButton& button) {
    auto& champion = entry.AddComponent<ChampionButton>();
    button.onClick.Connect([&champion] { champion.ButtonClick(); });
    // Both sit across the foot of the round button, above the entry's name.
    const RectTransform place = RectTransform::Fixed({0.5f, 0}, {0, 104}, kBadge, {0.5f, 0});

    engine::Image& badge = BuildPanel(entry, "Badge", Role::surfaceRaised, KitArt::disc);
    // The badge lies over the button, so it must let the tap through; the fill and the enter label
    // do the same.
    badge.SetRaycastTarget(false);
    champion.starBG = &badge.GetNode();
    champion.starBG->SetTransform(place);
    champion.progressFill = &BuildPanel(*champion.starBG, "Fill", Role::pitch, KitArt::disc);
    champion.progressFill->SetType(engine::Image::Type::Filled);
    // The bar grows from the side where reading starts. The direction is read once, at build time.
    champion.progressFill->SetFill(engine::Image::FillMethod::Horizontal, MirrorInRightToLeft::RightToLeft()
                                                                              ? engine::Image::FillOrigin::End
                                                                              : engine::Image::FillOrigin::Start);
    champion.progressFill->SetRaycastTarget(false);
    engine::Node& row = champion.starBG->CreateChild("Row");
    row.SetTransform(RectTransform::Stretch());
    auto& layout = row.AddComponent<engine::LinearLayoutGroup>(engine::LinearLayoutGroup::Axis::Horizontal);
    layout.childAlignment = engine::ChildAlignment::MiddleCenter;
    layout.spacing = 6;
    row.AddComponent<MirrorInRightToLeft>();
    BuildIcon(row, "Star", Icons::star, 48);
    champion.starsToUnlockChampionText =
        &BuildRawLabel(row, "Amount", "", {.size = Style::caption, .bold = true, .minSize = 20});
    // The text gets 210 - 70 = 140 of the badge's width, which leaves room for the star beside it.
    champion.starsToUnlockChampionText->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 0.5f}, {0, 0}, {kBadge.x - 70, kBadge.y}));

    engine::Image& enter = BuildPanel(entry, "Enter", Role::pitch, KitArt::disc);
    enter.SetRaycastTarget(false);
    champion.EnterText = &enter.GetNode();
    champion.EnterText->SetTransform(place);
    BuildLabel(*champion.EnterText, "Label", Languagecontroller::champions_quiz_unlock_enter,
               {.size = Style::caption, .color = Role::background, .bold = true, .minSize = 18});
    return champion;
}

void ChampionButton::InitButton() {
    // Cleared first, so that each early return below leaves a tap leading to the champions screen.
    isNeedToEnterGame = false;
    LevelsDataBase* dataBase = MainMenuController::CurrentDataBase();
    if (!dataBase) return;
    // The level map is a chance to drop a run the day change left for later: no question is on screen.
    CheckDeleteChampion(*dataBase);
    const std::int32_t total = GetStarsAmountToFinish(*dataBase);
    // Goes negative once the player has more stars than needed: a total of 40 with 45 stars gives
    // -5.
    starsToUnlockChampion = total - dataBase->stars;
    const ChampionState state = GetChampionState(*dataBase);
    starBG->SetActive(state != ChampionState::open);
    EnterText->SetActive(state == ChampionState::open);
    if (state == ChampionState::locked) {
        // The total, not the stars missing: the badge names the goal.
        starsToUnlockChampionText->SetText(std::to_string(total));
        // Empties the bar, which may still hold the progress of an earlier run.
        progressFill->SetFillAmount(0);
        return;
    }
    // The run is read only past this point: the two states left, playing and finished, need
    // championObject to be set.
    if (state == ChampionState::open) return;

    const ChampionObject& run = *dataBase->championObject;
    const auto count = static_cast<int>(run.levelProgress.levels.size());
    // The cast keeps the fraction, so 3 done of 10 fills 0.3, and a run without levels gives 0
    // instead of a division by zero. The bar follows doneCount, while the text below shows
    // questionSolved.
    progressFill->SetFillAmount(count > 0 ? static_cast<float>(run.levelProgress.doneCount) / static_cast<float>(count) : 0);
    starsToUnlockChampionText->SetText(std::to_string(run.questionSolved) + "/" + std::to_string(count));
    if (state == ChampionState::playing) {
        isNeedToEnterGame = true;
        return;
    }
    if (run.needsToTakePrize) {
        // InitButton runs inside OnEnable, so the screen change is put off rather than started
        // from there. The menu is looked up when the call runs, as it may be gone by then. The
        // champions screen clears needsToTakePrize, which keeps this jump from repeating.
        Utilities::WaitFrameFunction(*this, [] {
            if (MainMenuController* menu = MainMenuController::instance) menu->GoToScreen(Screens::championQuiz);
        });
    }
}

void ChampionButton::ButtonClick() {
    MainMenuController* menu = MainMenuController::instance;
    if (!menu) return;
    // Runs and their countdown follow the server's day: without its time the quiz stays shut.
    if (!GameHelper::instance || GameHelper::instance->internetState != InternetState::yesApi) {
        // The tap ends here even when there is no popup manager to explain why.
        if (PopUpManager::Instance) PopUpManager::Instance->Show(PopUpManager::kNoInternet);
        return;
    }
    if (isNeedToEnterGame) {
        // Set before the screen change, so that it already holds when gameplay opens.
        menu->isChampionEnter = true;
        menu->GoToScreen(Screens::gamePlay);
    } else {
        menu->GoToScreen(Screens::championQuiz);
    }
}

}  // namespace game
