#pragma once

#include <cstdint>

namespace GestureGen {

// PCG32: the shipped gesture file must come out byte-identical from the same seed on every run,
// which the std::random distributions do not promise.
class Random {
public:
    explicit Random(std::uint64_t seed);

    std::uint32_t next();
    // Uniform in [0, 1).
    double unit();
    // Uniform in [low, high).
    double uniform(double low, double high);
    // Standard normal (Box-Muller; the spare value is dropped so that a draw costs the same
    // whatever came before).
    double gaussian();
    // True with the given probability.
    bool chance(double probability);

private:
    std::uint64_t state;
};

} // namespace GestureGen
