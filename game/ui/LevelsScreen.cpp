/*
 * Puts the home screen together and decides when its due popups open. Build makes a row of three
 * entries over the level list and keeps the nodes that later steps need; two of the entries are
 * connected here to the menu's GoToScreen. Start does the first popup check, sets isScreenLoaded
 * and hides the entries that the cloud settings switch off. From then on OnEnable makes the popup
 * check.
 */
#include "game/ui/LevelsScreen.h"

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/features/LuckyWheelButton.h"
#include "game/kit/Icon.h"
#include "game/kit/KitButton.h"
#include "game/kit/Label.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/Style.h"
#include "game/services/LanguageUtilities.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"
#include "game/ui/ChampionButton.h"
#include "game/ui/LeaderBoardButton.h"
#include "game/ui/LevelsScrollRect.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/WatchVideoBar.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr float kEntriesHeight = 220;

// An entry to another screen: a round icon button with its name below.
KitButton& Entry(engine::Node& row, const char* name, std::string_view icon, const Languagecontroller::Translations& key) {
    // Build later looks entries and their labels up by name, so a node renamed here must be
    // renamed there too.
    engine::Node& entry = row.CreateChild(name);
    entry.SetSize({300, kEntriesHeight});
    KitButton& button = BuildIconButton(entry, "Button", icon, Style::iconButton * 1.2f);
    button.GetNode().SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 10}, {Style::iconButton * 1.2f, Style::iconButton * 1.2f},
                                                       {0.5f, 0}));
    BuildLabel(entry, "Name", key, {.size = Style::caption, .color = Role::muted, .bold = true, .minSize = 18})
        .GetNode()
        .SetTransform(RectTransform::Fixed({0.5f, 1}, {0, -10}, {300, 60}, {0.5f, 1}));
    return button;
}

}  // namespace

LevelsScreen* LevelsScreen::Instance = nullptr;

LevelsScreen::LevelsScreen() { Instance = this; }

LevelsScreen::~LevelsScreen() {
    // A newer screen may already have taken the slot, and it must keep it when an older one goes.
    if (Instance == this) Instance = nullptr;
}

engine::Node& LevelsScreen::Build(engine::Node& parent) {
    engine::Node& root = parent.CreateChild("Levels", false);
    root.SetTransform(RectTransform::Stretch());
    auto& screen = root.AddComponent<LevelsScreen>();

    engine::Node& row = root.CreateChild("Entries");
    // Three entries of 300 with two gaps of 20 take 940 of the 1000.
    row.SetTransform(RectTransform::Fixed({0.5f, 0}, {0, 0}, {1000, kEntriesHeight}, {0.5f, 0}));
    auto& layout = row.AddComponent<engine::LinearLayoutGroup>(engine::LinearLayoutGroup::Axis::Horizontal);
    layout.childAlignment = engine::ChildAlignment::MiddleCenter;
    layout.spacing = 20;
    layout.reverseArrangement = LanguageUtilities::IsRightToLeft();
    KitButton& champions = Entry(row, "Champions", Icons::trophy, Languagecontroller::champions_quiz_title);
    screen.championMenu = row.Find("Champions");
    // No click is connected here for this entry; ChampionButton is given its button.
    ChampionButton::Build(*screen.championMenu, champions);
    KitButton& leaderBoard = Entry(row, "Leaderboard", Icons::ranking, Languagecontroller::leaderboard_title);
    leaderBoard.onClick.Connect([&screen] { screen.LeaderBoardClick(); });
    screen.leaderBoardMenu = row.Find("Leaderboard");
    screen.leaderBoardMenu->AddComponent<LeaderBoardButton>(*screen.leaderBoardMenu->Find("Name")->GetComponent<engine::Text>(),
                                                            *leaderBoard.Face().Find("Icon")->GetComponent<engine::Image>());
    KitButton& wheel = Entry(row, "LuckyWheel", Icons::wheel, Languagecontroller::luckyspin_spin_title);
    wheel.onClick.Connect([&screen] { screen.LuckyWheelClick(); });
    engine::Node& wheelEntry = *row.Find("LuckyWheel");
    LuckyWheelButton::Build(wheelEntry, wheel.GetNode(), *wheelEntry.Find("Name")->GetComponent<engine::Text>());

    engine::Node& list = root.CreateChild("List");
    // Starts where the entries end, as both use kEntriesHeight.
    list.SetTransform(RectTransform::Stretch(0, kEntriesHeight, 0, 0));
    screen.levels = &LevelsScrollRect::Build(list);
    WatchVideoBar::Build(root);
    return root;
}

// isScreenLoaded is set after the first check, so an OnEnable that comes before Start opens
// nothing and the popups are not asked for twice.
void LevelsScreen::Start() {
    OpenDuePopups();
    isScreenLoaded = true;
    const CloudSettings& settings = CloudSettings::Instance();
    // The settings are read once, here; they can hide an entry but do not show it again.
    if (!settings.championsQuizIsOn) championMenu->SetActive(false);
    if (!settings.leaderboardIsOn) leaderBoardMenu->SetActive(false);
}

void LevelsScreen::OnEnable() {
    if (isScreenLoaded) OpenDuePopups();
}

// Without a popup manager both marks stay set, so the next showing of the screen tries again.
void LevelsScreen::OpenDuePopups() {
    PopUpManager* popups = PopUpManager::Instance;
    if (!popups) return;
    if (GameHelper* helper = GameHelper::instance; helper && helper->isNeedToOpenNotification) {
        popups->OpenNotificationPopUp();
        helper->isNeedToOpenNotification = false;
    }
    // -1 means no level is waiting. With 4 waiting, a failed open leaves the 4 in place for the
    // next check.
    GameData& data = GameData::Instance();
    // The mark stays until the popup exists, so a reward is never dropped unseen.
    if (data.levelCompleted != -1 && popups->OpenLevelCompleted()) data.levelCompleted = -1;
}

// Without a live menu the tap does nothing.
void LevelsScreen::LuckyWheelClick() {
    if (MainMenuController* menu = MainMenuController::instance) menu->GoToScreen(Screens::luckyWheel);
}

void LevelsScreen::LeaderBoardClick() {
    if (MainMenuController* menu = MainMenuController::instance) menu->GoToScreen(Screens::leaderBoard);
}

}  // namespace game
