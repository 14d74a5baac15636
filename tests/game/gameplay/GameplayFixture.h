#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/Letter.h"
#include "game/kit/PopUp.h"
#include "game/kit/PopUpManager.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/FakeHttp.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/DateTimeUtilities.h"
#include "game/startup/GameHelper.h"
#include "game/startup/OfflineData.h"
#include "game/startup/PackagedResources.h"
#include "game/state/Utf16.h"
#include "game/ui/MainMenuController.h"
#include "tests/game/ui/MenuFixture.h"

namespace game::testing {

// A main scene holding the gameplay screen among the menu's screens, the popup layer, and a profile
// filled with the packaged levels. Keys are tapped the way a finger does, through their buttons.
// The run's services the clock manager holds on to; a base, so they outlive the world.
struct GameplayServices {
    engine::FakeHttp http;
    engine::AppLifecycle lifecycle;
};

class GameplayFixture : protected GameplayServices, public MenuFixture {
protected:
    GameplayFixture() {
        CloudSettings::ResetInstance();
        engine::Random::SeedShared(7);
        LoadPackagedLevels();
        // The run's manager with its clock; the tests set which clock is available.
        helper = &world.SceneRoot().CreateChild("GameHelper").AddComponent<GameHelper>(
            GameHelper::Services{.http = http, .lifecycle = lifecycle, .deviceUdid = "device-1"});
        // The device clock runs with the frames, from `deviceNow` (which a test may move on).
        Utilities::SetDateTimeSource([this] { return DeviceDateTime{deviceNow + clock.Now(), 0}; });
        engine::Node& root = world.SceneRoot().CreateChild("Main", false);
        menu = &root.AddComponent<MainMenuController>();
        for (std::size_t i = 0; i < kScreenCount; ++i) {
            menu->gameScreens[i] = i == static_cast<std::size_t>(Screens::gamePlay)
                                       ? &Gameplay::Build(root)
                                       : &root.CreateChild("Screen " + std::to_string(i), i == 0);
        }
        engine::Node& popups = root.CreateChild("PopUps");
        popupManager = &popups.AddComponent<PopUpManager>();
        Gameplay::RegisterPopups(*popupManager);
        root.SetActive(true);
        Step();
    }
    ~GameplayFixture() override {
        world.ClearScene();
        Step();
        Utilities::SetDateTimeSource({});
        CloudSettings::ResetInstance();
    }

    // The clocks the heart timer reads: the device's, and the trusted one when `trusted` is set.
    void UseClocks(InternetState state, double trustedAheadSeconds = 0) {
        helper->internetState = state;
        const double now = deviceNow + clock.Now();
        helper->deltaDistance = static_cast<std::int64_t>(now);
        helper->currentDate =
            std::chrono::sys_seconds(std::chrono::seconds(static_cast<std::int64_t>(now + trustedAheadSeconds)));
    }

    // The packaged content through the offline loader, as a first start without a network.
    void LoadPackagedLevels() {
        PackagedResources::UseFolder(BREVANTA_TEST_CONTENT_DIR);
        GameData::Instance().levelsDataBase.clear();
        ASSERT_TRUE(OfflineData::LoadPackagedContent(GameData::Instance(), CloudSettings::Instance()));
    }
    LevelsDataBase& DataBase() { return GameData::Instance().levelsDataBase.front(); }
    QuestionProgress& Question(int level, int question) {
        return DataBase().levelProgresses[static_cast<std::size_t>(level)].levels[static_cast<std::size_t>(question)];
    }
    Gameplay& Screen() { return *Gameplay::Instance; }

    // Opens the question as the question grid does, and lets the switch run.
    void Open(int level, int question) {
        menu->currentLevelIndex = level;
        menu->currentCelebIndex = question;
        menu->GoToScreen(Screens::gamePlay);
        Step(2);
    }
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    engine::Node& Node(const std::string& path) {
        engine::Node* node = world.Find(path);
        if (node == nullptr) {
            ADD_FAILURE() << "no node " << path;
            return world.SceneRoot();
        }
        return *node;
    }
    // Taps the first key on the keyboard showing `letter`; false when there is none.
    bool TapKey(char16_t letter) {
        engine::Node& keyboard = Node("Main/Gameplay/Keyboard");
        for (std::size_t i = 0; i < keyboard.ChildCount(); ++i) {
            auto* key = keyboard.Child(i).GetComponent<Letter>();
            if (key && key->IsKeyBoard() && key->GetLetter() == letter && key->IsInteractable()) {
                key->OnClick();
                return true;
            }
        }
        return false;
    }
    // Taps the keys of `letters` in order.
    void Type(const std::u16string& letters) {
        for (char16_t c : letters) EXPECT_TRUE(TapKey(c)) << "no key for " << ToUtf8(std::u16string(1, c));
    }
    // A wrong attempt of the question's length: its letters rotated by one.
    std::u16string Rotated(const std::u16string& answer) {
        return answer.substr(1) + answer.substr(0, 1);
    }
    std::u16string Board() {
        std::u16string text;
        for (char16_t c : *Screen().questionProgress->word) text += c == 0 ? u'_' : c;
        return text;
    }
    void Click(const std::string& path) {
        auto* button = Node(path).GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }

    double deviceNow = 1'800'000'000;
    GameHelper* helper = nullptr;
    MainMenuController* menu = nullptr;
    PopUpManager* popupManager = nullptr;
};

}  // namespace game::testing
