#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FakeHttp.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/features/LuckyWheelController.h"
#include "game/features/LuckyWheelTimer.h"
#include "game/features/PieceObject.h"
#include "game/features/WheelSpin.h"
#include "game/kit/PopUp.h"
#include "game/kit/PopUpManager.h"
#include "game/services/EventsManager.h"
#include "game/services/RecordingAnalyticsSink.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/startup/ServicesBootstrap.h"
#include "game/ui/MainMenuController.h"
#include "tests/game/services/FakeServicesProfile.h"
#include "tests/game/ui/MenuFixture.h"

namespace game::testing {

// What the clock manager holds on to; a base, so it outlives the world.
struct WheelServices {
    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
    test::FakeServicesProfile language;
    RecordingAnalyticsSink events;
};

// A main scene with the level map's place, the wheel screen, the coin flights' layer and the
// popups the wheel opens, over a small profile. The device clock runs with the frames from
// `deviceNow`; the tests choose which clock the manager knows.
class WheelFixture : protected WheelServices, public MenuFixture {
protected:
    static constexpr std::int64_t kInterval = 14400;
    static constexpr std::int64_t kStart = 1'800'000'000;

    WheelFixture() {
        CloudSettings::ResetInstance();
        CloudSettings::Instance().spinHoursInterval = kInterval;
        EventsManager::UseSink(&events);
        ServicesBootstrap::isServicesInit = true;
        UseDataBase({0, 10}, 0, 3);
        helper = &world.PersistentRoot()
                      .CreateChild("GameHelper")
                      .AddComponent<GameHelper>(
                          GameHelper::Services{.http = http, .lifecycle = lifecycle, .deviceUdid = "device-1"});
        Utilities::SetDateTimeSource([this] {
            return DeviceDateTime{static_cast<double>(deviceNow) + clock.Now(), 0};
        });
        UseClocks(InternetState::yesApi);
        BuildScene();
    }
    ~WheelFixture() override {
        world.ClearScene();
        Step();
        Utilities::SetDateTimeSource({});
        ServicesBootstrap::isServicesInit = false;
        EventsManager::UseSink(nullptr);
        CloudSettings::ResetInstance();
    }

    // The scene as a start builds it (again, after a restart).
    void BuildScene() {
        world.ClearScene();
        Step();
        engine::Node& root = world.SceneRoot().CreateChild("Main", false);
        menu = &root.AddComponent<MainMenuController>();
        for (std::size_t i = 0; i < kScreenCount; ++i) {
            menu->gameScreens[i] = i == static_cast<std::size_t>(Screens::luckyWheel)
                                       ? &LuckyWheelController::Build(root)
                                       : &root.CreateChild("Screen " + std::to_string(i), i == 0);
        }
        wheel = LuckyWheelController::instance;
        wheel->random = &random;
        engine::Node& flights = root.CreateChild("Flights");
        menu->mainCanvas = &flights;
        menu->coinAnimTarget = &root.CreateChild("CoinTarget");
        engine::Node& popups = root.CreateChild("PopUps");
        popupManager = &popups.AddComponent<PopUpManager>();
        for (std::string_view id : {PopUpManager::kNoAds, PopUpManager::kNoInternet})
            popupManager->RegisterPopup(std::string(id),
                                        [](engine::Node& node) -> PopUp& { return node.AddComponent<PopUp>(); });
        root.SetActive(true);
        Step();
    }

    void OpenWheel() {
        menu->GoToScreen(Screens::luckyWheel);
        Step(3);
    }

    // The clock manager's state, its trusted clock `trustedAheadSeconds` ahead of the device's.
    void UseClocks(InternetState state, std::int64_t trustedAheadSeconds = 0) {
        helper->internetState = state;
        const auto now = static_cast<std::int64_t>(static_cast<double>(deviceNow) + clock.Now());
        helper->deltaDistance = now;
        helper->currentDate = std::chrono::sys_seconds(std::chrono::seconds(now + trustedAheadSeconds));
    }

    void Tap(const engine::Node& node) {
        const engine::Vec2 at = node.WorldBounds().Center();
        world.PointerDown(0, at);
        Step();
        world.PointerUp(0, at);
        Step();
    }

    // Frames until the spin has stopped (at most `seconds`).
    void WaitForStop(double seconds = 6) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && wheel->isStarted; ++frame) Step();
    }

    engine::Node& At(const std::string& path) {
        engine::Node* node = wheel->GetNode().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }
    bool Shown(const std::string& path) { return At(path).ActiveInHierarchy(); }
    std::string TimerText() const { return wheel->luckyWheelTimer->timer.GetText(); }

    // The piece whose slice covers the pointer's tip, read from where the scene draws them; -1
    // for none. On a border between two slices both cover it: `border` is set.
    int PieceUnderPointer(bool* border = nullptr) {
        const engine::Node& pointer = At("Wheel/Pointer");
        const engine::Vec2 centre = At("Wheel/Dial").WorldBounds().Center();
        const engine::Vec2 tip = pointer.WorldTransform().Apply({pointer.Size().x / 2, pointer.Size().y});
        const double up = std::atan2(tip.y - centre.y, tip.x - centre.x);
        int found = -1;
        double nearest = 1e9;
        for (int i = 0; i < WheelSpin::kPieces; ++i) {
            const engine::Node& piece = wheel->pieces[static_cast<std::size_t>(i)]->GetNode();
            // The slice's middle line, from its tip on the centre to the rim.
            const engine::Vec2 rim = piece.WorldTransform().Apply({piece.Size().x / 2, 0});
            double off = std::atan2(rim.y - centre.y, rim.x - centre.x) - up;
            off = std::abs(std::remainder(off, 2 * 3.14159265358979));
            const double degrees = off * 180 / 3.14159265358979;
            if (degrees < nearest) {
                nearest = degrees;
                found = i;
            }
        }
        if (border) *border = std::abs(nearest - WheelSpin::kPieceDegrees / 2) < 0.01;
        return nearest <= WheelSpin::kPieceDegrees / 2 + 0.01 ? found : -1;
    }

    int CountEvents(std::string_view name) const {
        int count = 0;
        for (const auto& event : events.events) count += event.name == name ? 1 : 0;
        return count;
    }

    engine::Random random{11};
    std::int64_t deviceNow = kStart;
    GameHelper* helper = nullptr;
    MainMenuController* menu = nullptr;
    LuckyWheelController* wheel = nullptr;
    PopUpManager* popupManager = nullptr;
};

}  // namespace game::testing
