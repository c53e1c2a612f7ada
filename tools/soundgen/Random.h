#pragma once

#include <cstdint>

// Small deterministic generator (PCG32): the sounds must come out byte-identical on every run and
// machine, which the std::random distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint32_t next();
    // Uniform in [0, 1).
    float unit();
    // Uniform in [low, high).
    float uniform(float low, float high);
    // Uniform in [-1, 1): white noise.
    float bipolar();
    // Uniform integer in [low, high].
    int range(int low, int high);

private:
    std::uint64_t state_;
};
