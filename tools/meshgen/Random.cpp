/*
 * Every draw advances one shared state word, so results depend on the seed and on the order of
 * calls.
 */
#include "Random.h"

// Xorshift can't leave zero, so zero gets a substitute.
Random::Random(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

std::uint32_t Random::next()
{
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Random::uniform(float low, float high)
{
    const float unit = static_cast<float>(next() >> 8) / 16777216.0f;
    return low + (high - low) * unit;
}

int Random::range(int low, int high)
{
    return low + static_cast<int>(next() % static_cast<std::uint32_t>(high - low + 1));
}
