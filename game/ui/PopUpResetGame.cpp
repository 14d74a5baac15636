/*
 * Confirms and performs a wipe of the player's progress. Build wires the danger button to
 * ResetClick and the other button to a plain close. ResetClick blocks further input, has
 * ResetProgress rewrite the profile and the current database in memory, and then loads the loader
 * scene. ResetProgress works only on the profile it is given, so it can also be called without the
 * popup.
 */
#include "game/ui/PopUpResetGame.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/startup/SceneController.h"
#include "game/startup/VersionUtilities.h"
#include "game/state/GameData.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr engine::Vec2 kDialog{Style::popupWidth, 860};
constexpr float kInner = kDialog.x - 2 * Style::margin;

}  // namespace

PopUp& PopUpResetGame::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &Languagecontroller::settings_reset_game});
    auto& popup = node.AddComponent<PopUpResetGame>();
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });
    BuildLabel(frame.body, "Description", Languagecontroller::settings_reset_game_description,
               {.size = Style::body, .wrap = true, .minSize = Style::caption})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {kInner, 300}, {0.5f, 0}));
    KitButton& reset = BuildButton(frame.body, "Reset", ButtonKind::danger,
                                   Languagecontroller::settings_reset_game_reset_button);
    // Both buttons hang from the bottom edge. The negative offset lifts this one by a button's
    // height plus a gap of 32, clear of the No button below it.
    reset.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, -(Style::buttonHeight + 32)},
                                                      {640, Style::buttonHeight}, {0.5f, 1}));
    reset.onClick.Connect([&popup] { popup.ResetClick(); });
    KitButton& no = BuildButton(frame.body, "No", ButtonKind::secondary, Languagecontroller::settings_reset_game_no_button);
    no.GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    no.tapSound.clear();  // closing clicks
    no.onClick.Connect([&popup] { popup.ClosePopUp(); });
    return popup;
}

bool PopUpResetGame::ResetProgress(GameData& profile) {
    // The lookup comes before any write, so a false result means that the profile is untouched.
    LevelsDataBase* dataBase = Utilities::GetCurrentDataBase(profile);
    if (!dataBase) {
        engine::Log::Error("reset asked for with no current level database; nothing changed");
        return false;
    }
    dataBase->stars = 0;
    dataBase->questionSolved = 0;
    dataBase->allTimeStars = 0;
    dataBase->weekStars = 0;
    dataBase->monthStars = 0;
    profile.isFacebookPrizeCollect = false;
    profile.isInstagramPrizeCollect = false;
    profile.isTikTokPrizeCollect = false;
    // Level indexes start at 0, so -1 stands for no level completed.
    profile.levelCompleted = -1;
    for (LevelProgress& level : dataBase->levelProgresses) {
        level.doneCount = 0;
        // Open levels return to progress rather than locked, even if they had been done.
        level.levelState = static_cast<std::int32_t>(level.isVip ? LevelState::progress : LevelState::locked);
        for (QuestionProgress& question : level.levels) {
            question.isDone = false;
            // The stored word, letters and their colours are dropped together with the done flag,
            // so no old attempt remains on a question that counts as unanswered.
            question.word.reset();
            question.wordColorState.reset();
            question.letters.reset();
            question.lettersColorState.reset();
            question.lifeNum = QuestionProgress::kMaxLives;
        }
    }
    // This must follow the loop, which has just locked the first level unless it is an open one.
    // The check is needed because front() on an empty list is undefined.
    if (!dataBase->levelProgresses.empty())
        dataBase->levelProgresses.front().levelState = static_cast<std::int32_t>(LevelState::progress);
    return true;
}

void PopUpResetGame::ResetClick() {
    // The flag stays set after the first tap, so the wipe and the scene load cannot be started
    // twice from the same popup.
    if (resetting || IsClosing()) return;
    resetting = true;
    TouchDisable();
    ResetProgress(GameData::Instance());
    if (engine::Node* banner = MainMenuController::BannerDark()) banner->SetActive(false);
    if (SceneController::instance) SceneController::instance->Load(SceneController::kLoaderScene);
    else engine::Log::Error("no scene switcher to restart the game after the reset");
}

}  // namespace game
