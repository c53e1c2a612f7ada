#pragma once

#include "Random.h"

#include <cstdint>

// Noise colours from a seeded generator: white, pink (Paul Kellet's filter) and brown.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : random_(seed) {}

    float white() { return random_.bipolar(); }
    float pink();
    // Leaky-integrated white noise: deep rumble, roughly within +-1.
    float brown();
    // Sparse crackle: mostly zero, a random-height impulse with the given probability per sample.
    float crackle(float probability);

    Random& random() { return random_; }

private:
    Random random_;
    float b0_ = 0.0f, b1_ = 0.0f, b2_ = 0.0f, b3_ = 0.0f, b4_ = 0.0f, b5_ = 0.0f, b6_ = 0.0f;
    float brown_ = 0.0f;
};
