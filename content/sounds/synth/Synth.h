#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content::sounds {

enum class Wave { Sine, Triangle, Square, Saw, Bell, Metal };

// Attack, decay and release in seconds; sustain as a level of the peak. The
// attack rises along a half cosine and the release falls as a square, so a
// note neither starts nor stops with a step.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.6;
    double release = 0.1;
};

// How a note sounds besides its pitch.
struct Voice {
    Wave wave = Wave::Sine;
    Envelope envelope;
    double slideTo = 0;       // Hz the pitch bends to over the held time, 0 for none
    double vibratoRate = 0;   // Hz
    double vibratoDepth = 0;  // semitones, reached after the attack
};

// Samples and where each note or noise burst starts, so that the starts can
// be listened to (and tested) for clicks.
struct Rendered {
    std::vector<float> samples;
    std::vector<std::size_t> onsets;  // sample indices, in time order
};

// A small additive synthesiser writing into one buffer. In loop mode whatever
// rings past the end wraps round to the start, so the clip loops without a seam.
class Synth {
public:
    Synth(double seconds, bool loop, int sampleRate);

    // `duration` is held time; the release follows it.
    void Note(double start, double duration, double frequency, double gain, const Voice& voice);
    // Noise through a one-pole low-pass: brightness 1 is white, near 0 is a rumble.
    void Noise(double start, double duration, double gain, double brightness, Envelope envelope);
    void Kick(double start, double gain);
    void Snare(double start, double gain);
    void Hat(double start, double gain);

    // The buffer scaled so its loudest sample is at `peak` (below 1: no clipping).
    Rendered Finish(double peak) const;

    static double Midi(int note);

private:
    void Add(long index, double value);
    long Onset(double start);
    static double Level(double t, double duration, const Envelope& envelope);

    std::vector<double> buffer;
    std::vector<std::size_t> onsets;
    bool loop;
    int rate;
    std::uint32_t noise = 0x12345678u;
};

}  // namespace content::sounds
