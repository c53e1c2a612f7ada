/*
 * Filters audio one sample at a time. The Biquad design methods turn a frequency and q into
 * coefficients through omega and set, and process applies them using two stored values that
 * survive retuning until reset.
 */
#include "Biquad.h"

#include "Sound.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace {
// Keeps cutoffs inside (0, Nyquist) so sweeps cannot make the filter unstable.
double omega(float hz)
{
    // At most 0.45 of the rate keeps the angle below pi, so its sine, and alpha for positive q,
    // stay above zero.
    const double f = std::clamp(static_cast<double>(hz), 10.0, 0.45 * Sound::kRate);
    return Synth::kTwoPi * f / Sound::kRate;
}
}

void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Scaling by a0 here spares process a division per sample.
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(a1 / a0);
    a2_ = static_cast<float>(a2 / a0);
}

void Biquad::setLowpass(float hz, float q)
{
    const double w = omega(hz);
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::setHighpass(float hz, float q)
{
    const double w = omega(hz);
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    set((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::setBandpass(float hz, float q)
{
    const double w = omega(hz);
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    set(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

float Biquad::process(float x)
{
    const float y = b0_ * x + z1_;
    // Needs the old z2_, so z2_ must be updated afterwards.
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

void Biquad::reset()
{
    z1_ = z2_ = 0.0f;
}

void OnePole::setCutoff(float hz)
{
    // A cutoff of 0 gives a_ = 0, which freezes the output.
    a_ = static_cast<float>(1.0 - std::exp(-Synth::kTwoPi * static_cast<double>(hz) / Sound::kRate));
}

float OnePole::process(float x)
{
    y_ += a_ * (x - y_);
    return y_;
}
