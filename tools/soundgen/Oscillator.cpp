/*
 * Every waveform first calls advance, which returns the phase before stepping it and leaves the
 * step size in dt_ for the edge corrections in saw and square.
 */
#include "Oscillator.h"

#include "Sound.h"
#include "Synth.h"

#include <cmath>

namespace {
// Polynomial band-limited step correction around a discontinuity at phase 0.
double polyBlep(double t, double dt)
{
    if (dt <= 0.0)
        return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}

double Oscillator::advance(float hz)
{
    const double p = phase_;
    dt_ = std::fabs(static_cast<double>(hz)) / Sound::kRate;
    phase_ += dt_;
    phase_ -= std::floor(phase_);
    return p;
}

float Oscillator::sine(float hz)
{
    return Synth::sine(advance(hz));
}

float Oscillator::triangle(float hz)
{
    const double p = advance(hz);
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

float Oscillator::saw(float hz)
{
    const double p = advance(hz);
    return static_cast<float>(2.0 * p - 1.0 - polyBlep(p, dt_));
}

float Oscillator::square(float hz, float duty)
{
    const double p = advance(hz);
    const double d = duty;
    double v = p < d ? 1.0 : -1.0;
    v += polyBlep(p, dt_);
    double q = p - d;
    q -= std::floor(q);
    v -= polyBlep(q, dt_);
    return static_cast<float>(v);
}
