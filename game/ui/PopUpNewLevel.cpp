/*
 * Announces a newly opened level. Build creates the dialog with an empty level title, because the
 * level is known only once the popup shows. OnFirstShown then takes it from the main menu's
 * nextUnlockedLevel, writes the title and tells the menu to look for the next one. The popup keeps
 * no level of its own, so the menu's pointer has to be right at the moment of first showing.
 */
#include "game/ui/PopUpNewLevel.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/PopupFrame.h"
#include "game/kit/Style.h"
#include "game/ui/LevelCell.h"
#include "game/ui/MainMenuController.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr engine::Vec2 kDialog{920, 1150};

}  // namespace

PopUp& PopUpNewLevel::Build(engine::Node& node) {
    PopupFrame frame = BuildPopupFrame(node, {.dialogSize = kDialog, .title = &Languagecontroller::new_level_title});
    auto& popup = node.AddComponent<PopUpNewLevel>();
    popup.closePopUpBlackButton = &frame.backdrop;
    frame.close->onClick.Connect([&popup] { popup.ClosePopUp(); });

    // The content is stacked from the top of the body by fixed offsets: star 0 to 200, level title
    // 210 to 320, first text 340 to 520, second text 530 to 710. Changing one height means moving
    // what follows it.
    const float width = kDialog.x - 2 * Style::margin;
    BuildIcon(frame.body, "Star", Icons::star, 200)
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {200, 200}, {0.5f, 0}));
    popup.levelTitle = &BuildRawLabel(frame.body, "Level", "", {.size = Style::title, .color = Role::gold, .bold = true});
    popup.levelTitle->GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 210}, {width, 110}, {0.5f, 0}));
    BuildLabel(frame.body, "Description1", Languagecontroller::new_level_description1,
               {.size = Style::body, .wrap = true, .minSize = Style::caption})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 340}, {width, 180}, {0.5f, 0}));
    BuildLabel(frame.body, "Description2", Languagecontroller::new_level_description2,
               {.size = Style::body, .color = Role::muted, .wrap = true, .minSize = Style::caption})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 530}, {width, 180}, {0.5f, 0}));
    popup.letsGoButton = &BuildButton(frame.body, "LetsGo", ButtonKind::primary, Languagecontroller::choose_country_button);
    popup.letsGoButton->GetNode().SetTransform(
        RectTransform::Fixed({0.5f, 1}, {0, 0}, {640, Style::buttonHeight}, {0.5f, 1}));
    popup.letsGoButton->tapSound.clear();  // closing plays the click
    popup.letsGoButton->onClick.Connect([&popup] { popup.LetsGoClick(); });
    return popup;
}

void PopUpNewLevel::OnFirstShown() {
    MainMenuController* menu = MainMenuController::instance;
    // Either pointer can be null. The popup then stays open with its fixed texts and a blank
    // title, and the menu is not asked to move on.
    if (!menu || !menu->nextUnlockedLevel) {
        engine::Log::Warning("the new level popup opened with no level to announce");
        levelTitle->SetText("");
        return;
    }
    // The title has to be made before the call below, which can point nextUnlockedLevel at a
    // different level or at none.
    Languagecontroller::Show(*levelTitle, LevelCell::NumberedTitle(menu->nextUnlockedLevel->levelNum));
    menu->CheckNextUnlockedLevel();
}

void PopUpNewLevel::LetsGoClick() { ClosePopUp(); }

}  // namespace game
