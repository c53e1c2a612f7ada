#include "Envelope.h"

#include "Synth.h"

#include <cmath>

float Envelope::held(float t) const
{
    if (t < attack_)
        return Synth::rise(t / attack_);
    // Exponential approach to the sustain level.
    const float d = t - attack_;
    return sustain_ + (1.0f - sustain_) * std::exp(-d / decay_);
}

float Envelope::at(float t, float gate) const
{
    if (t < 0.0f)
        return 0.0f;
    if (t < gate)
        return held(t);
    const float r = (t - gate) / release_;
    if (r >= 1.0f)
        return 0.0f;
    // A smooth release that leaves with zero slope.
    const float fall = 1.0f - r;
    return held(gate) * fall * fall * (3.0f - 2.0f * fall);
}
