#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/sounds/synth/MusicLoops.h"
#include "content/sounds/synth/SoundEffects.h"
#include "content/sounds/synth/Synth.h"
#include "content/sounds/synth/Wav.h"

namespace content::sounds {
namespace {

int Peak(const std::vector<std::int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

Wav::Clip RoundTrip(const std::vector<float>& samples) {
    auto clip = Wav::Decode(Wav::Encode(samples, Wav::kSampleRate));
    EXPECT_TRUE(clip.has_value());
    return clip.value_or(Wav::Clip{});
}

TEST(SoundEffects, EveryIdTheGamePlaysIsShortCleanAndEndsInSilence) {
    const std::vector<std::string> expected = {"click", "correct", "error", "reward", "reward_anim", "star",
                                               "social_media_reward", "get_prize"};
    EXPECT_EQ(SoundEffects::Ids(), expected);
    for (const auto& id : SoundEffects::Ids()) {
        auto samples = SoundEffects::Make(id);
        ASSERT_TRUE(samples.has_value()) << id;
        Wav::Clip clip = RoundTrip(*samples);
        EXPECT_EQ(clip.sampleRate, 44100) << id;
        EXPECT_EQ(clip.channels, 1) << id;
        EXPECT_EQ(clip.bitsPerSample, 16) << id;
        double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
        EXPECT_GT(seconds, 0.03) << id;
        EXPECT_LT(seconds, 1.0) << id;
        int peak = Peak(clip.samples);
        EXPECT_LT(peak, 32000) << id << " clips";
        EXPECT_GT(peak, 8000) << id << " is nearly silent";
        // A tail cut off mid-note clicks; every effect must have died away.
        EXPECT_LT(Peak(clip.samples, clip.samples.size() - clip.sampleRate / 200), 300) << id;
        EXPECT_LT(std::abs(clip.samples.front()), 300) << id;
    }
    EXPECT_FALSE(SoundEffects::Make("applause").has_value());
}

TEST(MusicLoops, LoopsAreLongEnoughCleanAndSeamless) {
    for (const auto& id : MusicLoops::Ids()) {
        auto samples = MusicLoops::Make(id);
        ASSERT_TRUE(samples.has_value()) << id;
        Wav::Clip clip = RoundTrip(*samples);
        double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
        EXPECT_GE(seconds, 15.0) << id;
        EXPECT_LE(seconds, 30.0) << id;
        EXPECT_LT(Peak(clip.samples), 32000) << id << " clips";
        // The jump from the last sample back to the first must be no bigger
        // than the ordinary steps of the waveform.
        std::vector<int> steps;
        for (size_t i = 1; i < clip.samples.size(); ++i) steps.push_back(std::abs(clip.samples[i] - clip.samples[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
        int usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(clip.samples.back() - clip.samples.front()), usual) << id << " has a seam";
    }
    EXPECT_NE(MusicLoops::Make("menu")->size(), MusicLoops::Make("gameplay")->size());
}

TEST(Synth, LoopModeWrapsTailsToTheStart) {
    Synth open(0.1, false, 1000), looped(0.1, true, 1000);
    for (Synth* s : {&open, &looped}) s->Note(0.09, 0.05, 100, 1.0, Wave::Sine, {0.001, 0.01, 1.0, 0.01});
    auto a = open.Finish(0.5), b = looped.Finish(0.5);
    EXPECT_NEAR(a[5], 0.0f, 1e-6);
    EXPECT_GT(std::abs(b[5]), 0.01f);
}

TEST(Wav, DecodeRefusesWhatIsNotOurFormat) {
    std::string good = Wav::Encode({0.0f, 0.5f, -0.5f, 1.5f}, 22050);
    auto clip = Wav::Decode(good);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767}));
    std::string truncated = good.substr(0, good.size() - 3);
    std::string badTag = good;
    badTag[0] = 'X';
    std::string hugeChunk = good;
    hugeChunk[40] = '\xff';
    hugeChunk[41] = '\xff';
    for (const std::string& bad : {std::string(), std::string("RIFF"), truncated, badTag, hugeChunk})
        EXPECT_FALSE(Wav::Decode(bad).has_value());
}

}  // namespace
}  // namespace content::sounds
