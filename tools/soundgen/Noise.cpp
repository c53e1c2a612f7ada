/*
 * Recursive filters shape the seeded generator's uniform samples; every method draws from the same
 * Random, so the order of calls affects all later output.
 */
#include "Noise.h"

float Noise::pink()
{
    const float w = white();
    b0_ = 0.99886f * b0_ + w * 0.0555179f;
    b1_ = 0.99332f * b1_ + w * 0.0750759f;
    b2_ = 0.96900f * b2_ + w * 0.1538520f;
    b3_ = 0.86650f * b3_ + w * 0.3104856f;
    b4_ = 0.55000f * b4_ + w * 0.5329522f;
    b5_ = -0.7616f * b5_ - w * 0.0168980f;
    const float out = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + w * 0.5362f;
    b6_ = w * 0.115926f;
    return out * 0.2f;
}

float Noise::brown()
{
    brown_ = 0.996f * brown_ + 0.06f * white();
    return brown_ * 1.5f;
}

float Noise::crackle(float probability)
{
    // Both draws happen on each call, keeping consumption independent of probability.
    const float u = random_.unit();
    const float height = random_.bipolar();
    return u < probability ? height : 0.0f;
}
