/*
 * Checks rendered sounds both as raw floats and as 16-bit WAV data. Effects and music loops are
 * made by id; their peaks are read after a pass through Wav::Encode and Wav::Decode, while clicks
 * are searched for in the floats, at the onsets the renderer reports. The click finder has a test
 * of its own on signals with a known break, because the limits set on real sounds depend on it.
 * The last cases cover note tails in loop mode and input the decoder refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "content/sounds/synth/MusicLoops.h"
#include "content/sounds/synth/SoundEffects.h"
#include "content/sounds/synth/Synth.h"
#include "content/sounds/synth/Wav.h"

namespace content::sounds {
namespace {

// Largest absolute sample in [from, to). The end is clamped to the size, so the default covers the
// whole clip, and an empty range gives 0. As an int, -32768 can count as 32768.
int Peak(const std::vector<std::int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

Wav::Clip RoundTrip(const std::vector<float>& samples) {
    auto clip = Wav::Decode(Wav::Encode(samples, Wav::kSampleRate));
    // ASSERT can't be used in a function that returns a value, so a failed decode is recorded here
    // and the caller gets an empty clip.
    EXPECT_TRUE(clip.has_value());
    return clip.value_or(Wav::Clip{});
}

// A click is a step between samples that the sound around it never takes: at
// each start, the largest step over the first 2 ms against the largest over
// the 2 to 20 ms either side. A loop's start is also its seam, so a loop's
// samples wrap round.
struct Click {
    double ratio = 0;
    std::size_t at = 0;
};

// Takes the starts by value because a loop adds its seam to them. If no start has a step worth
// measuring, the result is ratio 0 at sample 0.
Click WorstClick(const std::vector<float>& samples, std::vector<std::size_t> starts, bool loop) {
    const long n = static_cast<long>(samples.size());
    const long near = Wav::kSampleRate / 500, far = Wav::kSampleRate / 50;
    const auto step = [&](long i) -> double {
        if (!loop && (i <= 0 || i >= n)) return 0;
        // The remainder keeps the sign of the dividend, so n is added before the second one: with
        // n = 100, i = -3 gives -3, then 97.
        const long at = ((i % n) + n) % n, before = ((i - 1) % n + n) % n;
        return std::abs(samples[static_cast<std::size_t>(at)] - samples[static_cast<std::size_t>(before)]);
    };
    const auto largest = [&](long from, long to) {
        double m = 0;
        for (long i = from; i < to; ++i) m = std::max(m, step(i));
        return m;
    };
    if (loop) starts.push_back(0);
    Click worst;
    for (const auto start : starts) {
        const long s = static_cast<long>(start);
        const double onset = largest(s, s + near);
        // Steps this small are below what 16 bits keep.
        if (onset < 2.0 / 32768) continue;
        const double around = std::max(largest(s - far, s - near), largest(s + near, s + far));
        // The floor avoids dividing by zero when both sides are flat; such a start gets a huge
        // ratio and so counts as a click.
        const double ratio = onset / std::max(around, 1e-9);
        if (ratio > worst.ratio) worst = {ratio, start};
    }
    return worst;
}

constexpr double kClickRatio = 1.5;

TEST(ClickFinder, FindsANoteThatStartsWithAStepAndPassesAShapedOne) {
    constexpr int kRate = Wav::kSampleRate;
    // A sine that jumps in at its crest, as a note without an attack does.
    std::vector<float> abrupt(kRate / 10, 0.0f);
    for (int i = kRate / 20; i < kRate / 10; ++i)
        abrupt[i] = static_cast<float>(0.5 * std::cos(2 * std::numbers::pi * 330 * (i - kRate / 20) / kRate));
    // The jump from 0 to 0.5 stands against steps of at most 0.5 · 2π · 330 / 44100, about 0.024,
    // within the sine: a ratio near 21.
    EXPECT_GT(WorstClick(abrupt, {kRate / 20}, false).ratio, 5);

    Synth shaped(0.1, false, kRate);
    shaped.Note(0.05, 0.03, 330, 0.5, {Wave::Square, {0.01, 0.05, 0.6, 0.02}});
    const auto clip = shaped.Finish(0.8);
    EXPECT_LT(WorstClick(clip.samples, clip.onsets, false).ratio, kClickRatio);

    // A loop whose last sample does not lead into its first.
    std::vector<float> seam(kRate / 10);
    for (std::size_t i = 0; i < seam.size(); ++i)
        seam[i] = static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * 100.5 * i / kRate));
    // 100.5 Hz over 0.1 s is 10.05 cycles, so the last sample is near 0.12 while the first is 0.
    // Steps within the sine stay below 0.006, which puts the ratio near 20. The list of starts is
    // empty because loop mode adds sample 0.
    EXPECT_GT(WorstClick(seam, {}, true).ratio, 5);
}

TEST(SoundEffects, EveryIdTheGamePlaysIsShortCleanAndEndsInSilence) {
    const std::vector<std::string> expected = {
        "click", "correct", "error", "reward", "reward_anim", "star", "social_media_reward", "get_prize"};
    EXPECT_EQ(SoundEffects::Ids(), expected);
    for (const auto& id : SoundEffects::Ids()) {
        auto rendered = SoundEffects::Make(id);
        ASSERT_TRUE(rendered.has_value()) << id;
        Wav::Clip clip = RoundTrip(rendered->samples);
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
        const auto click = WorstClick(rendered->samples, rendered->onsets, false);
        EXPECT_LT(click.ratio, kClickRatio) << id << " clicks at sample " << click.at;
    }
    EXPECT_FALSE(SoundEffects::Make("applause").has_value());
}

// The loudness of each bar, to see the sections of a loop.
std::vector<double> BarLoudness(const std::vector<float>& samples, std::size_t bars) {
    std::vector<double> loudness;
    const std::size_t length = samples.size() / bars;
    for (std::size_t b = 0; b < bars; ++b) {
        double sum = 0;
        for (std::size_t i = b * length; i < (b + 1) * length; ++i) sum += samples[i] * samples[i];
        loudness.push_back(std::sqrt(sum / static_cast<double>(length)));
    }
    return loudness;
}

TEST(MusicLoops, LoopsAreOverAMinuteStartInTheMusicAndNeverClick) {
    struct Expected {
        const char* id;
        double bpm;
        std::size_t bars;
    };
    for (const auto& [id, bpm, bars] : {Expected{"menu", 84, 24}, Expected{"gameplay", 120, 32}}) {
        auto rendered = MusicLoops::Make(id);
        ASSERT_TRUE(rendered.has_value()) << id;
        const auto& samples = rendered->samples;
        const double seconds = static_cast<double>(samples.size()) / Wav::kSampleRate;
        EXPECT_GE(seconds, 60.0) << id;
        // 24 bars of four beats at 84 bpm last 68.571 s, and 32 bars at 120 bpm last 64 s. The 1
        // ms tolerance leaves room for rounding to whole samples.
        EXPECT_NEAR(seconds, bars * 4 * 60.0 / bpm, 1e-3) << id << " is not a whole number of bars";
        EXPECT_LT(Peak(RoundTrip(samples).samples), 32000) << id << " clips";

        // No intro: the first bar plays as fully as the others, and none is
        // a lull.
        const auto loudness = BarLoudness(samples, bars);
        const double loudest = *std::max_element(loudness.begin(), loudness.end());
        for (std::size_t b = 0; b < bars; ++b) EXPECT_GT(loudness[b], loudest * 0.5) << id << " bar " << b + 1;

        EXPECT_GT(rendered->onsets.size(), bars * 20) << id << " has too few notes for a melody over chords and a beat";
        const auto click = WorstClick(samples, rendered->onsets, true);
        EXPECT_LT(click.ratio, kClickRatio)
            << id << " clicks at " << static_cast<double>(click.at) / Wav::kSampleRate << " s";
    }
    EXPECT_FALSE(MusicLoops::Make("anthem").has_value());
}

// At 1000 samples a second the buffer holds 100 samples and the note starts at 90, so its tail
// runs past the end. In loop mode that tail carries on from sample 0 and is heard at sample 5,
// which stays silent in the open one.
TEST(Synth, LoopModeWrapsTailsToTheStart) {
    Synth open(0.1, false, 1000), looped(0.1, true, 1000);
    for (Synth* s : {&open, &looped}) s->Note(0.09, 0.05, 100, 1.0, {Wave::Sine, {0.001, 0.01, 1.0, 0.01}});
    auto a = open.Finish(0.5), b = looped.Finish(0.5);
    EXPECT_NEAR(a.samples[5], 0.0f, 1e-6);
    EXPECT_GT(std::abs(b.samples[5]), 0.01f);
    EXPECT_EQ(b.onsets, std::vector<std::size_t>{90});
}

TEST(Wav, DecodeRefusesWhatIsNotOurFormat) {
    std::string good = Wav::Encode({0.0f, 0.5f, -0.5f, 1.5f}, 22050);
    auto clip = Wav::Decode(good);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->sampleRate, 22050);
    // 1.5 is beyond full scale and is held at 32767; wrapping round would turn it into a negative
    // sample.
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767}));
    std::string truncated = good.substr(0, good.size() - 3);
    std::string badTag = good;
    badTag[0] = 'X';
    std::string hugeChunk = good;
    // In the plain 44-byte WAV header the data chunk's length starts at byte 40, low byte first,
    // so these two bytes claim 65535 bytes where only 8 follow.
    hugeChunk[40] = '\xff';
    hugeChunk[41] = '\xff';
    for (const std::string& bad : {std::string(), std::string("RIFF"), truncated, badTag, hugeChunk})
        EXPECT_FALSE(Wav::Decode(bad).has_value());
}

}  // namespace
}  // namespace content::sounds
