#include "Music.h"

#include "Biquad.h"
#include "Instruments.h"
#include "LoopBuffer.h"
#include "Random.h"
#include "Reverb.h"
#include "Score.h"

#include <cstdint>
#include <cstdlib>

namespace {
std::size_t frameOf(int step)
{
    return static_cast<std::size_t>(step) * Score::kFramesPerStep;
}

float secondsOf(int steps)
{
    return static_cast<float>(steps * Score::stepSeconds());
}

void renderLead(LoopBuffer& out)
{
    const auto notes = Score::melody();
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const Score::Note& n = notes[k];
        // Legato: a quick slur from the previous note when it runs straight into this one by a
        // step (up to a minor third); leaps are articulated.
        const Score::Note& prev = notes[(k + notes.size() - 1) % notes.size()];
        const bool joined = (prev.start + prev.length) % Score::kSteps == n.start;
        const int interval = std::abs(prev.pitch - n.pitch);
        const float glide = joined && interval > 0 && interval <= 3 ? static_cast<float>(prev.pitch) : -1.0f;
        const float gate = secondsOf(n.length) - 0.03f;
        Instruments::lead(out, frameOf(n.start), static_cast<float>(n.pitch), glide, gate, n.velocity, -0.05f,
                          0x1EAD0000u + k);
    }
}

void renderHarp(LoopBuffer& out)
{
    const auto notes = Score::arpeggio();
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const Score::Note& n = notes[k];
        // The harp's notes wander gently from side to side.
        const float pan = (k % 4 == 0) ? -0.45f : (k % 4 == 2 ? 0.45f : 0.0f);
        Instruments::pluck(out, frameOf(n.start), static_cast<float>(n.pitch), n.velocity, pan);
    }
}

void renderPad(LoopBuffer& out)
{
    const auto notes = Score::pad();
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const Score::Note& n = notes[k];
        Instruments::pad(out, frameOf(n.start), static_cast<float>(n.pitch), secondsOf(n.length), n.velocity,
                         0x9AD00000u + k);
    }
}

void renderBass(LoopBuffer& out)
{
    for (const Score::Note& n : Score::bass())
        Instruments::bass(out, frameOf(n.start), static_cast<float>(n.pitch), secondsOf(n.length) - 0.03f,
                          n.velocity);
}

void renderDrums(LoopBuffer& out)
{
    std::uint64_t seed = 0xD7E50000u;
    // A player's hand: small deterministic variations in strength on the hats and shaker.
    Random feel(0xFEE1);
    for (Score::Hit h : Score::drums()) {
        const std::size_t frame = frameOf(h.step);
        if (h.drum == Score::Drum::Hat || h.drum == Score::Drum::Shaker)
            h.velocity *= feel.uniform(0.8f, 1.05f);
        switch (h.drum) {
        case Score::Drum::Kick:
            Instruments::kick(out, frame, h.velocity);
            break;
        case Score::Drum::Snare:
            Instruments::snare(out, frame, h.velocity, ++seed);
            break;
        case Score::Drum::Hat:
            Instruments::hat(out, frame, h.velocity, ++seed);
            break;
        case Score::Drum::Shaker:
            Instruments::shaker(out, frame, h.velocity, ++seed);
            break;
        case Score::Drum::Swell:
            Instruments::swell(out, frame, secondsOf(8), h.velocity, ++seed);
            break;
        case Score::Drum::Crash:
            Instruments::crash(out, frame, h.velocity, ++seed);
            break;
        }
    }
}
}

Sound Music::render()
{
    // Three loop-long buffers, reused voice by voice: the voice being rendered, the dry mix and
    // the reverb send.
    LoopBuffer voice(Score::kFrames), dry(Score::kFrames), send(Score::kFrames);

    // Lead, then its dotted-eighth ping-pong echo (made from the lead in place).
    // Levels were balanced by RMS: lead on top, bass and harp next, pad and drums beneath.
    const float leadLevel = 0.75f;
    renderLead(voice);
    dry.mix(voice, leadLevel);
    send.mix(voice, 0.35f * leadLevel);
    PingPongDelay delay(static_cast<std::size_t>(3 * Score::kFramesPerStep), 0.35f, 0.5f);
    voice.processLooped([&delay](float l, float r, float& ol, float& orr) { delay.process(l, r, ol, orr); });
    dry.mix(voice, 0.22f * leadLevel);
    send.mix(voice, 0.3f * leadLevel);

    // The other voices, each with its own reverb send.
    struct Voice {
        void (*render)(LoopBuffer&);
        float level, reverb;
    };
    const Voice voices[] = {{&renderHarp, 0.75f, 0.5f}, {&renderPad, 1.6f, 0.4f}, {&renderBass, 0.9f, 0.0f},
                            {&renderDrums, 0.9f, 0.15f}};
    for (const Voice& v : voices) {
        voice.clear();
        v.render(voice);
        dry.mix(voice, v.level);
        send.mix(voice, v.level * v.reverb);
    }

    // One shared hall.
    Reverb reverb(0.82f, 0.45f);
    send.processLooped([&reverb](float l, float r, float& ol, float& orr) { reverb.process(l, r, ol, orr); });
    dry.mix(send, 0.75f);

    // Remove sub-sonic rumble and any offset, again as a steady-state loop.
    Biquad highLeft, highRight;
    highLeft.setHighpass(28.0f, 0.7f);
    highRight.setHighpass(28.0f, 0.7f);
    dry.processLooped([&](float l, float r, float& ol, float& orr) {
        ol = highLeft.process(l);
        orr = highRight.process(r);
    });

    Sound sound = dry.toSound();
    // Moderate: peaks at -4 dBFS, comfortably under the -3 dBFS ceiling.
    sound.normalisePeak(-4.0f);
    return sound;
}
