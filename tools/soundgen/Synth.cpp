/*
 * Pure functions for pitch, level, envelopes and panning; the one thing kept between calls is the
 * sine table, built on first use and constant afterwards.
 */
#include "Synth.h"

#include <array>
#include <cmath>

namespace {
const int kTableSize = 4096;

// The extra last entry repeats the start of the cycle, giving segment 4095 a right-hand neighbour
// to interpolate towards.
const std::array<float, kTableSize + 1>& sineTable()
{
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(Synth::kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}
}

float Synth::sine(double cycles)
{
    // Whole cycles drop out, negative ones too: -0.25 becomes 0.75, table position 3072, the
    // trough at -1.
    const double frac = cycles - std::floor(cycles);
    const double pos = frac * kTableSize;
    const auto index = static_cast<int>(pos);
    const auto t = static_cast<float>(pos - index);
    const auto& table = sineTable();
    const float a = table[static_cast<std::size_t>(index)];
    const float b = table[static_cast<std::size_t>(index + 1)];
    return a + (b - a) * t;
}

float Synth::midiToHz(float note)
{
    return static_cast<float>(440.0 * std::pow(2.0, (static_cast<double>(note) - 69.0) / 12.0));
}

float Synth::dbToGain(float db)
{
    return static_cast<float>(std::pow(10.0, static_cast<double>(db) / 20.0));
}

float Synth::decay(float t, float tau)
{
    return t <= 0.0f ? 1.0f : std::exp(-t / tau);
}

float Synth::smoothstep(float edge0, float edge1, float x)
{
    // The edges must differ. Passing edge0 above edge1 gives a falling curve instead.
    float t = (x - edge0) / (edge1 - edge0);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return t * t * (3.0f - 2.0f * t);
}

float Synth::rise(float t)
{
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return 0.5f - 0.5f * std::cos(static_cast<float>(kPi) * t);
}

float Synth::bump(float t, float peak)
{
    if (t <= 0.0f || t >= 1.0f)
        return 0.0f;
    // Each side is stretched to its own width: with peak 0.25, both t = 0.125 and t = 0.625 give
    // 0.5.
    return t < peak ? rise(t / peak) : 1.0f - rise((t - peak) / (1.0f - peak));
}

float Synth::softClip(float x)
{
    return std::tanh(x);
}

void Synth::pan(float pan, float& left, float& right)
{
    // Maps -1..+1 to 0..90 degrees, so the squared gains sum to 1; the centre gives about 0.707 on
    // each side.
    const double angle = (static_cast<double>(pan) + 1.0) * kPi / 4.0;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}
