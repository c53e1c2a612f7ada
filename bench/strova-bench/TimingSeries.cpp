/*
 * Collects durations as whole nanoseconds and reports nearest-rank percentiles in microseconds.
 */
#include "TimingSeries.h"

#include <algorithm>
#include <cmath>

namespace StrovaBench {

void TimingSeries::add(Clock::duration elapsed)
{
    samples.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
}

void TimingSeries::add(const TimingSeries& other)
{
    samples.insert(samples.end(), other.samples.begin(), other.samples.end());
}

double TimingSeries::percentileMicroseconds(double percent) const
{
    if (samples.empty())
        return 0.0;
    // Works on a copy, since nth_element reorders its input.
    std::vector<long long> sorted(samples);
    // The rank counts from 1: the median of 5 samples is ceil(2.5) = 3, the third smallest. The
    // clamps below keep the index valid for percentages at or beyond the ends.
    std::size_t rank =
        static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    if (rank < 1)
        rank = 1;
    if (rank > sorted.size())
        rank = sorted.size();
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank - 1),
                     sorted.end());
    return static_cast<double>(sorted[rank - 1]) / 1000.0;
}

} // namespace StrovaBench
