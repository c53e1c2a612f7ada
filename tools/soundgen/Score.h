#pragma once

#include "Sound.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The background music as data: D minor (Aeolian, with the major dominant A and a Dorian
// sixth over G minor), 108 BPM, 4/4, 16 bars = 64 beats = 35.56 s, looped.
//   | Dm | Bb | F  | C  | Dm | Bb | Gm | A  |   A (1-4): lead, harp, pad, long bass notes, shaker,
//   | Gm | Bb | F  | C  | Gm | Bb | C  | A  |     a soft kick; A' (5-8): bass groove, kick, hats;
//                                                 B (9-16): higher melody up to D6, soft snare.
// A cymbal swell leads into B; the last bar's A major turns back to Dm at the loop point.
// Times are in sixteenth-note steps from the start of the loop.
class Score {
public:
    static constexpr int kBpm = 108;
    static constexpr int kBars = 16;
    static constexpr int kBeatsPerBar = 4;
    static constexpr int kStepsPerBeat = 4;
    static constexpr int kStepsPerBar = kBeatsPerBar * kStepsPerBeat;
    static constexpr int kSteps = kBars * kStepsPerBar;
    // 44100 * 60 / (108 * 4) = 6125 exactly, so the loop is a whole number of samples per step.
    static constexpr int kFramesPerStep = Sound::kRate * 60 / (kBpm * kStepsPerBeat);
    static_assert(Sound::kRate * 60 % (kBpm * kStepsPerBeat) == 0, "a step must be whole samples");
    static constexpr std::size_t kFrames = static_cast<std::size_t>(kSteps) * kFramesPerStep;

    static double stepSeconds() { return static_cast<double>(kFramesPerStep) / Sound::kRate; }

    struct Note {
        int pitch;      // MIDI note number
        int start;      // step
        int length;     // steps
        float velocity; // 0..1
    };

    struct Chord {
        std::string name;
        int bassRoot;                // MIDI, octave 1-2
        std::array<int, 3> voicing; // close voicing around middle C, ascending
    };

    enum class Drum { Kick, Snare, Hat, Shaker, Swell, Crash };
    struct Hit {
        Drum drum;
        int step;
        float velocity;
    };

    // One chord per bar.
    static const std::vector<Chord>& chords();
    static std::vector<Note> melody();
    static std::vector<Note> bass();
    static std::vector<Note> arpeggio();
    // The pad: the chord voicing plus the root an octave above the bass, one bar each.
    static std::vector<Note> pad();
    static std::vector<Hit> drums();
};
