/*
 * Runs tests against the real main scene over a freshly loaded packaged profile. The constructor
 * resets the shared state and loads the content, so a test can still change levels, coins,
 * settings or language before Open builds the scene. After that, nodes are found by path, taps go
 * through pointer input, and Step moves the frames on.
 */
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/images/ImagesData.h"
#include "game/kit/PopUpManager.h"
#include "game/startup/CloudSettings.h"
#include "game/startup/OfflineData.h"
#include "game/startup/VersionUtilities.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MainScene.h"
#include "tests/game/services/FakeServicesProfile.h"
#include "tests/game/ui/MenuFixture.h"

namespace game::testing {

// The real main scene over a profile filled from the packaged content of this build.
class MainSceneFixture : public MenuFixture {
protected:
    MainSceneFixture() {
        CloudSettings::ResetInstance();
        ImagesData::Reset();
        EXPECT_TRUE(OfflineData::LoadPackagedContent(GameData::Instance(), CloudSettings::Instance()));
    }
    ~MainSceneFixture() override {
        // The scene goes first, with a frame for its nodes to leave, because its components may
        // still use the pictures and settings that are reset next.
        world.ClearScene();
        Step();
        ImagesData::Reset();
        CloudSettings::ResetInstance();
    }

    LevelsDataBase& Data() {
        LevelsDataBase* data = Utilities::GetCurrentDataBase();
        if (!data) throw std::runtime_error("the packaged content did not load");
        return *data;
    }
    LevelProgress& Level(int index) { return Data().levelProgresses[static_cast<std::size_t>(index)]; }

    // Builds the scene and lets its first frames run.
    MainMenuController& Open() {
        BuildMainScene(world.SceneRoot());
        Step(3);
        return *MainMenuController::instance;
    }

    engine::Node& Node(const std::string& path) {
        engine::Node* node = world.Find(path);
        EXPECT_NE(node, nullptr) << path;
        // A fatal gtest assertion needs a function returning void, so this helper records the
        // failure above and throws to end the test.
        if (!node) throw std::runtime_error("no node " + path);
        return *node;
    }
    std::string TextAt(const std::string& path) {
        const auto* text = Node(path).GetComponent<engine::Text>();
        EXPECT_NE(text, nullptr) << path << " has no text";
        return text ? text->GetText() : std::string();
    }
    // Every parent has to be on as well, and a node that does not exist counts as not shown.
    bool Shown(const std::string& path) {
        engine::Node* node = world.Find(path);
        return node && node->ActiveInHierarchy();
    }

    // A tap at the centre of a node, as the player gives it, then the frames its answer takes.
    void Tap(const std::string& path) {
        const engine::Vec2 at = Node(path).WorldBounds().Center();
        world.PointerDown(0, at);
        Step();
        world.PointerUp(0, at);
        Step(2);
    }

    PopUp* CurrentPopup() const { return PopUpManager::Instance ? PopUpManager::Instance->Current() : nullptr; }

    static constexpr const char* kScreens = "MainScene/Safe/Screens";
    static constexpr const char* kContent = "MainScene/Safe/Screens/Levels/List/LevelsList/Scroll/Content";
    static constexpr const char* kGrid = "MainScene/Safe/Screens/Celebs/Scroll/Content";

    // Chooses the language by slot. As a member it is still alive while the destructor's body
    // clears the scene.
    test::FakeServicesProfile language;
};

}  // namespace game::testing
