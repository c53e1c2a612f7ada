#ifndef STROVA_BENCH_TIMINGSERIES_H
#define STROVA_BENCH_TIMINGSERIES_H

#include <chrono>
#include <cstddef>
#include <vector>

namespace StrovaBench {

// Durations of repeated calls, in nanoseconds.
class TimingSeries {
public:
    typedef std::chrono::steady_clock Clock;

    void add(Clock::duration elapsed);
    void add(const TimingSeries& other);
    std::size_t size() const { return samples.size(); }
    // Nearest-rank percentile, in microseconds; 0 without samples.
    double percentileMicroseconds(double percent) const;
    double medianMicroseconds() const { return percentileMicroseconds(50.0); }

private:
    std::vector<long long> samples;
};

} // namespace StrovaBench

#endif
