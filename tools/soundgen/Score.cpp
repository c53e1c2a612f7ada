#include "Score.h"

#include <stdexcept>

namespace {
// Note names as MIDI numbers.
enum : int {
    Bb1 = 34, C2 = 36, D2 = 38, F2 = 41, G2 = 43, A2 = 45,
    C4 = 60, Cs4 = 61, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, Bb4 = 70,
    C5 = 72, Cs5 = 73, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, Bb5 = 82, C6 = 84, D6 = 86,
};

const int kSection2 = 4;  // first bar of A' (0-based)
const int kSectionB = 8;  // first bar of B

// The melody: {pitch, eighths}, eight eighths per bar; strong beats sit on chord tones.
const int kMelody[][2] = {
    // A: 1 Dm
    {A4, 2}, {D5, 2}, {E5, 1}, {F5, 1}, {E5, 1}, {D5, 1},
    // 2 Bb
    {D5, 3}, {C5, 1}, {Bb4, 4},
    // 3 F
    {A4, 2}, {C5, 2}, {F5, 3}, {E5, 1},
    // 4 C
    {E5, 3}, {D5, 1}, {C5, 4},
    // A': 5 Dm
    {A4, 2}, {D5, 2}, {F5, 2}, {A5, 2},
    // 6 Bb
    {Bb5, 2}, {A5, 1}, {G5, 1}, {F5, 2}, {D5, 2},
    // 7 Gm (the E is the Dorian sixth, leading on to the A chord)
    {G5, 2}, {F5, 1}, {E5, 1}, {D5, 2}, {E5, 2},
    // 8 A
    {Cs5, 4}, {A4, 4},
    // B: 9 Gm
    {D5, 2}, {G5, 3}, {A5, 1}, {Bb5, 2},
    // 10 Bb
    {Bb5, 3}, {A5, 1}, {F5, 2}, {D5, 2},
    // 11 F
    {C5, 2}, {F5, 2}, {A5, 3}, {G5, 1},
    // 12 C
    {G5, 3}, {E5, 1}, {C5, 2}, {D5, 2},
    // 13 Gm
    {D5, 2}, {Bb4, 1}, {D5, 1}, {G5, 2}, {Bb5, 2},
    // 14 Bb (the climax: up to D6)
    {D6, 3}, {C6, 1}, {Bb5, 2}, {F5, 2},
    // 15 C (the Bb falls onto the A chord's root)
    {E5, 2}, {G5, 2}, {C6, 3}, {Bb5, 1},
    // 16 A, back to the top
    {A5, 4}, {E5, 2}, {Cs5, 2},
};

// Bass rhythm {offset, length, degree} in steps; degree 0 = root, 7 = fifth, 12 = octave.
const int kBassCalm[][3] = {{0, 12, 0}, {12, 4, 7}};
const int kBassGroove[][3] = {{0, 6, 0}, {6, 2, 0}, {8, 4, 7}, {12, 2, 12}, {14, 2, 7}};

// The harp: eighths over the voicing (index 0..2, +3 = an octave up).
const int kArpeggio[8] = {0, 1, 2, 3, 4, 3, 2, 1};
}

const std::vector<Score::Chord>& Score::chords()
{
    static const std::vector<Chord> chords = [] {
        const Chord Dm{"Dm", D2, {D4, F4, A4}};
        const Chord Bb{"Bb", Bb1, {D4, F4, Bb4}};
        const Chord F{"F", F2, {C4, F4, A4}};
        const Chord C{"C", C2, {C4, E4, G4}};
        const Chord Gm{"Gm", G2, {D4, G4, Bb4}};
        const Chord A{"A", A2, {Cs4, E4, A4}};
        // i VI III VII | i VI iv V || iv VI III VII | iv VI VII V
        return std::vector<Chord>{Dm, Bb, F, C, Dm, Bb, Gm, A, Gm, Bb, F, C, Gm, Bb, C, A};
    }();
    return chords;
}

std::vector<Score::Note> Score::melody()
{
    std::vector<Note> notes;
    int step = 0;
    for (const auto& n : kMelody) {
        const int length = n[1] * 2;
        // Downbeats a little stronger, off-beat eighths a little softer.
        const float velocity = step % kStepsPerBar == 0 ? 1.0f : (step % kStepsPerBeat == 0 ? 0.9f : 0.8f);
        if (n[0] > 0)
            notes.push_back({n[0], step, length, velocity});
        step += length;
        if (step % kStepsPerBar != 0 && (step / kStepsPerBar) != ((step - length) / kStepsPerBar))
            throw std::logic_error("Score: a melody note crosses a bar line");
    }
    if (step != kSteps)
        throw std::logic_error("Score: the melody does not fill the loop");
    return notes;
}

std::vector<Score::Note> Score::bass()
{
    std::vector<Note> notes;
    const auto& bars = chords();
    for (int bar = 0; bar < kBars; ++bar) {
        const int root = bars[static_cast<std::size_t>(bar)].bassRoot;
        const int base = bar * kStepsPerBar;
        if (bar < kSection2) {
            for (const auto& b : kBassCalm)
                notes.push_back({root + b[2], base + b[0], b[1], b[0] == 0 ? 0.75f : 0.6f});
        } else {
            for (const auto& b : kBassGroove)
                notes.push_back({root + b[2], base + b[0], b[1], b[0] == 0 ? 1.0f : (b[0] % 4 == 0 ? 0.85f : 0.7f)});
        }
    }
    return notes;
}

std::vector<Score::Note> Score::arpeggio()
{
    std::vector<Note> notes;
    const auto& bars = chords();
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& v = bars[static_cast<std::size_t>(bar)].voicing;
        for (int i = 0; i < 8; ++i) {
            const int index = kArpeggio[i];
            const int pitch = v[static_cast<std::size_t>(index % 3)] + 12 * (index / 3);
            const float velocity = (i % 2 == 0 ? 0.9f : 0.7f) * (bar < kSection2 ? 1.0f : 0.85f);
            notes.push_back({pitch, bar * kStepsPerBar + 2 * i, 2, velocity});
        }
    }
    return notes;
}

std::vector<Score::Note> Score::pad()
{
    std::vector<Note> notes;
    const auto& bars = chords();
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = bars[static_cast<std::size_t>(bar)];
        const int start = bar * kStepsPerBar;
        notes.push_back({c.bassRoot + 12, start, kStepsPerBar, 0.6f});
        for (int pitch : c.voicing)
            notes.push_back({pitch, start, kStepsPerBar, 0.8f});
    }
    return notes;
}

std::vector<Score::Hit> Score::drums()
{
    std::vector<Hit> hits;
    for (int bar = 0; bar < kBars; ++bar) {
        const int base = bar * kStepsPerBar;
        const bool calm = bar < kSection2;
        const bool chorus = bar >= kSectionB;
        // Kick: the downbeat, then beats 1 and 3, with a pickup before beat 3 in B.
        hits.push_back({Drum::Kick, base, calm ? 0.6f : 0.9f});
        if (!calm)
            hits.push_back({Drum::Kick, base + 8, 0.75f});
        if (chorus && bar % 2 == 1)
            hits.push_back({Drum::Kick, base + 6, 0.45f});
        // Soft snare on 2 and 4 in B.
        if (chorus) {
            hits.push_back({Drum::Snare, base + 4, 0.8f});
            hits.push_back({Drum::Snare, base + 12, 0.85f});
        }
        // Closed hat on the off-beat eighths.
        if (!calm)
            for (int s = 2; s < kStepsPerBar; s += 4)
                hits.push_back({Drum::Hat, base + s, chorus ? 0.9f : 0.75f});
        // Shaker on every sixteenth, accented on the off-beat eighths.
        static const float kShake[4] = {0.45f, 0.3f, 0.8f, 0.35f};
        for (int s = 0; s < kStepsPerBar; ++s)
            hits.push_back({Drum::Shaker, base + s, kShake[s % 4] * (calm ? 0.8f : 1.0f)});
    }
    // A cymbal swell into B and a soft crash on its first beat.
    hits.push_back({Drum::Swell, kSectionB * kStepsPerBar - 8, 0.8f});
    hits.push_back({Drum::Crash, kSectionB * kStepsPerBar, 0.7f});
    return hits;
}
