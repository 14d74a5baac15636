#include "content/sounds/synth/SoundEffects.h"

#include "content/sounds/synth/Synth.h"
#include "content/sounds/synth/Wav.h"

namespace content::sounds {

namespace {

constexpr double kPeak = 0.8;

std::vector<float> Click() {
    Synth s(0.08, false, Wav::kSampleRate);
    s.Note(0, 0.004, 1900, 0.7, Wave::Sine, {0.001, 0.02, 0.0, 0.03}, 1200);
    s.Noise(0, 0.003, 0.25, 0.4, {0.0005, 0.01, 0.0, 0.01});
    return s.Finish(kPeak * 0.8);
}

std::vector<float> Correct() {
    // A rising major arpeggio that lands on a held chord.
    Synth s(0.9, false, Wav::kSampleRate);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) s.Note(i * 0.07, 0.12, Synth::Midi(notes[i]), 0.5, Wave::Bell, {0.003, 0.15, 0.4, 0.35});
    for (int n : {72, 76, 79}) s.Note(0.28, 0.2, Synth::Midi(n), 0.22, Wave::Triangle, {0.01, 0.2, 0.5, 0.35});
    return s.Finish(kPeak);
}

std::vector<float> Error() {
    Synth s(0.5, false, Wav::kSampleRate);
    s.Note(0, 0.1, Synth::Midi(52), 0.5, Wave::Square, {0.005, 0.08, 0.6, 0.06});
    s.Note(0.16, 0.16, Synth::Midi(48), 0.5, Wave::Square, {0.005, 0.1, 0.5, 0.12}, Synth::Midi(46));
    return s.Finish(kPeak * 0.85);
}

std::vector<float> Reward() {
    // Coins: two quick bright notes and a sparkle.
    Synth s(0.7, false, Wav::kSampleRate);
    s.Note(0, 0.06, Synth::Midi(83), 0.5, Wave::Square, {0.002, 0.05, 0.5, 0.05});
    s.Note(0.07, 0.25, Synth::Midi(88), 0.5, Wave::Square, {0.002, 0.1, 0.5, 0.25});
    for (int i = 0; i < 5; ++i) s.Note(0.1 + i * 0.06, 0.03, Synth::Midi(96 + (i % 3) * 2), 0.15, Wave::Bell, {0.001, 0.05, 0.2, 0.12});
    return s.Finish(kPeak * 0.9);
}

std::vector<float> RewardTick() {
    Synth s(0.16, false, Wav::kSampleRate);
    s.Note(0, 0.02, Synth::Midi(88), 0.5, Wave::Bell, {0.001, 0.04, 0.2, 0.1});
    s.Note(0.025, 0.02, Synth::Midi(95), 0.3, Wave::Bell, {0.001, 0.04, 0.2, 0.1});
    return s.Finish(kPeak * 0.7);
}

std::vector<float> Star() {
    Synth s(0.4, false, Wav::kSampleRate);
    s.Note(0, 0.08, Synth::Midi(84), 0.4, Wave::Sine, {0.002, 0.06, 0.5, 0.2}, Synth::Midi(96));
    s.Note(0.05, 0.05, Synth::Midi(100), 0.2, Wave::Bell, {0.001, 0.05, 0.3, 0.2});
    s.Note(0.1, 0.05, Synth::Midi(103), 0.15, Wave::Bell, {0.001, 0.05, 0.3, 0.18});
    return s.Finish(kPeak * 0.8);
}

std::vector<float> Fanfare() {
    // A small brass call: G C E, then the chord.
    Synth s(0.95, false, Wav::kSampleRate);
    const int call[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) s.Note(i * 0.1, 0.08, Synth::Midi(call[i]), 0.35, Wave::Saw, {0.01, 0.05, 0.7, 0.06});
    for (int n : {67, 72, 76, 79}) s.Note(0.32, 0.3, Synth::Midi(n), 0.2, Wave::Saw, {0.015, 0.15, 0.6, 0.3});
    s.Note(0.32, 0.3, Synth::Midi(48), 0.3, Wave::Triangle, {0.01, 0.2, 0.6, 0.3});
    return s.Finish(kPeak);
}

std::vector<float> Prize() {
    // A falling glitter of chimes that settles on a bright chord.
    Synth s(0.95, false, Wav::kSampleRate);
    const int fall[] = {96, 91, 88, 84, 79};
    for (int i = 0; i < 5; ++i) s.Note(i * 0.05, 0.04, Synth::Midi(fall[i]), 0.25, Wave::Bell, {0.001, 0.08, 0.3, 0.2});
    for (int n : {72, 76, 79, 84}) s.Note(0.3, 0.25, Synth::Midi(n), 0.2, Wave::Bell, {0.004, 0.2, 0.5, 0.35});
    return s.Finish(kPeak);
}

}  // namespace

const std::vector<std::string>& SoundEffects::Ids() {
    static const std::vector<std::string> ids = {"click", "correct", "error", "reward", "reward_anim", "star",
                                                 "social_media_reward", "get_prize"};
    return ids;
}

std::optional<std::vector<float>> SoundEffects::Make(const std::string& id) {
    if (id == "click") return Click();
    if (id == "correct") return Correct();
    if (id == "error") return Error();
    if (id == "reward") return Reward();
    if (id == "reward_anim") return RewardTick();
    if (id == "star") return Star();
    if (id == "social_media_reward") return Fanfare();
    if (id == "get_prize") return Prize();
    return std::nullopt;
}

}  // namespace content::sounds
