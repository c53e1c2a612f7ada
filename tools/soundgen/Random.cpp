/*
 * A 64-bit state advances by multiply and add, and every other draw is derived from next(), one
 * call each.
 */
#include "Random.h"

namespace {
const std::uint64_t kMultiplier = 6364136223846793005ull;
const std::uint64_t kIncrement = 1442695040888963407ull;
}

Random::Random(std::uint64_t seed) : state_(0)
{
    // Stepping before and after adding the seed mixes it into the state ahead of the first draw.
    next();
    state_ += seed;
    next();
}

std::uint32_t Random::next()
{
    // PCG-XSH-RR 64/32
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a shift of 32 into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::unit()
{
    // 24 bits fit a float exactly, so the maximum stays below 1.
    return static_cast<float>(next() >> 8) / 16777216.0f;
}

float Random::uniform(float low, float high)
{
    return low + (high - low) * unit();
}

float Random::bipolar()
{
    return 2.0f * unit() - 1.0f;
}

int Random::range(int low, int high)
{
    return low + static_cast<int>(next() % static_cast<std::uint32_t>(high - low + 1));
}
