/*
 * Turns a seed into a repeatable number sequence: next() advances the state, unit() scales its
 * result, and the other draws build on unit(), so the order of calls decides each value.
 */
#include "Random.h"

#include <cmath>

namespace GestureGen {

namespace {
const std::uint64_t multiplier = 6364136223846793005ull;
const std::uint64_t increment = 1442695040888963407ull;
const double twoPi = 6.283185307179586;
} // namespace

Random::Random(std::uint64_t seed) : state(0)
{
    next();
    state += seed;
    next();
}

std::uint32_t Random::next()
{
    // PCG-XSH-RR 64/32
    const std::uint64_t old = state;
    state = old * multiplier + increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for this type, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Random::unit()
{
    return static_cast<double>(next()) / 4294967296.0;
}

double Random::uniform(double low, double high)
{
    return low + (high - low) * unit();
}

double Random::gaussian()
{
    // 1 - unit() is in (0, 1], so the logarithm is finite.
    const double radius = std::sqrt(-2.0 * std::log(1.0 - unit()));
    return radius * std::cos(twoPi * unit());
}

bool Random::chance(double probability)
{
    // As unit() stays below 1, probability 0 never succeeds and 1 always does.
    return unit() < probability;
}

} // namespace GestureGen
