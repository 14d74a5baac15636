#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace content::sounds {

enum class Wave { Sine, Triangle, Square, Saw, Bell };

// Attack, decay and release in seconds; sustain as a level of the peak.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.6;
    double release = 0.1;
};

// A small additive synthesiser writing into one buffer. In loop mode whatever
// rings past the end wraps round to the start, so the clip loops without a seam.
class Synth {
public:
    Synth(double seconds, bool loop, int sampleRate);

    // `duration` is held time; the release follows it. `slideTo` (Hz, 0 for
    // none) bends the pitch over the note.
    void Note(double start, double duration, double frequency, double gain, Wave wave, Envelope envelope,
              double slideTo = 0);
    // Noise through a one-pole low-pass: brightness 1 is white, near 0 is a rumble.
    void Noise(double start, double duration, double gain, double brightness, Envelope envelope);
    void Kick(double start, double gain);
    void Snare(double start, double gain);
    void Hat(double start, double gain);

    // The buffer scaled so its loudest sample is at `peak` (below 1: no clipping).
    std::vector<float> Finish(double peak) const;

    static double Midi(int note);

private:
    void Add(long index, double value);
    double Level(double t, double duration, const Envelope& envelope) const;

    std::vector<double> buffer;
    bool loop;
    int rate;
    std::uint32_t noise = 0x12345678u;
};

}  // namespace content::sounds
