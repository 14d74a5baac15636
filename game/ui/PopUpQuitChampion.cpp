/*
 * Builds the dialog that confirms leaving a champions question and carries out the quit. Build
 * lays out a heart, a subtitle and the danger button, whose tap runs QuitChampion. That method
 * takes the heart, switches the menu to the levels screen, lets the run be checked for deletion
 * and closes the popup, in that order. Menu, gameplay and database are each looked up at tap time
 * and skipped when absent.
 */
#include "game/ui/PopUpQuitChampion.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Gameplay.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/state/ChampionQueries.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;
using L = Languagecontroller;

constexpr engine::Vec2 kDialog{Style::popupWidth, 760};

}  // namespace

PopUp& PopUpQuitChampion::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &L::champions_quiz_are_you_sure_title});
    auto& popup = node.AddComponent<PopUpQuitChampion>();
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });

    BuildIcon(frame.body, "Heart", Icons::heartEmpty, 160)
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 10}, {160, 160}, {0.5f, 0}));
    BuildLabel(frame.body, "Subtitle", L::champions_quiz_are_you_sure_subtitle,
               {.size = Style::body, .wrap = true, .minSize = Style::caption})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 190}, {kDialog.x - 2 * Style::margin, 140}, {0.5f, 0}));
    popup.quitButton = &BuildButton(frame.body, "Quit", ButtonKind::danger, L::champions_quiz_are_you_sure_button,
                                    {640, Style::buttonHeight});
    // Anchor and pivot at y 1 pin the button to the bottom of the body, while the icon and
    // subtitle are measured down from the top.
    popup.quitButton->GetNode().SetTransform(RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    popup.quitButton->tapSound.clear();  // closing plays the click
    popup.quitButton->onClick.Connect([&popup] { popup.QuitChampion(); });
    return popup;
}

void PopUpQuitChampion::QuitChampion() {
    // A second tap while the popup is closing would otherwise cost another heart.
    if (IsClosing()) return;
    MainMenuController* menu = MainMenuController::instance;
    if (menu) menu->isChampionEnter = false;
    if (Gameplay* gameplay = Gameplay::Instance; gameplay && gameplay->questionProgress) {
        QuestionProgress& question = *gameplay->questionProgress;
        // The count stops at zero: 3 becomes 2, but 0 stays 0. The hearts are redrawn afterwards
        // so that they show the reduced count.
        question.lifeNum = std::max(0, question.lifeNum - 1);
        gameplay->UpdateChampionHearts();
    }
    // Gameplay lets go of the run's questions when it hides, so the run may go after that.
    if (menu) menu->GoToScreen(Screens::levels);
    if (LevelsDataBase* dataBase = MainMenuController::CurrentDataBase()) CheckDeleteChampion(*dataBase);
    ClosePopUp();
}

}  // namespace game
