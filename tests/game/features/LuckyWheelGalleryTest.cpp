// Draws the lucky wheel ready, turning and waiting with its countdown over the packaged content on
// the three reference screens in English, Hebrew and Arabic, and saves a picture of each for a
// reader to check (BREVANTA_GALLERY_DIR, or a folder under the system's temporary folder). Fails
// when a text of the wheel screen leaves the safe area.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FakeHttp.h"
#include "game/features/LuckyWheelController.h"
#include "game/kit/KitButton.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/state/GameData.h"
#include "tests/game/ui/MainSceneGallery.h"

namespace game {
namespace {

constexpr const char* kWheel = "MainScene/Safe/Screens/LuckyWheel";

// The wheel screen opened from the level map, then `act` on it and `seconds` more.
std::vector<review::Step> OnWheel(std::function<void(LuckyWheelController&)> act, double seconds) {
    return {{[](MainMenuController& menu) { menu.GoToScreen(Screens::luckyWheel); }, 0.5, kWheel},
            {[act](MainMenuController&) { act(*LuckyWheelController::instance); }, seconds}};
}

// No spin ready: the next free one three hours and a bit away on the device clock.
void Wait(LuckyWheelController& wheel) {
    GameData& profile = GameData::Instance();
    profile.isSpinAvailable = false;
    profile.spinAvailableUnixTime = 0;
    profile.spinAvailableLocalTime = Utilities::GetDateTimeNow().ToUnixTimeSeconds() + 3 * 3600 + 25 * 60 + 7;
    wheel.UpdateButtonsSpins();
}

TEST(LuckyWheelGallery, ReadyTurningAndWaitingOnEveryScreenAndLanguage) {
    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
    const review::Shot shots[] = {
        {"wheel-ready", OnWheel([](LuckyWheelController&) {}, 0.1), {kWheel}},
        {"wheel-turning",
         OnWheel([](LuckyWheelController& wheel) { wheel.TurnWheel(*wheel.turnButton); }, 1.2),
         {kWheel}},
        {"wheel-waiting", OnWheel(Wait, 0.3), {kWheel}},
        // The level map's entry counts down too.
        {"map-waiting",
         OnWheel(
             [](LuckyWheelController& wheel) {
                 Wait(wheel);
                 MainMenuController::instance->GoToScreen(Screens::levels);
             },
             0.6),
         {"MainScene/Safe/Screens/Levels/Entries"}},
    };
    // The time server answered nothing, the network works: the device clock counts.
    const auto deviceClock = [&](engine::Application&, engine::Node& root, FolderPictures&) {
        root.CreateChild("GameHelper")
            .AddComponent<GameHelper>(GameHelper::Services{.http = http, .lifecycle = lifecycle})
            .internetState = InternetState::noApiYeaInternet;
    };
    // A player past the map's first-run tutorial, whose dimming would cover the screen's foot.
    const auto finishTutorial = [] { GameData::Instance().isFinishTutorial = true; };
    review::ShootMainScene(review::GalleryFolder("brevanta_wheel_gallery"), shots,
                           {.profile = finishTutorial, .scene = deviceClock});
}

}  // namespace
}  // namespace game
