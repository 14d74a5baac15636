/*
 * Exercises sound effects, vibration and background music against the audio and haptics the kit
 * fixture records. Settings live in the profile: the switches write them, and playback obeys them.
 * SoundController is reached through a static instance, so the tests must mind which controller is
 * registered. The music tests step frames through the fades, which move by elapsed time at 60
 * frames a second.
 */
#include <gtest/gtest.h>

#include "engine/platform/AppLifecycle.h"
#include "game/services/MusicBackround.h"
#include "tests/game/kit/KitFixture.h"

namespace game {
namespace {

using SoundControllerTest = test::KitFixture;

TEST_F(SoundControllerTest, PlaysListedEffectsOnlyWhileSoundIsOn) {
    SoundController::Play("click");
    SoundController::Play("no_such_sound");
    EXPECT_EQ(Played("click"), 1);
    // The total is checked as well, because an unknown name must add no effect at all under
    // whatever name.
    EXPECT_EQ(audio.PlayedEffects().size(), 1u);
    profile.isSoundOn = false;
    SoundController::Play("click");
    EXPECT_EQ(Played("click"), 1);
}

TEST_F(SoundControllerTest, ASecondControllerRemovesItself) {
    engine::Node& copy = world.SceneRoot().CreateChild("Copy");
    copy.AddComponent<SoundController>(audio, profile, std::vector<SoundController::SoundInfo>{});
    // The duplicate's node is looked up after a frame has run; the first controller stays
    // registered throughout.
    Step();
    EXPECT_EQ(SoundController::instance, sound);
    EXPECT_EQ(world.SceneRoot().Find("Copy"), nullptr);
}

TEST_F(SoundControllerTest, SwitchesClickWhereTheyShouldAndKeepTheirStateInTheProfile) {
    sound->SwitchSound(false);  // the click still sounds as sound goes off
    EXPECT_EQ(Played("click"), 1);
    EXPECT_FALSE(profile.isSoundOn);
    // Switching sound on makes no click, so the count stays at 1. The vibration switch below
    // clicks both ways, since sound is on by then.
    sound->SwitchSound(true);
    EXPECT_EQ(Played("click"), 1);
    EXPECT_TRUE(profile.isSoundOn);

    sound->SwitchVibration(false);
    EXPECT_EQ(Played("click"), 2);
    EXPECT_FALSE(profile.isVibrationOn);
    EXPECT_FALSE(engine::Haptics::Shared().Enabled());
    sound->SwitchVibration(true);
    EXPECT_EQ(Played("click"), 3);
    EXPECT_TRUE(engine::Haptics::Shared().Enabled());
}

TEST_F(SoundControllerTest, VibrationOffInTheProfileSilencesHapticsFromTheStart) {
    profile.isVibrationOn = false;
    engine::Node& boot = world.SceneRoot().CreateChild("Boot");
    // The fixture's controller is unregistered first. Otherwise the new one would count as a
    // duplicate, as in the test above, and not as the controller of a fresh start.
    SoundController::instance = nullptr;
    boot.AddComponent<SoundController>(audio, profile, std::vector<SoundController::SoundInfo>{});
    engine::Haptics::Shared().Play(engine::HapticPattern::Success);
    EXPECT_TRUE(haptics->Played().empty());
}

class MusicTest : public test::KitFixture {
protected:
    // The derived part of a fixture is destroyed before its base, so lifecycle would go before the
    // world. The nodes are torn down here, while the lifecycle given to the music component still
    // exists.
    ~MusicTest() override { DestroyEverything(); }

    MusicBackround& Make(bool mainMenuStarted = true) {
        engine::Node& node = world.SceneRoot().CreateChild("Music");
        // The flag is captured by value because the callback is called long after Make has
        // returned.
        auto& music = node.AddComponent<MusicBackround>(MusicBackround::Services{
            audio, profile, lifecycle, [mainMenuStarted] { return mainMenuStarted; }, "/nonexistent"});
        music.fadeTime = 1;
        music.maxVolume = 0.5f;
        return music;
    }
    engine::AppLifecycle lifecycle;
};

TEST_F(MusicTest, FadesInToItsVolumeWhenMusicIsOn) {
    MusicBackround& music = Make();
    Step();
    EXPECT_EQ(audio.CurrentMusic(), "menu");
    EXPECT_EQ(music.CurrentState(), MusicBackround::State::fadingIn);
    Step(15);  // a quarter of the range a second: 0.25
    EXPECT_NEAR(audio.MusicVolume(), 0.25f, 0.02f);
    // At one unit of volume a second, 35 frames would reach about 0.58, so 0.5 here shows that the
    // fade stops at maxVolume.
    Step(20);
    EXPECT_EQ(music.CurrentState(), MusicBackround::State::playing);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.5f);
}

TEST_F(MusicTest, StaysSilentWithMusicOff) {
    profile.isMusicOn = false;
    Make();
    Step(10);
    EXPECT_EQ(audio.CurrentMusic(), "");
}

TEST_F(MusicTest, SwitchingOffDuringTheFadeInFadesOutFromFullVolume) {
    MusicBackround& music = Make();
    // Ten frames bring the volume to about 0.17. The fade out still starts from 0.5, so the volume
    // jumps up at the switch.
    Step(10);
    sound->SwitchMusic(false);
    EXPECT_FALSE(profile.isMusicOn);
    EXPECT_EQ(Played("click"), 1);
    EXPECT_EQ(music.CurrentState(), MusicBackround::State::fadingOut);
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.5f);
    // Falling from 0.5 at one unit a second takes 30 frames; the extra one lets the state change.
    Step(31);
    EXPECT_EQ(music.CurrentState(), MusicBackround::State::silent);
    EXPECT_EQ(audio.CurrentMusic(), "");

    sound->SwitchMusic(true);
    EXPECT_EQ(Played("click"), 1);
    EXPECT_EQ(music.CurrentState(), MusicBackround::State::fadingIn);
}

TEST_F(MusicTest, SwappingTheClipFadesTheNewOneInFromSilence) {
    MusicBackround& music = Make();
    Step(60);
    // The swap takes effect within the call: the new clip and zero volume are checked with no
    // frame in between.
    music.SwapClip(MusicBackround::kGameplayClip);
    EXPECT_EQ(audio.CurrentMusic(), "gameplay");
    EXPECT_EQ(audio.MusicVolume(), 0);
}

TEST_F(MusicTest, BackgroundPausesOnlyOnceTheMainMenuHasStarted) {
    Make(false);
    Step(60);
    lifecycle.EnterBackground();
    EXPECT_FALSE(audio.MusicPaused());
    lifecycle.EnterForeground();
    // The first player is removed, with a frame to finish it, so that it cannot react to the
    // lifecycle events of the second half.
    world.SceneRoot().Find("Music")->Destroy();
    Step();

    Make(true);
    Step(60);
    lifecycle.EnterBackground();
    EXPECT_TRUE(audio.MusicPaused());
    lifecycle.EnterForeground();
    EXPECT_TRUE(audio.MusicPaused());  // resumes at the end of the frame
    Step();
    EXPECT_FALSE(audio.MusicPaused());
}

}  // namespace
}  // namespace game
