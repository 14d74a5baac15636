/*
 * Turns two written scores into finished audio loops. Make picks a score and Render parses it
 * completely, chords first and then the tune, before any sound is made, so a faulty score yields
 * nothing rather than half a loop. The Arranger then walks the bars, adding pad, bass, keys and
 * drums for each, and lays the tune over the whole. All parts mix into one looping Synth, whose
 * Finish sets the final loudness. Sections are eight bars long, and their number decides how the
 * accompaniment varies.
 */
#include "content/sounds/synth/MusicLoops.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "content/sounds/synth/Wav.h"
#include "engine/core/Log.h"

namespace content::sounds {

namespace {

// A loop as it is written: the chords bar by bar and the tune in a small
// notation, "A4:2 C5:2 F5:3 E5:1 |": a note name with its octave (or "r" for
// a rest) and its length in units of the bar's grid, bars between "|".
struct Score {
    // Four beats make a bar whatever unitsPerBar says; the grid only sets how finely the tune
    // divides that bar.
    double bpm;
    int unitsPerBar;                       // 8 for eighths, 16 for sixteenths
    std::vector<std::string_view> chords;  // one per bar: "F", "Dm", "Bb", "E"
    std::string_view melody;
    bool lively;  // plucked sixteenths, a fuller beat and a brighter lead
    double peak;  // the loudest sample: the calm loop sits lower
};

struct Chord {
    int root = 0;  // pitch class, 0 = C
    // Root, third and fifth without octaves; each part of the Arranger puts them in its own
    // register through InRange.
    std::array<int, 3> tones{};
};

// Reads a letter and an optional sign off the front of `text` and leaves the rest for the caller:
// "Bb4" gives 10 and leaves "4". The place of a letter in kNames is its number of semitones above
// C, the spaces standing for the black keys.
std::optional<int> PitchClass(std::string_view& text) {
    static constexpr std::string_view kNames = "C D EF G A B";
    if (text.empty()) return std::nullopt;
    const auto at = kNames.find(text.front());
    // A space would be found in kNames too, so it has to be turned away separately.
    if (at == std::string_view::npos || text.front() == ' ') return std::nullopt;
    int pc = static_cast<int>(at);
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '#' || text.front() == 'b')) {
        pc += text.front() == '#' ? 1 : -1;
        text.remove_prefix(1);
    }
    // Keeps the result within 0 to 11 when a sign crosses the end of the octave: Cb is -1 and
    // becomes 11, B# is 12 and becomes 0.
    return (pc + 12) % 12;
}

// Knows major and minor triads only; anything left after the root other than "m" is refused. "Dm"
// gives 2, 5 and 9; "Bb" gives 10, 2 and 5, wrapped past 12.
std::optional<Chord> ParseChord(std::string_view text) {
    const auto root = PitchClass(text);
    if (!root || (text != "" && text != "m")) return std::nullopt;
    const int third = text == "m" ? 3 : 4;
    return Chord{*root, {*root, (*root + third) % 12, (*root + 7) % 12}};
}

// "A4" is MIDI 69.
std::optional<int> ParseNote(std::string_view text) {
    // Exactly one octave digit from 1 to 7 must follow the name. "A4" is 9 + 12 * 5 = 69, and the
    // lowest note, C1, is 24, so no real note collides with the 0 that marks a rest.
    const auto pc = PitchClass(text);
    if (!pc || text.size() != 1 || text.front() < '1' || text.front() > '7') return std::nullopt;
    return *pc + 12 * (text.front() - '0' + 1);
}

// The pitch class placed in the octave from `low` up.
int InRange(int pitchClass, int low) {
    // The result lies from `low` to `low` + 11. The second % is needed because the first keeps the
    // sign: for C above 55, -55 % 12 is -7, which becomes 5 and gives 60.
    return low + ((pitchClass - low) % 12 + 12) % 12;
}

struct Tune {
    struct Note {
        int unit;  // from the start of the loop
        int length;
        int midi;  // 0 for a rest
    };
    std::vector<Note> notes;
};

// Places the notes one after another on the grid and checks the bars as it goes. Tokens must be
// parted by spaces, also where two string literals of a score join, or "|" and the next note would
// be read as one word. Since each bar must be exactly full at its "|", a note cannot be held
// across a bar line.
std::optional<Tune> ParseTune(const Score& score) {
    Tune tune;
    int unit = 0, bar = 0, barStart = 0;
    std::string_view rest = score.melody;
    while (!rest.empty()) {
        const auto end = std::min(rest.find(' '), rest.size());
        const auto token = rest.substr(0, end);
        // Skips the space as well, but never past the end, where the last token has none after it.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (token.empty()) continue;
        if (token == "|") {
            // For eight units, "A4:2 C5:2 F5:3 E5:1 |" passes with 2 + 2 + 3 + 1.
            if (unit - barStart != score.unitsPerBar) {
                engine::Log::Error("sounds: bar " + std::to_string(bar + 1) + " of the tune lasts " +
                                   std::to_string(unit - barStart) + " units, not " +
                                   std::to_string(score.unitsPerBar));
                return std::nullopt;
            }
            ++bar;
            barStart = unit;
            continue;
        }
        const auto colon = token.find(':');
        const auto name = token.substr(0, colon);
        // A missing colon, or a length atoi cannot read, becomes 0 and is refused below together
        // with unknown names.
        const int length =
            colon == std::string_view::npos ? 0 : std::atoi(std::string(token.substr(colon + 1)).c_str());
        const auto midi = name == "r" ? std::optional<int>(0) : ParseNote(name);
        if (!midi || length <= 0) {
            engine::Log::Error("sounds: cannot read \"" + std::string(token) + "\" in bar " + std::to_string(bar + 1));
            return std::nullopt;
        }
        tune.notes.push_back({unit, length, *midi});
        unit += length;
    }
    // The first test catches notes after the last "|", the second a tune that is longer or shorter
    // than the chords. The Arranger sizes the loop by the chords alone, so the two must agree.
    if (unit != barStart || bar != static_cast<int>(score.chords.size())) {
        engine::Log::Error("sounds: the tune has " + std::to_string(bar) + " whole bars for " +
                           std::to_string(score.chords.size()) + " chords");
        return std::nullopt;
    }
    return tune;
}

// Plays one parsed score into its own Synth. It keeps a reference to the score, which must outlive
// it; the two scores here are constants of the whole program.
class Arranger {
public:
    // Members are initialised in the order they are declared, and each relies on those before it:
    // beat gives bar, and bar with the number of chords gives the length of the buffer. For the
    // menu that is 24 bars of 4 * 60 / 84 seconds, about 68.6.
    Arranger(const Score& given, std::vector<Chord> bars)
        : score(given),
          chords(std::move(bars)),
          beat(60.0 / score.bpm),
          bar(4 * beat),
          synth(static_cast<double>(chords.size()) * bar, true, Wav::kSampleRate) {}

    Rendered Play(const Tune& tune) {
        for (std::size_t b = 0; b < chords.size(); ++b) {
            const double t0 = static_cast<double>(b) * bar;
            const int section = static_cast<int>(b / 8);
            const bool last = b + 1 == chords.size();
            Pad(t0, chords[b]);
            // The chord after the last bar is the first one again, so the bass leads across the
            // seam of the loop.
            Bass(t0, chords[b], chords[(b + 1) % chords.size()], section);
            Keys(t0, chords[b], section);
            Drums(t0, section, b % 8 == 0, last);
        }
        Melody(tune);
        return synth.Finish(score.peak);
    }

private:
    // Putting each tone in the octave from 55 keeps successive chords close together instead of
    // jumping with the root. F comes out as 65, 57 and 60.
    void Pad(double t0, const Chord& chord) {
        const Voice pad{Wave::Saw, score.lively ? Envelope{0.2, 0.4, 0.7, 0.45} : Envelope{0.45, 0.6, 0.75, 0.8}};
        for (int pc : chord.tones)
            synth.Note(t0, bar * 0.92, Synth::Midi(InRange(pc, 55)), score.lively ? 0.03 : 0.045, pad);
    }

    void Bass(double t0, const Chord& chord, const Chord& next, int section) {
        // The root lies from 40 to 51, so the fifth reaches 58 at most.
        const int root = InRange(chord.root, 40), fifth = root + 7;
        if (score.lively) {
            // Driving eighths with octave leaps.
            const Voice pluck{Wave::Triangle, {0.006, 0.08, 0.55, 0.05}};
            // One entry for each eighth of the bar; the odd ones, off the beat, are played softer.
            const int pattern[] = {root, root, root + 12, root, root, fifth, root + 12, root};
            for (int e = 0; e < 8; ++e)
                synth.Note(t0 + e * beat / 2, beat * 0.32, Synth::Midi(pattern[e]), e % 2 ? 0.22 : 0.3, pluck);
            return;
        }
        const Voice round{Wave::Triangle, {0.012, 0.3, 0.6, 0.12}};
        synth.Note(t0, beat * 1.4, Synth::Midi(root), 0.32, round);
        synth.Note(t0 + 1.5 * beat, beat * 0.4, Synth::Midi(fifth), 0.24, round);
        synth.Note(t0 + 2 * beat, beat * (section == 1 ? 1.4 : 1.9), Synth::Midi(root), 0.3, round);
        // Later sections walk up to the next chord.
        if (section >= 1) {
            const int target = InRange(next.root, 40);
            // The step is a semitone from the target on the side of the present root: from G (43)
            // to Bb (46) it plays 45, from D (50) to Bb it plays 47. With the same chord twice it
            // plays the semitone above.
            synth.Note(t0 + 3.5 * beat, beat * 0.4, Synth::Midi(target + (target > root ? -1 : 1)), 0.22, round);
        }
    }

    // Broken chords: calm eighths in the menu, plucked sixteenths in play.
    void Keys(double t0, const Chord& chord, int section) {
        std::array<int, 4> notes{};
        for (int i = 0; i < 3; ++i) notes[i] = InRange(chord.tones[i], 60);
        // Sorts only the three tones already filled in, so that the order below runs by pitch and
        // the fourth note is the lowest an octave up. F gives 60, 65, 69 and 72.
        std::sort(notes.begin(), notes.begin() + 3);
        notes[3] = notes[0] + 12;
        const int steps = score.lively ? 16 : 8;
        const double step = bar / steps;
        // Indexes into the sorted notes, up and back down; with sixteen steps the figure runs
        // twice.
        const int order[] = {0, 1, 2, 3, 2, 1, 2, 1};
        const Voice bell{Wave::Bell, {0.004, 0.25, 0.2, score.lively ? 0.08 : 0.3}};
        for (int k = 0; k < steps; ++k) {
            if (!score.lively && section == 0 && k % 2 == 1) continue;  // the first section leaves room
            // The second half of a lively bar repeats the figure an octave higher.
            const int note = notes[order[k % 8]] + (score.lively && k >= 8 ? 12 : 0);
            const double gain = score.lively ? (section == 3 ? 0.075 : 0.055) : 0.07;
            synth.Note(t0 + k * step, step * 0.6, Synth::Midi(note), gain, bell);
        }
    }

    void Brush(double t, double gain) { synth.Noise(t, 0.03, gain, 0.3, {0.004, 0.14, 0.0, 0.12}); }
    void Clap(double t, double gain) {
        // Three bursts 11 milliseconds apart are heard as one ragged clap.
        for (int i = 0; i < 3; ++i) synth.Noise(t + i * 0.011, 0.004, gain, 0.7, {0.001, 0.03, 0.0, 0.05});
    }
    void Crash(double t, double gain) { synth.Noise(t, 0.05, gain, 0.9, {0.002, 1.1, 0.0, 0.4}); }

    // The section adds layers to a steady beat. The calm loop gets soft sixteenths in section 1
    // and hats on the beat in section 2; the lively one gets sixteenth hats from section 1 and a
    // kick on each beat with claps in section 3.
    void Drums(double t0, int section, bool sectionStart, bool lastBar) {
        if (!score.lively) {
            for (int q = 0; q < 4; ++q) {
                const double t = t0 + q * beat;
                if (q % 2 == 0) synth.Kick(t, 0.32);
                if (q % 2 == 1) Brush(t, 0.1);
                synth.Hat(t + beat / 2, 0.045);
                if (section == 2) synth.Hat(t, 0.025);
                if (section == 1)
                    for (int s = 0; s < 4; ++s) synth.Noise(t + s * beat / 4, 0.01, 0.018, 0.8, {0.003, 0.05, 0, 0.04});
            }
            if (lastBar) Brush(t0 + 3.5 * beat, 0.07);  // a lift back into the first bar
            return;
        }
        if (sectionStart) Crash(t0, 0.09);
        for (int q = 0; q < 4; ++q) {
            const double t = t0 + q * beat;
            if (q % 2 == 0 || section == 3) synth.Kick(t, 0.46);
            if (q == 1) synth.Kick(t + beat / 2, 0.32);
            // In the last bar the fourth beat is left to the snare run, whose first stroke falls
            // at the same moment.
            if (q % 2 == 1 && !(lastBar && q == 3)) synth.Snare(t, 0.2);
            if (q % 2 == 1 && section == 3) Clap(t, 0.1);
            synth.Hat(t + beat / 2, 0.07);
            if (section >= 1) synth.Hat(t + beat / 4, 0.035), synth.Hat(t + beat * 3 / 4, 0.035);
        }
        // A snare run back into the first bar.
        if (lastBar)
            for (int s = 0; s < 4; ++s) synth.Snare(t0 + 3 * beat + s * beat / 4, 0.09 + s * 0.03);
    }

    void Melody(const Tune& tune) {
        // Seconds for one step of the grid: 2 / 16 = 0.125 in the lively loop. Starts are counted
        // from the beginning of the loop, so rounding does not add up from note to note.
        const double unit = bar / score.unitsPerBar;
        const Voice lead = score.lively ? Voice{Wave::Square, {0.012, 0.12, 0.7, 0.09}, 0, 5.5, 0.12}
                                        : Voice{Wave::Sine, {0.045, 0.25, 0.8, 0.2}, 0, 4.8, 0.18};
        const Voice shadow{Wave::Triangle, {0.05, 0.3, 0.6, 0.2}};
        for (const auto& note : tune.notes) {
            if (note.midi == 0) continue;
            // Let go a little before the written end, so that repeated notes are heard as
            // separate.
            const double start = note.unit * unit, held = note.length * unit * (score.lively ? 0.82 : 0.92);
            synth.Note(start, held, Synth::Midi(note.midi), score.lively ? 0.15 : 0.22, lead);
            // A quiet octave below gives the calm tune body.
            if (!score.lively) synth.Note(start, held, Synth::Midi(note.midi - 12), 0.05, shadow);
        }
    }

    const Score& score;
    std::vector<Chord> chords;
    double beat, bar;
    Synth synth;
};

// Tells failure by an empty result; the reason has been logged where it was found. Each call
// builds a fresh Arranger, so nothing carries over from one loop to the next.
std::optional<Rendered> Render(const Score& score) {
    std::vector<Chord> chords;
    for (std::size_t b = 0; b < score.chords.size(); ++b) {
        const auto chord = ParseChord(score.chords[b]);
        if (!chord) {
            engine::Log::Error("sounds: cannot read the chord \"" + std::string(score.chords[b]) + "\" of bar " +
                               std::to_string(b + 1));
            return std::nullopt;
        }
        chords.push_back(*chord);
    }
    const auto tune = ParseTune(score);
    if (!tune) return std::nullopt;
    return Arranger(score, std::move(chords)).Play(*tune);
}

// F major at an easy walk, 24 bars at 84 beats a minute (68.6 seconds): a
// tune, its answer a little higher, and the tune again turning home.
const Score kMenu{84,
                  8,
                  {"F",  "Dm", "Bb", "C", "F",  "Am", "Bb", "C",  //
                   "Dm", "Bb", "F",  "C", "Gm", "Bb", "C",  "C",  //
                   "F",  "Dm", "Bb", "C", "Dm", "Bb", "Gm", "C"},
                  "A4:2 C5:2 F5:3 E5:1 | D5:4 r:2 C5:1 D5:1 | F5:2 D5:2 Bb4:3 C5:1 | C5:6 r:2 | "
                  "A4:2 C5:2 F5:2 G5:2 | A5:3 G5:1 E5:4 | F5:2 D5:2 G5:2 F5:1 D5:1 | E5:6 r:2 | "
                  "F5:3 E5:1 D5:2 A4:2 | Bb4:2 D5:2 F5:4 | A5:3 G5:1 F5:2 C5:2 | E5:4 G5:2 E5:2 | "
                  "D5:3 C5:1 Bb4:2 D5:2 | F5:3 E5:1 D5:2 F5:2 | G5:4 F5:2 E5:2 | C5:6 r:2 | "
                  "A4:2 C5:2 F5:3 E5:1 | D5:4 r:2 E5:1 F5:1 | G5:2 F5:2 D5:3 C5:1 | C5:4 r:2 C5:1 D5:1 | "
                  "F5:3 E5:1 D5:2 A4:2 | Bb4:2 D5:2 F5:2 G5:2 | A5:3 G5:1 F5:2 D5:2 | E5:4 r:4 |",
                  false,
                  0.5};

// A minor with drive, 32 bars at 120 beats a minute (64 seconds): the tune,
// a soaring answer, the tune again, and a climbing bridge that lands on E to
// fall back into the first bar.
const Score kGameplay{
    120,
    16,
    {"Am", "F",  "C",  "G",  "Am", "F",  "C", "E",  //
     "F",  "G",  "Em", "Am", "Dm", "G",  "C", "E",  //
     "Am", "F",  "C",  "G",  "Am", "F",  "C", "E",  //
     "Dm", "Em", "F",  "G",  "Dm", "Em", "F", "E"},
    "A4:2 C5:2 E5:4 D5:2 C5:2 E5:4 | F5:4 E5:2 C5:2 A4:6 r:2 | G4:2 C5:2 E5:4 D5:2 E5:2 G5:4 | D5:8 B4:4 r:4 | "
    "A4:2 C5:2 E5:4 A5:4 G5:2 E5:2 | F5:4 A5:4 G5:2 F5:2 E5:4 | E5:2 G5:2 C6:4 B5:2 A5:2 G5:4 | G#5:8 E5:4 r:4 | "
    "C6:6 A5:2 F5:4 A5:4 | B5:6 G5:2 D5:4 G5:4 | B5:4 G5:2 E5:2 B4:4 E5:4 | C6:8 A5:4 r:4 | "
    "A5:4 F5:2 D5:2 F5:4 A5:4 | G5:4 D5:2 B4:2 D5:4 G5:4 | E5:4 G5:4 C6:4 E6:4 | D6:4 B5:4 G#5:8 | "
    "A4:2 C5:2 E5:4 D5:2 C5:2 E5:4 | F5:4 E5:2 C5:2 A4:6 r:2 | G4:2 C5:2 E5:4 D5:2 E5:2 G5:4 | D5:8 B4:4 r:4 | "
    "A4:2 C5:2 E5:4 A5:4 G5:2 E5:2 | F5:4 A5:4 G5:2 F5:2 E5:4 | E5:2 G5:2 C6:4 B5:2 A5:2 G5:4 | E5:8 r:8 | "
    "r:2 F5:2 A5:2 D6:2 C6:4 A5:4 | r:2 G5:2 B5:2 E6:2 D6:4 B5:4 | C6:2 A5:2 F5:2 A5:2 C6:2 A5:2 F5:2 A5:2 | "
    "D6:2 B5:2 G5:2 B5:2 D6:2 B5:2 G5:2 B5:2 | A5:4 D6:4 F6:4 D6:4 | G5:4 B5:4 E6:4 B5:4 | A5:4 C6:4 F6:4 E6:4 | "
    "E6:6 D6:2 B5:4 G#5:4 |",
    true,
    0.8};

}  // namespace

// These ids must match the ones Make compares with; a new loop needs an entry in both.
const std::vector<std::string>& MusicLoops::Ids() {
    static const std::vector<std::string> ids = {"menu", "gameplay"};
    return ids;
}

// Renders anew on each call; nothing is kept.
std::optional<Rendered> MusicLoops::Make(const std::string& id) {
    if (id == "menu") return Render(kMenu);
    if (id == "gameplay") return Render(kGameplay);
    return std::nullopt;
}

}  // namespace content::sounds
