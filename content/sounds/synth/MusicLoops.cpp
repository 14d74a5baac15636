#include "content/sounds/synth/MusicLoops.h"

#include "content/sounds/synth/Synth.h"
#include "content/sounds/synth/Wav.h"

namespace content::sounds {

namespace {

struct Style {
    double bpm;
    int bars;
    std::vector<std::vector<int>> chords;  // one per bar, MIDI notes, root first
    std::vector<int> melody;               // one note per eighth over the whole loop, 0 = rest
    bool busy;                             // sixteenth arpeggios and a fuller beat
};

std::vector<float> Render(const Style& style) {
    const double beat = 60.0 / style.bpm;
    const double bar = 4 * beat;
    Synth s(style.bars * bar, true, Wav::kSampleRate);
    for (int b = 0; b < style.bars; ++b) {
        const auto& chord = style.chords[static_cast<size_t>(b) % style.chords.size()];
        double t0 = b * bar;
        // Pad: the chord held over the bar, soft attack.
        for (size_t i = 1; i < chord.size(); ++i)
            s.Note(t0, bar * 0.9, Synth::Midi(chord[i]), 0.07, Wave::Saw, {0.25, 0.5, 0.7, 0.5});
        // Bass on the root.
        for (int q = 0; q < 4; ++q) {
            if (!style.busy && q % 2 == 1) continue;
            int note = chord[0] - 12 + (style.busy && q == 3 ? 7 : 0);
            s.Note(t0 + q * beat, beat * (style.busy ? 0.45 : 0.9), Synth::Midi(note), 0.32, Wave::Triangle,
                   {0.005, 0.15, 0.6, 0.08});
        }
        // Plucked arpeggio through the chord.
        int steps = style.busy ? 16 : 8;
        double step = bar / steps;
        for (int k = 0; k < steps; ++k) {
            int note = chord[1 + static_cast<size_t>(k) % (chord.size() - 1)] + (k % 8 >= 4 ? 12 : 0);
            s.Note(t0 + k * step, step * 0.5, Synth::Midi(note), style.busy ? 0.09 : 0.11, Wave::Bell,
                   {0.002, 0.12, 0.2, 0.15});
        }
        // Drums.
        for (int q = 0; q < 4; ++q) {
            double t = t0 + q * beat;
            if (q % 2 == 0 || style.busy) s.Kick(t, style.busy ? 0.5 : 0.4);
            if (q % 2 == 1) s.Snare(t, style.busy ? 0.22 : 0.14);
            s.Hat(t + beat / 2, 0.07);
            if (style.busy) s.Hat(t + beat / 4 * 3, 0.04);
        }
    }
    const double eighth = beat / 2;
    for (size_t i = 0; i < style.melody.size(); ++i) {
        if (style.melody[i] == 0) continue;
        // A held note lasts until the next one.
        size_t len = 1;
        while (i + len < style.melody.size() && style.melody[i + len] == -1) ++len;
        if (style.melody[i] < 0) continue;
        s.Note(static_cast<double>(i) * eighth, eighth * len * 0.85, Synth::Midi(style.melody[i]), 0.16, Wave::Square,
               {0.01, 0.1, 0.7, 0.12});
    }
    return s.Finish(0.8);
}

Style Menu() {
    // C, A minor, F, G at an easy pace: 8 bars at 100 beats a minute, 19.2 seconds.
    Style st{100, 8, {{48, 60, 64, 67}, {45, 57, 60, 64}, {41, 57, 60, 65}, {43, 59, 62, 67}}, {}, false};
    const int phrase[] = {76, -1, 79, -1, 76, 74, 72, -1,  72, -1, 76, -1, 74, -1, 0, 0,
                          72, -1, 77, -1, 76, 74, 72, -1,  71, -1, 74, -1, 79, -1, 0, 0};
    for (int round = 0; round < 2; ++round)
        for (int n : phrase) st.melody.push_back(n);
    return st;
}

Style Gameplay() {
    // A minor, F, C, G, brisker and busier: 12 bars at 120 beats a minute, 24 seconds.
    Style st{120, 12, {{45, 57, 60, 64}, {41, 57, 60, 65}, {48, 55, 60, 64}, {43, 55, 59, 62}}, {}, true};
    const int phrase[] = {69, 72, 76, -1, 74, 72, 71, -1,  72, -1, 69, -1, 0, 72, 77, 76,
                          76, -1, 72, -1, 79, -1, 76, 74,  74, -1, 71, -1, 67, -1, 0, 0};
    for (int round = 0; round < 3; ++round)
        for (int n : phrase) st.melody.push_back(n);
    return st;
}

}  // namespace

const std::vector<std::string>& MusicLoops::Ids() {
    static const std::vector<std::string> ids = {"menu", "gameplay"};
    return ids;
}

std::optional<std::vector<float>> MusicLoops::Make(const std::string& id) {
    if (id == "menu") return Render(Menu());
    if (id == "gameplay") return Render(Gameplay());
    return std::nullopt;
}

}  // namespace content::sounds
