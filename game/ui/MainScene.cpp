/*
 * Builds the main scene's node tree and wires its parts to the MainMenuController on the scene's
 * root. BuildMainScene adds the background, the top bar and screens, the store, the dark strip,
 * the popup layer, the flight layer and the fade in that order, since later siblings lie above
 * earlier ones. The nodes the controller has to switch are stored in its fields along the way. The
 * scene stays inactive until the last step, after the popup builders and the music are connected.
 */
#include "game/ui/MainScene.h"

#include "engine/app/Application.h"
#include "engine/scene/Node.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Tweens.h"
#include "game/features/LuckyWheelController.h"
#include "game/gameplay/Gameplay.h"
#include "game/kit/Icon.h"
#include "game/kit/Panel.h"
#include "game/kit/PopUpManager.h"
#include "game/kit/SafeAreaFiltter.h"
#include "game/kit/Style.h"
#include "game/services/MusicBackround.h"
#include "game/startup/GameHelper.h"
#include "game/startup/PackagedResources.h"
#include "game/state/GameData.h"
#include "game/ui/CelebScreen.h"
#include "game/ui/ChampionScreen.h"
#include "game/ui/LeaderBoardScreen.h"
#include "game/ui/LevelsScreen.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/PopUpChangeLanguage.h"
#include "game/ui/PopUpLevelCompleted.h"
#include "game/ui/PopUpLevelUnlocked.h"
#include "game/ui/PopUpNewLevel.h"
#include "game/ui/PopUpNoAds.h"
#include "game/ui/PopUpNoInternet.h"
#include "game/ui/PopUpNotification.h"
#include "game/ui/PopUpQuitChampion.h"
#include "game/ui/PopUpRateUs.h"
#include "game/ui/PopUpResetGame.h"
#include "game/ui/PopUpSettings.h"
#include "game/ui/PopUpStatistics.h"
#include "game/ui/PopUpUserName.h"
#include "game/ui/PopUpWatchVideo.h"
#include "game/ui/PopUpWriteToUs.h"
#include "game/ui/StoreScreen.h"
#include "game/ui/TopBar.h"

namespace game {
namespace {

using engine::RectTransform;

constexpr float kBannerHeight = 200;

// The overlay that covers a switch: opaque when the old screen goes, clearing as the new one
// shows. It catches touches while it plays; the controller hides it when the clip ends.
engine::Node& BuildFade(engine::Node& parent) {
    engine::Image& image = BuildBackground(parent, "Fade");
    engine::Node& node = image.GetNode();
    auto& group = node.AddComponent<engine::OpacityGroup>(0);
    auto& animator = node.AddComponent<engine::Animator>();
    // The `done` callback is handed on to the tween, so it runs when the fade ends; that is how
    // the callback given to SetTrigger in MainMenuController::FadeScreen gets to hide the overlay.
    // The group is captured by reference, which holds because it sits on the same node as the
    // animator.
    animator.AddClip("fade", [&group](engine::Animator& owner, std::function<void()> done) {
        // The previous play left the group at 0, so every play has to start by making it opaque
        // again.
        group.SetAlpha(1);
        engine::FadeTo(group, 0, {.duration = Style::screenFade, .ease = engine::Ease::OutQuad, .onComplete = done,
                                  .owner = &owner});
    });
    // Starts off, so the overlay takes no touches before the first switch.
    node.SetActive(false);
    return node;
}

// The two music loops live with the main scene; without a running application (tests) it is silent.
void AddMusic(engine::Node& scene, MainMenuController& menu) {
    engine::Application* app = engine::Application::Current();
    // `playMusic` then stays empty, which GoToScreenActive checks before calling it.
    if (!app) return;
    engine::Platform& platform = app->GetPlatform();
    // The session flag is passed as a function because MainMenuController::Start sets it only
    // after the scene is built; a value copied here could be out of date.
    scene.CreateChild("Music").AddComponent<MusicBackround>(MusicBackround::Services{
        .audioSource = *platform.audio,
        .profile = GameData::Instance(),
        .lifecycle = platform.lifecycle,
        .isStartSessionMainMenu = [] { return GameHelper::instance && GameHelper::instance->isStartSessionMainMenu; },
        .musicFolder = PackagedResources::Folder() / "Music"});
    // Looks the player up on each call instead of capturing it, so a switch made after the player
    // is gone is simply silent.
    menu.playMusic = [](MusicClip clip) {
        if (MusicBackround::instance)
            MusicBackround::instance->SwapClip(clip == MusicClip::gameClip ? MusicBackround::kGameplayClip
                                                                           : MusicBackround::kMenuClip);
    };
}

// Pairs each popup key with the function that builds it. Only the functions are passed on, so no
// popup is built by these lines. Gameplay adds its own pairs through Gameplay::RegisterPopups.
void RegisterPopups(PopUpManager& popups) {
    popups.RegisterPopup(std::string(PopUpManager::kLevelUnlocked), PopUpLevelUnlocked::Build);
    popups.RegisterPopup(std::string(PopUpManager::kLevelCompleted), PopUpLevelCompleted::Build);
    popups.RegisterPopup(std::string(PopUpManager::kNewLevelOpen), PopUpNewLevel::Build);
    popups.RegisterPopup(std::string(PopUpManager::kQuitChampion), PopUpQuitChampion::Build);
    popups.RegisterPopup(std::string(PopUpManager::kUserName), PopUpUserName::Build);
    popups.RegisterPopup(std::string(PopUpManager::kNotifications), PopUpNotification::Build);
    popups.RegisterPopup(std::string(PopUpManager::kNoAds), PopUpNoAds::Build);
    Gameplay::RegisterPopups(popups);
    popups.RegisterPopup(std::string(PopUpManager::kSettings), PopUpSettings::Build);
    popups.RegisterPopup(std::string(PopUpManager::kStatistics), PopUpStatistics::Build);
    popups.RegisterPopup(std::string(PopUpManager::kResetGame), PopUpResetGame::Build);
    popups.RegisterPopup(std::string(PopUpManager::kRateUs), PopUpRateUs::Build);
    popups.RegisterPopup(std::string(PopUpManager::kWriteToUs), PopUpWriteToUs::Build);
    popups.RegisterPopup(std::string(PopUpManager::kNoInternet), PopUpNoInternet::Build);
    popups.RegisterPopup(std::string(PopUpManager::kChangeLanguage), PopUpChangeLanguage::Build);
    popups.RegisterPopup(std::string(PopUpManager::kWatchVideo), PopUpWatchVideo::Build);
}

}  // namespace

void BuildMainScene(engine::Node& root) {
    // Built hidden and shown at the end, so every screen wakes with its fields filled.
    engine::Node& scene = root.CreateChild("MainScene", false);
    scene.SetTransform(RectTransform::Stretch());
    // Created before the rest because TopBar, StoreScreen and AddMusic take a reference to it and
    // the screens are stored in its fields.
    auto& menu = scene.AddComponent<MainMenuController>();
    // A child of the scene and not of `Safe`, so the safe-area component does not move it, and
    // first in line, so everything else is drawn over it.
    BuildBackground(scene);

    engine::Node& safe = scene.CreateChild("Safe");
    safe.SetTransform(RectTransform::Stretch());
    safe.AddComponent<SafeAreaFiltter>();
    TopBar::Build(safe, menu);
    engine::Node& screens = safe.CreateChild("Screens");
    // Leaves the bar's height free at the top, so every screen begins below the bar.
    screens.SetTransform(RectTransform::Stretch(0, TopBar::kHeight, 0, 0));
    // Each slot is the enum value itself, the same index GoToScreen and GoToScreenActive use to
    // find a screen. A screen stored in the wrong slot would open in place of another.
    menu.gameScreens[static_cast<std::size_t>(Screens::levels)] = &LevelsScreen::Build(screens);
    menu.gameScreens[static_cast<std::size_t>(Screens::celebs)] = &CelebScreen::Build(screens);
    menu.gameScreens[static_cast<std::size_t>(Screens::gamePlay)] = &Gameplay::Build(screens);
    menu.gameScreens[static_cast<std::size_t>(Screens::luckyWheel)] = &LuckyWheelController::Build(screens);
    menu.gameScreens[static_cast<std::size_t>(Screens::leaderBoard)] =
        &LeaderBoardScreen::Build(screens);
    menu.gameScreens[static_cast<std::size_t>(Screens::championQuiz)] = &ChampionScreen::Build(screens);
    // Has to match the controller's initial `currentScreen`. GoToScreen switches off only the node
    // of `currentScreen`, so a different screen left active here would stay on show.
    menu.gameScreens[static_cast<std::size_t>(Screens::levels)]->SetActive(true);

    // The store covers the screens but not the bar, so the coins stay in view.
    engine::Node& store = StoreScreen::Build(screens, menu);
    // Kept out of `gameScreens`, so a switch neither shows nor hides the store; OpenStore and
    // CloseStore do that.
    menu.storeScreen = &store;

    // The dark strip over the bottom of the screen while a popup or the store is open.
    engine::Image& banner = BuildPanel(scene, "BannerDark", Role::background, KitArt::tile);
    banner.SetColor(Palette::Dim());
    // Taps pass through the strip to whatever lies beneath it.
    banner.SetRaycastTarget(false);
    // Both anchors and the pivot are at y = 1, the bottom edge, so the strip reaches 200 units up
    // from there. The zero width is added to the stretched anchors and leaves it as wide as the
    // scene.
    banner.GetNode().SetTransform(RectTransform{.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1},
                                                .sizeDelta = {0, kBannerHeight}});
    banner.GetNode().SetActive(false);

    engine::Node& popupLayer = scene.CreateChild("PopUps");
    popupLayer.SetTransform(RectTransform::Stretch());
    auto& popups = popupLayer.AddComponent<PopUpManager>();
    popups.bannerBGDark = &banner.GetNode();
    // MainMenuController::BannerDark asks GameHelper first. Building the scene again replaces this
    // pointer with the new strip.
    if (GameHelper::instance) GameHelper::instance->bannerBGDark = &banner.GetNode();
    RegisterPopups(popups);

    // Coins and stars fly above everything, popups included.
    engine::Node& flights = scene.CreateChild("Flights");
    flights.SetTransform(RectTransform::Stretch());
    menu.mainCanvas = &flights;
    // Built after the popups and the flights, so during a switch the overlay covers them too and
    // catches their touches.
    menu.fadeScreen = &BuildFade(scene);
    AddMusic(scene, menu);

    // Whatever a component reads when it wakes has to be set above this line.
    scene.SetActive(true);
}

}  // namespace game
