#pragma once
// The value below which a fraction of the samples lie (nearest rank, rounded): for benchmarks
// that print medians and 95th percentiles of frame times.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace LumbraTest {

inline double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace LumbraTest
