#include "Effects.h"

#include "Biquad.h"
#include "Envelope.h"
#include "Noise.h"
#include "Oscillator.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
const float kPeakDb = -3.0f;
const float kDt = 1.0f / Sound::kRate;

float timeOf(std::size_t i)
{
    return static_cast<float>(i) * kDt;
}

// Shared last steps: strip sub-sonic offset, fade both ends to zero, set the peak level.
Sound& finish(Sound& s, double fadeIn, double fadeOut)
{
    Biquad high;
    high.setHighpass(22.0f, 0.7f);
    for (float& x : s.samples())
        x = high.process(x);
    s.fadeIn(fadeIn);
    s.fadeOut(fadeOut);
    s.normalisePeak(kPeakDb);
    return s;
}

// A bell/glass strike: inharmonic partials {ratio, amplitude, decay seconds}.
struct Partial {
    float ratio, amplitude, tau;
};

template <std::size_t N>
float strike(const Partial (&partials)[N], float hz, float t)
{
    if (t < 0.0f)
        return 0.0f;
    float v = 0.0f;
    const double cycles = static_cast<double>(hz) * t;
    for (const Partial& p : partials)
        v += p.amplitude * Synth::decay(t, p.tau) * Synth::sine(cycles * p.ratio);
    return v * Synth::rise(t / 0.002f);
}
}

const std::vector<Effects::Entry>& Effects::all()
{
    static const std::vector<Entry> entries = {
        {"Boing.wav", &Effects::boing},
        {"Woosh.wav", &Effects::woosh},
        {"Footstep2.wav", &Effects::footsteps},
        {"HitHard.wav", &Effects::hitHard},
        {"Hurt.wav", &Effects::hurt},
        {"Dead.wav", &Effects::dead},
        {"Spell.wav", &Effects::spell},
        {"Pop.wav", &Effects::pop},
        {"CreatePlatform.wav", &Effects::createPlatform},
        {"Force.wav", &Effects::force},
        {"TheForce.wav", &Effects::theForce},
        {"ForceField.wav", &Effects::forceField},
        {"Mana.wav", &Effects::mana},
        {"Health2.wav", &Effects::health},
        {"Error.wav", &Effects::error},
        {"Spawn.wav", &Effects::spawn},
    };
    return entries;
}

Sound Effects::boing()
{
    // A spring: the pitch bends up from 160 to ~480 Hz while a 15 Hz wobble, strong at first,
    // shakes both pitch and level; a twangy 2nd/3rd harmonic fades out faster.
    Sound s = Sound::mono(0.45);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        const float wobble = Synth::sine(15.0 * t) * Synth::decay(t, 0.16f);
        const float hz = 160.0f * std::pow(3.0f, Synth::smoothstep(0.0f, 0.3f, t)) * (1.0f + 0.12f * wobble);
        phase += static_cast<double>(hz) / Sound::kRate;
        const float twang = Synth::decay(t, 0.12f);
        const float v = Synth::sine(phase) + 0.55f * twang * Synth::sine(2.0 * phase)
                        + 0.3f * twang * Synth::sine(3.0 * phase + 0.25);
        const float a = Synth::decay(t, 0.2f) * (1.0f + 0.35f * wobble);
        s.at(i) = v * a;
    }
    return finish(s, 0.004, 0.05);
}

Sound Effects::woosh()
{
    // Pink noise through two band-passes that sweep up to ~3.6 kHz and back down while the
    // level swells and falls: the air parted by the staff.
    Sound s = Sound::mono(0.38);
    Noise noise(0x0005EED1);
    Biquad band, body;
    const float length = static_cast<float>(s.seconds());
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        const float x = t / length;
        const float sweep = Synth::bump(x, 0.42f);
        if (i % 16 == 0) {
            band.setBandpass(350.0f * std::pow(10.0f, sweep), 3.0f);
            body.setBandpass(180.0f * std::pow(4.0f, sweep), 1.0f);
        }
        const float n = noise.pink();
        const float v = band.process(n) + 0.3f * body.process(n);
        s.at(i) = v * std::pow(Synth::bump(x, 0.45f), 1.5f);
    }
    return finish(s, 0.004, 0.03);
}

Sound Effects::footsteps()
{
    // One step cycle (left, right) of 0.72 s, rendered into a circular buffer so it loops:
    // each step is a dull thud (noise through a low resonance around 130 Hz, a touch of a low
    // sine and low-passed noise for the sole) and a soft crunch of gravel (sparse crackles
    // through a band-pass) just after it.
    Sound s = Sound::mono(0.72);
    const std::size_t loop = s.frames();
    std::vector<float> buffer(loop, 0.0f);
    struct Step {
        float at, pitch, level;
        std::uint64_t seed;
    };
    const Step steps[2] = {{0.03f, 112.0f, 1.0f, 0x57E9A}, {0.39f, 100.0f, 0.85f, 0x57E9B}};
    for (const Step& step : steps) {
        Noise noise(step.seed);
        Biquad body, sole, grit;
        body.setBandpass(step.pitch * 1.2f, 2.0f);
        sole.setLowpass(500.0f, 0.9f);
        grit.setBandpass(3000.0f, 0.8f);
        const std::size_t start = static_cast<std::size_t>(std::lround(step.at * Sound::kRate));
        const std::size_t n = static_cast<std::size_t>(0.3f * Sound::kRate);
        double phase = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const float t = timeOf(i);
            const float hz = step.pitch * (0.8f + 0.2f * Synth::decay(t, 0.02f));
            phase += static_cast<double>(hz) / Sound::kRate;
            const float attack = Synth::rise(t / 0.004f);
            const float w = noise.white();
            const float thud = (0.35f * Synth::sine(phase) + 2.5f * body.process(w)) * Synth::decay(t, 0.04f);
            const float scuff = sole.process(w) * Synth::decay(t, 0.03f);
            const float crunch = grit.process(noise.crackle(0.3f)) * Synth::bump((t - 0.01f) / 0.15f, 0.25f);
            const float tail = 1.0f - Synth::rise((t - 0.24f) / 0.06f);
            buffer[(start + i) % loop] += (thud + 1.2f * scuff + 0.55f * crunch) * attack * tail * step.level;
        }
    }
    // Steady-state high-pass around the loop, then an exact zero mean.
    Biquad high;
    high.setHighpass(30.0f, 0.7f);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < loop; ++i) {
            const float y = high.process(buffer[i]);
            if (pass == 1)
                s.at(i) = y;
        }
    s.removeDc();
    s.normalisePeak(kPeakDb);
    return s;
}

Sound Effects::hitHard()
{
    // A heavy blow: a saturated punch falling from ~230 to 70 Hz, a sharp high crack, a woody
    // knock at 320 Hz and a "thwack" resonance at 950 Hz.
    Sound s = Sound::mono(0.45);
    Noise noise(0x0B10A);
    Biquad crackFilter, knock, thwack;
    crackFilter.setHighpass(2200.0f, 0.7f);
    knock.setBandpass(320.0f, 4.0f);
    thwack.setBandpass(950.0f, 3.0f);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        const float hz = 70.0f + 160.0f * Synth::decay(t, 0.03f);
        phase += static_cast<double>(hz) / Sound::kRate;
        const float thump = Synth::softClip(2.5f * Synth::sine(phase) * Synth::decay(t, 0.08f));
        const float w = noise.white();
        const float crack = crackFilter.process(w) * Synth::decay(t, 0.012f);
        const float body = 4.0f * knock.process(w) * Synth::decay(t, 0.06f) + 3.5f * thwack.process(w) * Synth::decay(t, 0.045f);
        s.at(i) = 0.8f * thump + 1.2f * crack + body;
    }
    return finish(s, 0.001, 0.06);
}

Sound Effects::hurt()
{
    // "Oof": a gritty voiced saw gliding down from 260 to 150 Hz through two formants that
    // move from an open "o" towards a closed "u", with a rough 32 Hz flutter and jitter.
    Sound s = Sound::mono(0.5);
    Noise noise(0x0F00F);
    Oscillator voice;
    Biquad f1, f2;
    float jitter = 0.0f;
    const float length = static_cast<float>(s.seconds());
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        const float x = t / length;
        jitter += 0.02f * (noise.white() - jitter * 0.5f);
        const float hz = 150.0f + 110.0f * Synth::decay(t, 0.16f) + 8.0f * jitter;
        if (i % 16 == 0) {
            f1.setBandpass(Synth::lerp(720.0f, 380.0f, x), 4.0f);
            f2.setBandpass(Synth::lerp(1150.0f, 800.0f, x), 5.0f);
        }
        const float src = voice.saw(hz);
        float v = 1.3f * f1.process(src) + 0.9f * f2.process(src) + 0.08f * src;
        const float flutter = 0.75f + 0.25f * Synth::sine(32.0 * t);
        v = Synth::softClip(3.0f * v * flutter) + 0.05f * noise.white();
        const float a = Synth::rise(t / 0.015f) * Synth::decay(t, 0.16f);
        s.at(i) = v * a;
    }
    return finish(s, 0.004, 0.06);
}

Sound Effects::dead()
{
    // A sad descending D minor arpeggio (A4 F4 D4 A3, then a long D3 that sags a semitone)
    // in soft, slightly vibrato triangle tones over a low rumble that swells and dies away.
    Sound s = Sound::mono(1.8);
    struct Tone {
        float start, pitch, tau;
    };
    const Tone tones[] = {{0.0f, 69.0f, 0.3f}, {0.2f, 65.0f, 0.3f}, {0.4f, 62.0f, 0.35f}, {0.6f, 57.0f, 0.4f},
                          {0.82f, 50.0f, 0.45f}};
    const std::size_t count = sizeof(tones) / sizeof(tones[0]);
    Oscillator osc[count];
    Noise noise(0x0DEAD);
    Biquad rumbleFilter, soft;
    rumbleFilter.setLowpass(110.0f, 0.9f);
    soft.setLowpass(1800.0f, 0.7f);
    const float length = static_cast<float>(s.seconds());
    double sub = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        float v = 0.0f;
        for (std::size_t k = 0; k < count; ++k) {
            const float local = t - tones[k].start;
            if (local < 0.0f)
                continue;
            float pitch = tones[k].pitch + 0.12f * Synth::smoothstep(0.1f, 0.3f, local) * Synth::sine(4.5 * local);
            if (k == count - 1)
                pitch -= 1.0f * Synth::smoothstep(0.15f, 0.9f, local);
            const float a = Synth::rise(local / 0.012f) * Synth::decay(local, tones[k].tau);
            v += a * osc[k].triangle(Synth::midiToHz(pitch));
        }
        v = soft.process(v);
        sub += (41.0 - 6.0 * t / length) / Sound::kRate;
        const float swell = Synth::bump(t / length, 0.4f);
        const float rumble = (2.5f * rumbleFilter.process(noise.brown()) + 0.35f * Synth::sine(sub)) * swell;
        s.at(i) = 0.7f * v + rumble;
    }
    return finish(s, 0.004, 0.2);
}

Sound Effects::spell()
{
    // Sparkling rising arpeggio of bells (D major, D5 up to D7, one every 70 ms) with random
    // tiny high "glints".
    Sound s = Sound::mono(1.1);
    static const Partial bell[] = {
        {1.0f, 1.0f, 0.45f}, {2.0f, 0.45f, 0.3f}, {2.76f, 0.55f, 0.22f}, {5.4f, 0.25f, 0.1f}, {8.93f, 0.12f, 0.05f}};
    const float notes[] = {74.0f, 78.0f, 81.0f, 86.0f, 90.0f, 93.0f, 98.0f};
    struct Glint {
        float start, hz, amp;
    };
    Random random(0x5BE11);
    std::vector<Glint> glints;
    for (int k = 0; k < 36; ++k)
        glints.push_back({random.uniform(0.05f, 0.85f), random.uniform(4500.0f, 9000.0f), random.uniform(0.05f, 0.18f)});
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        float v = 0.0f;
        for (std::size_t k = 0; k < sizeof(notes) / sizeof(notes[0]); ++k)
            v += (0.7f + 0.05f * static_cast<float>(k)) * strike(bell, Synth::midiToHz(notes[k]), t - 0.07f * static_cast<float>(k));
        for (const Glint& g : glints) {
            const float local = t - g.start;
            if (local >= 0.0f && local < 0.08f)
                v += g.amp * Synth::rise(local / 0.001f) * Synth::decay(local, 0.012f) * Synth::sine(g.hz * local);
        }
        s.at(i) = v;
    }
    return finish(s, 0.002, 0.12);
}

Sound Effects::pop()
{
    // A bubble: a sine whose pitch shoots up from 280 Hz, a soft noise "p" at the start and a
    // second, smaller bubble right after.
    Sound s = Sound::mono(0.2);
    Noise noise(0x0B0B);
    Biquad puff;
    puff.setLowpass(1200.0f, 0.7f);
    double phase1 = 0.0, phase2 = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        const float hz1 = 280.0f + 1100.0f * (1.0f - Synth::decay(t, 0.018f));
        phase1 += static_cast<double>(hz1) / Sound::kRate;
        float v = Synth::sine(phase1) * Synth::rise(t / 0.002f) * Synth::decay(t, 0.03f);
        const float t2 = t - 0.055f;
        if (t2 >= 0.0f) {
            const float hz2 = 650.0f + 1600.0f * (1.0f - Synth::decay(t2, 0.012f));
            phase2 += static_cast<double>(hz2) / Sound::kRate;
            v += 0.5f * Synth::sine(phase2) * Synth::rise(t2 / 0.002f) * Synth::decay(t2, 0.02f);
        }
        v += 0.6f * puff.process(noise.white()) * Synth::decay(t, 0.006f);
        s.at(i) = v;
    }
    return finish(s, 0.001, 0.03);
}

Sound Effects::createPlatform()
{
    // Stone forming: brown-noise grinding, chopped by irregular grains at ~25 Hz, a scraping
    // mid band, and a magic shimmer of four partials gliding up nearly an octave with tremolo.
    Sound s = Sound::mono(1.1);
    Noise noise(0x5701E);
    Random grains(0x6A1A5);
    Biquad grind, scrape;
    grind.setBandpass(170.0f, 1.0f);
    const std::size_t grainLength = Sound::kRate / 25;
    float from = 0.5f, to = grains.unit();
    const float chord[4] = {74.0f, 81.0f, 86.0f, 90.0f};
    double phases[4] = {0.0, 0.1, 0.2, 0.3};
    const float length = static_cast<float>(s.seconds());
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        if (i % grainLength == 0) {
            from = to;
            to = 0.2f + 0.8f * grains.unit();
        }
        const float g = Synth::lerp(from, to, static_cast<float>(i % grainLength) / grainLength);
        if (i % 16 == 0)
            scrape.setBandpass(500.0f + 500.0f * t / length, 4.0f);
        const float rumble = 3.0f * grind.process(noise.brown()) * g;
        const float scraping = 0.5f * scrape.process(noise.white()) * (1.2f - g);
        float shimmer = 0.0f;
        const float rise = std::pow(2.0f, 0.9f * t / length);
        for (int k = 0; k < 4; ++k) {
            phases[k] += static_cast<double>(Synth::midiToHz(chord[k]) * rise) / Sound::kRate;
            shimmer += Synth::sine(phases[k] + 0.3 * Synth::sine(phases[k] * 2.0));
        }
        shimmer *= 0.09f * Synth::smoothstep(0.15f, 0.7f, t) * (0.6f + 0.4f * Synth::sine(11.0 * t));
        const float body = Synth::smoothstep(0.0f, 0.06f, t) * (1.0f - 0.5f * Synth::smoothstep(0.5f, 1.0f, t / length));
        s.at(i) = (rumble + scraping) * body + shimmer;
    }
    return finish(s, 0.005, 0.2);
}

Sound Effects::force()
{
    // A strong push: white noise roaring through a band-pass that sweeps down from 4 kHz to
    // 250 Hz, and a low boom (63 -> 33 Hz) that lands 60 ms in.
    Sound s = Sound::mono(0.8);
    Noise noise(0xF0ACE);
    Biquad band;
    double phase = 0.0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        if (i % 16 == 0)
            band.setBandpass(250.0f + 3750.0f * Synth::decay(t, 0.12f), 1.2f);
        const float whoosh = band.process(noise.white()) * Synth::bump(t / 0.65f, 0.18f);
        const float tb = t - 0.06f;
        float boom = 0.0f;
        if (tb >= 0.0f) {
            phase += (33.0 + 30.0 * Synth::decay(tb, 0.08f)) / Sound::kRate;
            boom = Synth::softClip(1.8f * Synth::sine(phase)) * Synth::rise(tb / 0.006f) * Synth::decay(tb, 0.2f);
        }
        s.at(i) = 1.6f * whoosh + 0.8f * boom;
    }
    return finish(s, 0.003, 0.1);
}

Sound Effects::theForce()
{
    // A deeper, longer wave: a pink-noise in-breath that opens up for 0.3 s, then a 30 Hz boom
    // and a low growling saw whose level throbs at 5 Hz as a darkening rush rolls away.
    Sound s = Sound::mono(1.15);
    Noise noise(0x7FACE);
    Oscillator growl;
    Biquad rush, growlFilter;
    growlFilter.setLowpass(320.0f, 1.2f);
    double boomPhase = 0.0;
    const float hit = 0.3f;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        const float th = t - hit;
        if (i % 16 == 0) {
            const float cutoff = th < 0.0f ? 200.0f + 1600.0f * Synth::rise(t / hit) : 120.0f + 1700.0f * Synth::decay(th, 0.25f);
            rush.setLowpass(cutoff, 0.9f);
        }
        const float inhale = th < 0.0f ? std::pow(t / hit, 2.0f) : 1.0f;
        const float throb = th < 0.0f ? 1.0f : 0.6f + 0.4f * Synth::sine(5.0 * th + 0.25);
        const float after = th < 0.0f ? 1.0f : Synth::decay(th, 0.45f);
        const float air = rush.process(noise.pink()) * inhale * after * throb;
        float low = 0.0f;
        if (th >= 0.0f) {
            boomPhase += (30.0 + 35.0 * Synth::decay(th, 0.06f)) / Sound::kRate;
            const float boom = Synth::softClip(2.0f * Synth::sine(boomPhase)) * Synth::rise(th / 0.008f) * Synth::decay(th, 0.35f);
            const float saw = growlFilter.process(growl.saw(55.0f - 12.0f * Synth::smoothstep(0.0f, 0.7f, th)));
            low = 0.9f * boom + 0.5f * saw * Synth::rise(th / 0.02f) * Synth::decay(th, 0.4f) * throb;
        }
        s.at(i) = 2.2f * air + low;
    }
    return finish(s, 0.004, 0.15);
}

Sound Effects::forceField()
{
    // A humming field switching on and expanding: two detuned saws a fifth apart (98 -> 118 Hz)
    // behind a resonant low-pass that opens from 250 Hz to 3.5 kHz, pulsing faster and faster
    // (6 -> 14 Hz), with electric crackle.
    Sound s = Sound::mono(1.4);
    Noise noise(0xF1E1D);
    Oscillator a, b, c;
    Biquad filter, spark;
    spark.setHighpass(3000.0f, 0.7f);
    double pulsePhase = 0.0;
    const float length = static_cast<float>(s.seconds());
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        const float x = t / length;
        const float hz = 98.0f + 20.0f * Synth::smoothstep(0.0f, 0.8f, x);
        if (i % 16 == 0)
            filter.setLowpass(250.0f * std::pow(14.0f, Synth::smoothstep(0.0f, 0.75f, x)), 4.0f);
        const float hum = a.saw(hz) + 0.7f * b.saw(hz * 1.5f * 1.003f) + 0.5f * c.saw(hz * 0.5f);
        pulsePhase += (6.0 + 8.0 * x) / Sound::kRate;
        const float pulse = 0.55f + 0.45f * Synth::sine(pulsePhase);
        const float crackle = spark.process(noise.crackle(0.01f)) * 1.5f;
        const float level = Synth::rise(t / 0.08f);
        s.at(i) = (0.5f * filter.process(hum) * pulse + crackle * x) * level;
    }
    return finish(s, 0.004, 0.35);
}

Sound Effects::mana()
{
    // Glassy chime, two rising notes (E6 then B6): pure partial plus a faint detuned twin for
    // a shimmering beat and a short bright glass overtone.
    Sound s = Sound::mono(0.6);
    static const Partial glass[] = {{1.0f, 1.0f, 0.22f}, {1.0035f, 0.5f, 0.22f}, {3.0f, 0.18f, 0.05f}, {4.16f, 0.12f, 0.03f}};
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        s.at(i) = 0.8f * strike(glass, Synth::midiToHz(88.0f), t) + strike(glass, Synth::midiToHz(95.0f), t - 0.11f);
    }
    return finish(s, 0.001, 0.08);
}

Sound Effects::health()
{
    // Warm rising major triad blip (C5 E5 G5, then C6 held a little): low-passed square waves
    // with a sine an octave below.
    Sound s = Sound::mono(0.55);
    const float notes[4] = {72.0f, 76.0f, 79.0f, 84.0f};
    const float step = 0.075f;
    Oscillator square, sub;
    Biquad warm;
    warm.setLowpass(2000.0f, 0.8f);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        const int k = std::min(3, static_cast<int>(t / step));
        const float local = t - step * static_cast<float>(k);
        const float hz = Synth::midiToHz(notes[k] + (k == 3 ? 0.1f * Synth::sine(6.0 * local) * Synth::smoothstep(0.05f, 0.2f, local) : 0.0f));
        const float tone = warm.process(square.square(hz, 0.5f)) + 0.5f * sub.sine(hz * 0.5f);
        // Each note re-attacks; the last one rings out.
        const float a = Synth::rise(local / 0.004f) * (k == 3 ? Synth::decay(local, 0.14f) : 0.75f + 0.25f * Synth::decay(local, 0.03f));
        s.at(i) = tone * a;
    }
    return finish(s, 0.002, 0.05);
}

Sound Effects::error()
{
    // Dull low double buzz: a square and a saw a semitone-ish apart (beating), well low-passed,
    // twice; the second one a little lower.
    Sound s = Sound::mono(0.45);
    Oscillator sq, sw;
    Biquad dull;
    dull.setLowpass(650.0f, 0.7f);
    struct Buzz {
        float start, hz;
    };
    const Buzz buzzes[2] = {{0.0f, 92.0f}, {0.22f, 86.0f}};
    const float length = 0.16f;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        float hz = buzzes[0].hz;
        float gate = 0.0f;
        for (const Buzz& b : buzzes) {
            const float local = t - b.start;
            if (local >= 0.0f && local < length) {
                hz = b.hz;
                gate = Synth::rise(local / 0.008f) * (1.0f - Synth::rise((local - (length - 0.025f)) / 0.025f));
            }
        }
        const float v = dull.process(sq.square(hz) + 0.8f * sw.saw(hz * 1.06f));
        s.at(i) = v * gate;
    }
    return finish(s, 0.002, 0.03);
}

Sound Effects::spawn()
{
    // Magical whoosh-in (pink noise rising through a narrow band-pass from 400 Hz to 6 kHz, crescendo)
    // that lands at 0.45 s on a bright G major chord of detuned saws with a bell-like glint,
    // brightness and level ringing away.
    Sound s = Sound::mono(1.4);
    Noise noise(0x5BA1);
    Biquad band;
    const float land = 0.45f;
    const float chord[5] = {67.0f, 71.0f, 74.0f, 79.0f, 83.0f};
    Oscillator saws[10];
    Biquad bright;
    static const Partial glint[] = {{1.0f, 1.0f, 0.3f}, {2.0f, 0.4f, 0.15f}, {3.0f, 0.2f, 0.08f}};
    for (std::size_t i = 0; i < s.frames(); ++i) {
        const float t = timeOf(i);
        float v = 0.0f;
        if (t < land + 0.05f) {
            if (i % 16 == 0)
                band.setBandpass(400.0f * std::pow(15.0f, std::min(1.0f, t / land)), 4.0f);
            const float swell = std::pow(std::min(1.0f, t / land), 2.0f) * (1.0f - Synth::rise((t - land) / 0.05f));
            v += 1.5f * band.process(noise.pink()) * swell;
        }
        const float tc = t - land;
        if (tc >= 0.0f) {
            if (i % 16 == 0)
                bright.setLowpass(1200.0f + 6000.0f * Synth::decay(tc, 0.25f), 0.7f);
            float c = 0.0f;
            for (int k = 0; k < 5; ++k) {
                const float hz = Synth::midiToHz(chord[k]);
                c += saws[2 * k].saw(hz * 0.997f) + saws[2 * k + 1].saw(hz * 1.003f);
            }
            const float a = Synth::rise(tc / 0.01f) * Synth::decay(tc, 0.35f);
            v += 0.2f * bright.process(c) * a * (0.85f + 0.15f * Synth::sine(7.0 * tc));
            v += 0.4f * strike(glint, Synth::midiToHz(91.0f), tc);
        }
        s.at(i) = v;
    }
    return finish(s, 0.004, 0.2);
}
