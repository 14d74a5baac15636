#include <gtest/gtest.h>

#include "tests/game/kit/KitFixture.h"

namespace game {
namespace {

using SoundControllerTest = test::KitFixture;

TEST_F(SoundControllerTest, PlaysListedEffectsOnlyWhileSoundIsOn) {
    SoundController::Play("click");
    SoundController::Play("no_such_sound");
    EXPECT_EQ(Played("click"), 1);
    EXPECT_EQ(audio.PlayedEffects().size(), 1u);
    profile.isSoundOn = false;
    SoundController::Play("click");
    EXPECT_EQ(Played("click"), 1);
}

TEST_F(SoundControllerTest, ASecondControllerRemovesItself) {
    engine::Node& copy = world.SceneRoot().CreateChild("Copy");
    copy.AddComponent<SoundController>(audio, profile, std::vector<SoundController::SoundInfo>{});
    Step();
    EXPECT_EQ(SoundController::instance, sound);
    EXPECT_EQ(world.SceneRoot().Find("Copy"), nullptr);
}

}  // namespace
}  // namespace game
