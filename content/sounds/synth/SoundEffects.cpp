#include "content/sounds/synth/SoundEffects.h"

#include "content/sounds/synth/Wav.h"

namespace content::sounds {

namespace {

constexpr double kPeak = 0.8;

// A boot on the ball: a short knock that drops in pitch, with a little leather slap.
Rendered Click() {
    Synth s(0.09, false, Wav::kSampleRate);
    s.Note(0, 0.006, 1250, 0.7, {Wave::Sine, {0.0015, 0.02, 0.0, 0.03}, 700});
    s.Note(0, 0.004, 2600, 0.18, {Wave::Triangle, {0.0015, 0.01, 0.0, 0.015}});
    s.Noise(0, 0.003, 0.2, 0.35, {0.001, 0.008, 0.0, 0.01});
    return s.Finish(kPeak * 0.8);
}

// The right answer: a bright major run on bells over a soft drum, landing on
// a chord that rings out.
Rendered Correct() {
    Synth s(0.95, false, Wav::kSampleRate);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        s.Note(i * 0.065, 0.12, Synth::Midi(notes[i]), 0.45, {Wave::Bell, {0.003, 0.15, 0.4, 0.35}});
    s.Kick(0.26, 0.35);
    for (int n : {72, 76, 79, 88})
        s.Note(0.26, 0.22, Synth::Midi(n), 0.18, {Wave::Triangle, {0.01, 0.2, 0.5, 0.38}, 0, 6, 0.08});
    return s.Finish(kPeak);
}

// A miss: a muted "uh-oh", two falling notes with a wobble, and a dull thud.
Rendered Error() {
    Synth s(0.55, false, Wav::kSampleRate);
    s.Note(0, 0.11, Synth::Midi(55), 0.45, {Wave::Square, {0.008, 0.08, 0.6, 0.06}, 0, 7, 0.25});
    s.Note(0.16, 0.18, Synth::Midi(50), 0.45, {Wave::Square, {0.008, 0.1, 0.5, 0.14}, Synth::Midi(47), 7, 0.3});
    s.Noise(0.16, 0.02, 0.25, 0.08, {0.004, 0.08, 0.0, 0.08});
    return s.Finish(kPeak * 0.85);
}

// Coins: two clinks of metal and a sparkle above them.
Rendered Reward() {
    Synth s(0.75, false, Wav::kSampleRate);
    s.Note(0, 0.05, Synth::Midi(83), 0.5, {Wave::Metal, {0.002, 0.08, 0.3, 0.2}});
    s.Note(0.08, 0.25, Synth::Midi(88), 0.5, {Wave::Metal, {0.002, 0.12, 0.35, 0.3}});
    for (int i = 0; i < 5; ++i)
        s.Note(0.12 + i * 0.06, 0.03, Synth::Midi(96 + (i % 3) * 2), 0.13, {Wave::Bell, {0.002, 0.05, 0.2, 0.12}});
    return s.Finish(kPeak * 0.9);
}

// One coin landing in the counter.
Rendered RewardTick() {
    Synth s(0.18, false, Wav::kSampleRate);
    s.Note(0, 0.02, Synth::Midi(91), 0.5, {Wave::Metal, {0.0015, 0.04, 0.2, 0.11}});
    s.Note(0.028, 0.02, Synth::Midi(98), 0.25, {Wave::Bell, {0.0015, 0.04, 0.2, 0.1}});
    return s.Finish(kPeak * 0.7);
}

// A star: a sweep up that bursts into two high chimes.
Rendered Star() {
    Synth s(0.45, false, Wav::kSampleRate);
    s.Note(0, 0.09, Synth::Midi(79), 0.4, {Wave::Sine, {0.004, 0.06, 0.5, 0.2}, Synth::Midi(96)});
    s.Noise(0, 0.08, 0.06, 0.9, {0.03, 0.05, 0.3, 0.1});
    s.Note(0.07, 0.05, Synth::Midi(100), 0.2, {Wave::Bell, {0.002, 0.05, 0.3, 0.2}});
    s.Note(0.12, 0.05, Synth::Midi(103), 0.15, {Wave::Bell, {0.002, 0.05, 0.3, 0.18}});
    return s.Finish(kPeak * 0.8);
}

// A crowd rising behind a fanfare.
void Cheer(Synth& s, double start, double length, double gain) {
    s.Noise(start, length, gain, 0.25, {length * 0.4, length * 0.3, 0.7, 0.3});
    s.Noise(start, length, gain * 0.5, 0.6, {length * 0.5, length * 0.3, 0.6, 0.25});
}

// A small brass call, G C E, then the chord over a cheer.
Rendered Fanfare() {
    Synth s(0.98, false, Wav::kSampleRate);
    const int call[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i)
        s.Note(i * 0.1, 0.08, Synth::Midi(call[i]), 0.33, {Wave::Saw, {0.012, 0.05, 0.7, 0.06}});
    for (int n : {67, 72, 76, 79})
        s.Note(0.32, 0.3, Synth::Midi(n), 0.19, {Wave::Saw, {0.015, 0.15, 0.6, 0.3}, 0, 5.5, 0.1});
    s.Note(0.32, 0.3, Synth::Midi(48), 0.28, {Wave::Triangle, {0.01, 0.2, 0.6, 0.3}});
    Cheer(s, 0.2, 0.45, 0.12);
    return s.Finish(kPeak);
}

// A prize: a glitter of chimes falling onto a bright chord, and the crowd.
Rendered Prize() {
    Synth s(0.98, false, Wav::kSampleRate);
    const int fall[] = {96, 91, 88, 84, 79};
    for (int i = 0; i < 5; ++i)
        s.Note(i * 0.05, 0.04, Synth::Midi(fall[i]), 0.24, {Wave::Bell, {0.002, 0.08, 0.3, 0.2}});
    for (int n : {72, 76, 79, 84}) s.Note(0.3, 0.25, Synth::Midi(n), 0.19, {Wave::Bell, {0.004, 0.2, 0.5, 0.35}});
    s.Kick(0.3, 0.3);
    Cheer(s, 0.25, 0.4, 0.1);
    return s.Finish(kPeak);
}

}  // namespace

const std::vector<std::string>& SoundEffects::Ids() {
    static const std::vector<std::string> ids = {
        "click", "correct", "error", "reward", "reward_anim", "star", "social_media_reward", "get_prize"};
    return ids;
}

std::optional<Rendered> SoundEffects::Make(const std::string& id) {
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
