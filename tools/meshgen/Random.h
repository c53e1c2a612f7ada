#pragma once

#include <cstdint>

// Small deterministic generator: the media must come out byte-identical on every run and
// machine, which std::uniform_real_distribution does not promise.
class Random {
public:
    explicit Random(std::uint32_t seed);

    std::uint32_t next();
    // Uniform in [low, high).
    float uniform(float low, float high);
    // Uniform integer in [low, high].
    int range(int low, int high);

private:
    std::uint32_t state_;
};
