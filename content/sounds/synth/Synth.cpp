/*
 * Mixes notes and noises into one buffer of samples and scales the result to a wanted peak. Note
 * and Noise register their start through Onset, shape each sample with Level and sum it in through
 * Add; the drums are built from these two. In a loop, whatever runs over the end is added at the
 * beginning. Gains are therefore only relative, and Finish comes once all sounds are in.
 */
#include "content/sounds/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content::sounds {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

// The sum of sin(k phase) / k for k = 1, 1 + step, ... up to `highest`, by
// the recurrence sin(k x) = 2 cos x sin((k - 1) x) - sin((k - 2) x).
double Harmonics(double phase, int highest, int step) {
    const double twoCos = 2 * std::cos(phase);
    // The recurrence starts from sin(0) = 0 and sin(phase), so no further sine is needed for the
    // higher harmonics.
    double previous = 0, current = std::sin(phase), sum = 0;
    for (int k = 1; k <= highest; ++k) {
        if ((k - 1) % step == 0) sum += current / k;
        const double next = twoCos * current - previous;
        previous = current;
        current = next;
    }
    return sum;
}

// `phase` is in radians; `age`, in seconds since the start of the note, matters only to the two
// struck sounds.
double Shape(Wave wave, double phase, double age) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle:
            return (2 / std::numbers::pi) * std::asin(std::sin(phase));
        case Wave::Square:
            // A few odd harmonics: round, never harsh.
            return 0.9 * Harmonics(phase, 9, 2);
        case Wave::Saw:
            return 0.6 * Harmonics(phase, 8, 1);
        case Wave::Bell:
            // Upper partials die away faster than the fundamental, as in a struck bar.
            return std::sin(phase) + 0.45 * std::exp(-age * 9) * std::sin(2.0 * phase) +
                   0.25 * std::exp(-age * 16) * std::sin(3.01 * phase) +
                   0.12 * std::exp(-age * 24) * std::sin(4.2 * phase);
        case Wave::Metal:
            // Partials out of tune with one another ring like a coin or a cymbal.
            return 0.6 * std::sin(phase) + 0.5 * std::exp(-age * 6) * std::sin(2.76 * phase) +
                   0.35 * std::exp(-age * 10) * std::sin(5.40 * phase) +
                   0.2 * std::exp(-age * 14) * std::sin(8.93 * phase);
    }
    return 0;
}
}  // namespace

// The length is fixed here; later sounds never extend it.
Synth::Synth(double seconds, bool loops, int sampleRate)
    : buffer(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0), loop(loops), rate(sampleRate) {}

double Synth::Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// With 1000 samples, index 1010 lands on 10 and -5 on 995 in a loop; otherwise both are dropped.
// The early return also avoids a division by zero.
void Synth::Add(long index, double value) {
    long n = static_cast<long>(buffer.size());
    if (n == 0) return;
    if (loop) {
        index %= n;
        if (index < 0) index += n;
    } else if (index < 0 || index >= n) {
        return;
    }
    buffer[static_cast<size_t>(index)] += value;
}

// Records the start only if it falls inside the buffer, wrapped for a loop, but returns it
// unwrapped because Add wraps each sample itself.
long Synth::Onset(double start) {
    const long first = std::lround(start * rate);
    const long n = static_cast<long>(buffer.size());
    if (n > 0 && (loop || (first >= 0 && first < n))) onsets.push_back(static_cast<std::size_t>(((first % n) + n) % n));
    return first;
}

// Rises along a half cosine, falls in a straight line to the sustain level and holds it until
// `duration`.
double Synth::Level(double t, double duration, const Envelope& e) {
    if (t < 0) return 0;
    double held;
    if (t < e.attack) {
        held = 0.5 - 0.5 * std::cos(std::numbers::pi * t / e.attack);
    } else if (t < e.attack + e.decay) {
        held = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    } else {
        held = e.sustain;
    }
    if (t <= duration) return held;
    // Release from the level the note had when it was let go.
    double atRelease = Level(duration, duration, e);
    double r = (t - duration) / e.release;
    return r >= 1 ? 0 : atRelease * (1 - r) * (1 - r);
}

void Synth::Note(double start, double duration, double frequency, double gain, const Voice& voice) {
    const auto& envelope = voice.envelope;
    const long first = Onset(start);
    // The release comes on top of the duration.
    const long count = std::lround((duration + envelope.release) * rate);
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double f = frequency;
        // Slides by equal ratios, arriving at `duration`: from 150 to 45 Hz the halfway pitch is
        // about 82.
        if (voice.slideTo > 0) f *= std::pow(voice.slideTo / frequency, std::min(1.0, t / std::max(duration, 1e-3)));
        if (voice.vibratoDepth > 0) {
            // The depth is in semitones and grows over four attack times, so the note begins
            // steady.
            const double depth = voice.vibratoDepth * std::min(1.0, t / std::max(envelope.attack * 4, 1e-3));
            f *= std::pow(2.0, depth * std::sin(kTwoPi * voice.vibratoRate * t) / 12);
        }
        // Summing the phase step by step keeps the wave continuous while the frequency changes.
        phase += kTwoPi * f / rate;
        Add(first + i, gain * Level(t, duration, envelope) * Shape(voice.wave, phase, t));
    }
}

void Synth::Noise(double start, double duration, double gain, double brightness, Envelope envelope) {
    const long first = Onset(start);
    const long count = std::lround((duration + envelope.release) * rate);
    double low = 0;
    for (long i = 0; i < count; ++i) {
        // The generator's state carries on between calls, so the order of noises affects their
        // samples.
        noise = noise * 1664525u + 1013904223u;
        double white = (noise >> 8) / 8388608.0 - 1.0;
        // A simple low-pass filter: near 1 the noise passes almost unchanged, near 0 it turns
        // dull.
        low += brightness * (white - low);
        Add(first + i, gain * Level(static_cast<double>(i) / rate, duration, envelope) * low);
    }
}

void Synth::Kick(double start, double gain) {
    Note(start, 0.02, 150, gain, {Wave::Sine, {0.002, 0.12, 0.0, 0.12}, 45});
    Noise(start, 0.005, gain * 0.2, 0.5, {0.001, 0.01, 0.0, 0.01});
}

void Synth::Snare(double start, double gain) {
    Noise(start, 0.02, gain, 0.6, {0.001, 0.12, 0.0, 0.1});
    Note(start, 0.02, 220, gain * 0.4, {Wave::Triangle, {0.001, 0.06, 0.0, 0.05}, 160});
}

void Synth::Hat(double start, double gain) {
    Noise(start, 0.01, gain, 0.95, {0.001, 0.04, 0.0, 0.03});
}

Rendered Synth::Finish(double peak) const {
    double loudest = 0;
    for (double v : buffer) loudest = std::max(loudest, std::abs(v));
    // A silent buffer stays silent instead of dividing by zero.
    double scale = loudest > 0 ? peak / loudest : 0;
    Rendered out{std::vector<float>(buffer.size()), onsets};
    for (size_t i = 0; i < buffer.size(); ++i) out.samples[i] = static_cast<float>(buffer[i] * scale);
    // Parts are added one after another, not in order of time. Equal onsets remain, such as the
    // two a kick records.
    std::sort(out.onsets.begin(), out.onsets.end());
    return out;
}

}  // namespace content::sounds
