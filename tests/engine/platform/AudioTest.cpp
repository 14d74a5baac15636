/*
 * Runs the SDL audio player against SDL's dummy driver, so sound calls take their real path
 * without any hardware. The fixture writes a short generated tone and a damaged file to a
 * temporary folder, and each test then builds its own player. The tests cover normal playback,
 * files that cannot be decoded or found, and a machine with no usable device, where calls must do
 * nothing and not fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/SdlAudio.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/LogCapture.h"

namespace {

// A 16-bit mono PCM WAV file holding `seconds` of a sine tone.
std::string SineWav(double seconds, int rate = 22050) {
    // For 0.2 seconds at 22050 Hz this is 4410 samples, or 8820 bytes of sound.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string wav;
    // WAV numbers are stored lowest byte first, and shifting writes them that way whatever the
    // byte order of the machine.
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    const auto put16 = [&](std::uint16_t v) {
        wav += static_cast<char>(v & 0xFF);
        wav += static_cast<char>(v >> 8);
    };
    wav += "RIFF";
    // The RIFF size leaves out the first eight bytes of the file: 36 bytes of remaining header
    // plus the samples, here 36 + 8820 = 8856.
    put32(36 + samples * 2);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per sample frame, then bits per sample. All three must agree
    // with 16-bit mono.
    put32(static_cast<std::uint32_t>(rate) * 2);
    put16(2);
    put16(16);
    wav += "data";
    put32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double value = std::sin(2 * M_PI * 440.0 * i / rate) * 8000;
        // The value goes through a signed type first, because converting a negative double
        // straight to an unsigned one is undefined. So -8000 is stored as 0xE0C0.
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    return wav;
}

class SdlAudioTest : public ::testing::Test {
protected:
    // The driver must be chosen before a player is built, since SDL reads the variable when it
    // starts audio.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(engine::files::WriteDurably(clip, SineWav(0.2)));
        ASSERT_TRUE(engine::files::WriteDurably(broken, "RIFF....not a wave at all"));
    }
    void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }

    // This must stay the first member, because the two paths below are built from it.
    TempFolder temp;
    std::filesystem::path clip = temp.path / "click.wav";
    std::filesystem::path broken = temp.path / "broken.wav";
};

TEST_F(SdlAudioTest, PlaysEffectsAndMusicOnTheDummyDevice) {
    engine::SdlAudio audio;
    ASSERT_FALSE(audio.IsSilent());

    ASSERT_TRUE(audio.LoadEffect("click", clip));
    ASSERT_TRUE(audio.LoadEffect("click", clip));                  // a reload replaces the clip
    for (int i = 0; i < 40; ++i) audio.PlayEffect("click", 0.5f);  // more than there are channels
    audio.PlayEffect("never_loaded");

    ASSERT_TRUE(audio.LoadMusic("menu", clip));
    // A volume above the range is held at 1.
    audio.SetMusicVolume(2.0f);
    EXPECT_EQ(audio.MusicVolume(), 1.0f);
    audio.SetMusicVolume(0.25f);
    EXPECT_NEAR(audio.MusicVolume(), 0.25f, 0.01f);

    audio.PlayMusic("menu", true, 0.05);
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.PauseMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.ResumeMusic();
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());

    audio.PlayMusic("menu", false);
    audio.PauseMusic();
    audio.StopMusic(1.0);  // a fade on a paused track would never end
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.PlayMusic("not_loaded");
    EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(SdlAudioTest, BrokenFilesAreLoggedAndRefused) {
    engine::testing::LogCapture log;
    {
        engine::SdlAudio audio;
        EXPECT_FALSE(audio.LoadEffect("broken", broken));
        EXPECT_FALSE(audio.LoadEffect("missing", temp.path / "missing.ogg"));
        EXPECT_FALSE(audio.LoadMusic("broken", broken));
        audio.PlayEffect("broken");
    }
    const std::vector<std::string>& warnings = log.lines;
    // One line for each refused load, so playing the clip that never loaded adds none.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("broken.wav"), std::string::npos) << warnings[0];
}

TEST_F(SdlAudioTest, WithoutADeviceEverythingIsSilent) {
    ::setenv("SDL_AUDIODRIVER", "brevanta_no_such_driver", 1);
    // A driver name SDL does not know replaces the dummy set by the fixture, so opening the device
    // fails. Even the good clip is then refused.
    engine::SdlAudio audio;
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_FALSE(audio.LoadEffect("click", clip));
    audio.PlayEffect("click");
    audio.PlayMusic("menu", true, 1);
    audio.PauseMusic();
    audio.ResumeMusic();
    audio.StopMusic(1);
    audio.SetMusicVolume(0.5f);
    EXPECT_FALSE(audio.IsMusicPlaying());
}

}  // namespace
