/*
 * Synthesises each voice sample by sample: sines, saws or filtered noise are shaped by an
 * envelope, scaled by velocity and a fixed level, and added to what the buffer already holds.
 * Phases, filters and generators are locals, so nothing carries over from one call to the next,
 * and notes may overlap freely. The frame index simply runs on past the loop end, since
 * LoopBuffer::add wraps it. Rendering stops dead after the computed frame count, so every envelope
 * has to reach zero by then or the note ends in a click.
 */
#include "Instruments.h"

#include "Biquad.h"
#include "Envelope.h"
#include "Noise.h"
#include "Oscillator.h"
#include "Random.h"
#include "Synth.h"

#include <cmath>

namespace {
// Multiplied by the sample index to get the time, not summed, so rounding errors don't build up
// over a long note.
const float kDt = 1.0f / Sound::kRate;

// Rounds to the nearest frame. The length must not be negative: the cast to an unsigned type would
// turn it into a huge loop count.
std::size_t framesOf(float seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * Sound::kRate));
}

void addPanned(LoopBuffer& out, std::size_t frame, float value, float pan)
{
    float l = 0.0f, r = 0.0f;
    Synth::pan(pan, l, r);
    out.add(frame, value * l, value * r);
}
}

// Additive synthesis: one running phase, counted in cycles, drives all the harmonics, so they stay
// locked together through glide and vibrato. The tail lasts 0.16 s beyond the gate.
void Instruments::lead(LoopBuffer& out, std::size_t frame, float pitch, float glideFrom, float gate,
                       float velocity, float pan, std::uint64_t seed)
{
    static const float kHarmonics[6] = {1.0f, 0.42f, 0.24f, 0.11f, 0.06f, 0.03f};
    const Envelope env(0.035f, 0.25f, 0.72f, 0.16f);
    const float glideTime = 0.035f;
    Noise noise(seed);
    Biquad breath;
    // The breath noise is centred on the third harmonic of the target pitch, so it follows the
    // note but not the glide.
    breath.setBandpass(Synth::midiToHz(pitch) * 3.0f, 1.5f);
    float pl = 0.0f, pr = 0.0f;
    Synth::pan(pan, pl, pr);
    double phase = 0.0;
    float hz = 0.0f;
    const std::size_t n = framesOf(env.length(gate));
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        // The pitch (glide and vibrato) moves slowly: it is updated every 8 samples.
        if (i % 8 == 0) {
            // In semitones, so the glide is even to the ear. From 60 to 62, p starts at 62 + (60 -
            // 62) * 1 = 60 and arrives at 62 after 35 ms.
            float p = pitch;
            if (glideFrom > 0.0f)
                p += (glideFrom - pitch) * (1.0f - Synth::smoothstep(0.0f, glideTime, t));
            // Vibrato fades in after the note has settled.
            p += 0.16f * Synth::smoothstep(0.18f, 0.5f, t) * Synth::sine(5.2 * t);
            hz = Synth::midiToHz(p);
        }
        // Summing the increments keeps the waveform continuous when hz changes; computing hz * t
        // afresh would make the phase jump at each update.
        phase += static_cast<double>(hz) / Sound::kRate;
        // The upper harmonics flare a little at the attack ("chiff"), then settle.
        const float chiff = 1.0f + 0.8f * Synth::decay(t, 0.04f);
        float v = 0.0f;
        for (int h = 0; h < 6; ++h) {
            // Harmonics rise in order, so the first one too high ends the loop. At 4000 Hz the
            // fourth (16000) still sounds and the fifth (20000) is dropped, which keeps the voice
            // clear of aliasing.
            if (hz * static_cast<float>(h + 1) > 16000.0f)
                break;
            v += kHarmonics[h] * (h == 0 ? 1.0f : chiff) * Synth::sine(phase * (h + 1));
        }
        v += 0.25f * Synth::decay(t, 0.06f) * breath.process(noise.white());
        const float a = env.at(t, gate) * velocity * 0.5f;
        out.add(frame + i, v * a * pl, v * a * pr);
    }
}

void Instruments::pluck(LoopBuffer& out, std::size_t frame, float pitch, float velocity, float pan)
{
    const float hz = Synth::midiToHz(pitch);
    const float length = 1.2f;
    const std::size_t n = framesOf(length);
    float pl = 0.0f, pr = 0.0f;
    Synth::pan(pan, pl, pr);
    // Harmonic h starts at 1/h^1.3 (even ones a little weaker) and decays with a time constant
    // of 0.55 s / h^0.8. Each is a damped two-pole resonator, y[n] = 2 r cos(w) y[n-1] - r^2 y[n-2],
    // which rings as exactly such an exponentially decaying sine.
    const int kHarmonics = 6;
    double c1[kHarmonics], c2[kHarmonics], y1[kHarmonics], y2[kHarmonics];
    int count = 0;
    for (int h = 1; h <= kHarmonics; ++h) {
        const double w = Synth::kTwoPi * static_cast<double>(hz) * h / Sound::kRate;
        // Stops at 0.4 of the sample rate, short of aliasing. High notes thus fill fewer than six
        // slots; the rest stay uninitialised and must only be reached through count.
        if (w > 0.8 * Synth::kPi)
            break;
        // The decay per sample. The second harmonic has a time constant of 0.55 / 2^0.8, about
        // 0.32 s.
        const double r = std::exp(-std::pow(static_cast<double>(h), 0.8) / (0.55 * Sound::kRate));
        // For h = 2 this is 0.406 * 0.7, about 0.28 of the fundamental.
        const double amp = 1.0 / std::pow(static_cast<double>(h), 1.3) * (h % 2 == 0 ? 0.7 : 1.0);
        c1[count] = 2.0 * r * std::cos(w);
        c2[count] = r * r;
        // Starts at phase 0: y[-1] = -amp r^-1 sin(w), y[0] = 0.
        y2[count] = -amp * std::sin(w) / r;
        // From this state the recurrence gives y[1] = amp r sin(w), the next point of amp r^n
        // sin(n w).
        y1[count] = 0.0;
        ++count;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        double v = 0.0;
        for (int k = 0; k < count; ++k) {
            v += y1[k];
            // The new value needs both old ones, so it is held in y until y1 has moved into y2.
            const double y = c1[k] * y1[k] - c2[k] * y2[k];
            y2[k] = y1[k];
            y1[k] = y;
        }
        // A 3 ms attack and a fade over the last 0.2 s.
        const float a = Synth::rise(t / 0.003f) * (1.0f - Synth::rise((t - (length - 0.2f)) / 0.2f));
        const float s = static_cast<float>(v) * a * velocity * 0.3f;
        out.add(frame + i, s * pl, s * pr);
    }
}

// Sums two saws with their own filters, since each filter carries the history of one signal. The
// seed only sets the starting phases, so different seeds keep stacked notes from lining up.
void Instruments::pad(LoopBuffer& out, std::size_t frame, float pitch, float gate, float velocity,
                      std::uint64_t seed)
{
    const Envelope env(0.45f, 1.2f, 0.75f, 1.1f);
    Random random(seed);
    // In hundredths of a semitone. Around 440 Hz the saws run at about 438.2 and 441.8 Hz and so
    // beat some 3.6 times a second.
    const float cents[2] = {-7.0f, 7.0f};
    Oscillator osc[2] = {Oscillator(random.unit()), Oscillator(random.unit())};
    Biquad low[2];
    for (Biquad& f : low)
        f.setLowpass(1300.0f, 0.6f);
    const std::size_t n = framesOf(env.length(gate));
    float hz[2] = {0.0f, 0.0f};
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float a = env.at(t, gate) * velocity * 0.07f;
        // A slow swell of movement: the detune breathes a little.
        if (i % 64 == 0) {
            const float drift = 0.03f * Synth::sine(0.25 * t);
            for (int k = 0; k < 2; ++k)
                hz[k] = Synth::midiToHz(pitch + (cents[k] / 100.0f) * (1.0f + drift));
        }
        float s[2];
        for (int k = 0; k < 2; ++k)
            s[k] = low[k].process(osc[k].saw(hz[k])) * a;
        // Each saw mostly on its own side: a wide, slowly beating chorus.
        out.add(frame + i, 0.85f * s[0] + 0.35f * s[1], 0.35f * s[0] + 0.85f * s[1]);
    }
}

void Instruments::bass(LoopBuffer& out, std::size_t frame, float pitch, float gate, float velocity)
{
    const Envelope env(0.006f, 0.3f, 0.55f, 0.07f);
    const float hz = Synth::midiToHz(pitch);
    const std::size_t n = framesOf(env.length(gate));
    const float drive = 1.6f;
    // Scales tanh so that a driven input of 1 comes out as 1. A v of 1 becomes tanh(0.96) * 1.085,
    // about 0.81, and no peak can exceed 1.085.
    const float norm = 1.0f / std::tanh(drive);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        // The pitch is constant here, so the phase can come straight from the time.
        const double cycles = static_cast<double>(hz) * t;
        const float bright = Synth::decay(t, 0.12f);
        float v = Synth::sine(cycles) + (0.25f + 0.2f * bright) * Synth::sine(2.0 * cycles)
                  + 0.12f * bright * Synth::sine(3.0 * cycles) + 0.05f * bright * Synth::sine(4.0 * cycles);
        v = std::tanh(drive * 0.6f * v) * norm;
        // Applied after the saturation, so velocity and release change the loudness but not the
        // amount of distortion.
        v *= env.at(t, gate) * velocity * 0.32f;
        out.add(frame + i, v, v);
    }
}

// A sine whose pitch drops quickly from 143 Hz towards 48 Hz, which gives the thump its punch.
void Instruments::kick(LoopBuffer& out, std::size_t frame, float velocity)
{
    const float length = 0.42f;
    const std::size_t n = framesOf(length);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float hz = 48.0f + 95.0f * Synth::decay(t, 0.035f);
        // Accumulated because hz moves; sine(hz * t) would bend the sweep, as each change of hz
        // would also act on all the time already passed.
        phase += static_cast<double>(hz) / Sound::kRate;
        // A short attack avoids a click at the start; the fade over the last 0.1 s takes the
        // decay, which alone would be cut off, down to zero.
        const float a = Synth::rise(t / 0.002f) * Synth::decay(t, 0.16f) * (1.0f - Synth::rise((t - (length - 0.1f)) / 0.1f));
        const float v = Synth::sine(phase) * a * velocity * 0.55f;
        out.add(frame + i, v, v);
    }
}

// Mixes a tuned body, falling from 215 to 175 Hz, with band-passed noise that decays more slowly,
// so the rattle outlasts the tone.
void Instruments::snare(LoopBuffer& out, std::size_t frame, float velocity, std::uint64_t seed)
{
    const float length = 0.35f;
    const std::size_t n = framesOf(length);
    Noise noise(seed);
    Biquad band;
    band.setBandpass(1700.0f, 0.9f);
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        phase += (175.0 + 40.0 * Synth::decay(t, 0.02f)) / Sound::kRate;
        const float tone = Synth::sine(phase) * Synth::decay(t, 0.06f);
        const float rattle = band.process(noise.white()) * Synth::decay(t, 0.09f);
        const float a = Synth::rise(t / 0.002f) * (1.0f - Synth::rise((t - (length - 0.08f)) / 0.08f));
        const float v = (0.5f * tone + 0.9f * rattle) * a * velocity * 0.3f;
        addPanned(out, frame + i, v, 0.1f);
    }
}

// Only the hiss above about 7.5 kHz is kept. It sits right of centre, mirrored by the shaker on
// the left.
void Instruments::hat(LoopBuffer& out, std::size_t frame, float velocity, std::uint64_t seed)
{
    const float length = 0.12f;
    const std::size_t n = framesOf(length);
    Noise noise(seed);
    Biquad high;
    high.setHighpass(7500.0f, 0.7f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float a = Synth::rise(t / 0.001f) * Synth::decay(t, 0.03f) * (1.0f - Synth::rise((t - (length - 0.03f)) / 0.03f));
        const float v = high.process(noise.white()) * a * velocity * 0.12f;
        addPanned(out, frame + i, v, 0.35f);
    }
}

void Instruments::shaker(LoopBuffer& out, std::size_t frame, float velocity, std::uint64_t seed)
{
    const float length = 0.1f;
    const std::size_t n = framesOf(length);
    Noise noise(seed);
    Biquad band;
    band.setBandpass(5200.0f, 1.4f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        // A soft "shh": a short swell, then a fast decay.
        const float a = Synth::bump(t / length, 0.15f);
        const float v = band.process(noise.white()) * a * velocity * 0.09f;
        addPanned(out, frame + i, v, -0.35f);
    }
}

void Instruments::swell(LoopBuffer& out, std::size_t frame, float seconds, float velocity, std::uint64_t seed)
{
    // A length of zero gives no frames, so the division by seconds below is never reached.
    const std::size_t n = framesOf(seconds);
    Noise noise(seed);
    Biquad band[2];
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float x = t / seconds;
        // Sweeps evenly in pitch from 1500 to 7500 Hz, passing about 3354 Hz halfway.
        const float hz = 1500.0f * std::pow(5.0f, x);
        if (i % 32 == 0)
            for (Biquad& b : band)
                b.setBandpass(hz, 1.2f);
        // The cube holds the rise back: halfway through, the level is only an eighth of the full
        // one.
        const float a = x * x * x * (1.0f - Synth::rise((t - (seconds - 0.04f)) / 0.04f)) * velocity * 0.1f;
        out.add(frame + i, band[0].process(noise.white()) * a, band[1].process(noise.white()) * a);
    }
}

// Left and right filter separate draws of the noise, so the channels are unrelated and the crash
// sounds wide.
void Instruments::crash(LoopBuffer& out, std::size_t frame, float velocity, std::uint64_t seed)
{
    const float length = 2.0f;
    const std::size_t n = framesOf(length);
    Noise noise(seed);
    Biquad high[2];
    for (Biquad& h : high)
        h.setHighpass(4500.0f, 0.7f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float a = Synth::rise(t / 0.003f) * Synth::decay(t, 0.5f) * (1.0f - Synth::rise((t - (length - 0.3f)) / 0.3f))
                        * velocity * 0.12f;
        out.add(frame + i, high[0].process(noise.white()) * a, high[1].process(noise.white()) * a);
    }
}
