#include "tests/support/SoundMatch.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>

namespace TarvokTest {

namespace {

// Anything quieter than one step of 16-bit audio is silence.
constexpr double kStep = 1.0 / 32768.0;
// Blocks at least twice the longest reference, so each yields at least half its length in
// results. Four times wastes less per block but, at 2^19 values for a 2 s effect, ran 30%
// slower on the larger arrays.
constexpr std::size_t kBlockFactor = 2;
constexpr std::size_t kSmallestFft = std::size_t(1) << 14;
// Values a transform works on at once before it sweeps the whole array: 64 KiB.
constexpr std::size_t kCachedFft = std::size_t(1) << 12;
// Self-similarity below this share of the threshold cannot pass for a second playback even
// with other sounds adding to it.
constexpr double kReachMargin = 0.8;

struct Candidate {
    std::size_t at;
    double score;
    double dot;
};

std::size_t powerOfTwoAtLeast(std::size_t n)
{
    std::size_t p = 1;
    while (p < n) {
        p <<= 1;
    }
    return p;
}

// Energy of samples [from, to) from running sums; never negative despite rounding.
double energy(const std::vector<double>& before, std::size_t from, std::size_t to)
{
    return std::max(0.0, before[to] - before[from]);
}

std::vector<double> runningEnergy(const std::vector<float>& samples)
{
    std::vector<double> before(samples.size() + 1, 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        before[i + 1] = before[i] + double(samples[i]) * samples[i];
    }
    return before;
}

} // namespace

SoundMatch::SoundMatch(PcmSignal capture, std::size_t longestReference)
    : recording(std::move(capture)), energyBefore(runningEnergy(recording.samples()))
{
    cutBlocks(std::max<std::size_t>(longestReference, 1));
}

void SoundMatch::cutBlocks(std::size_t longestReference)
{
    // A reference longer than the capture never occurs, so no block needs to hold one.
    longest = std::max<std::size_t>(1, std::min(longestReference, recording.size()));
    size = std::max(kSmallestFft, powerOfTwoAtLeast(kBlockFactor * longest));
    // Correlation values at offsets up to size - longest do not wrap around.
    hop = size - longest + 1;

    twiddles.resize(size / 2);
    const double pi = std::acos(-1.0);
    for (std::size_t j = 0; j < size / 2; ++j) {
        twiddles[j] = std::polar(1.0, -2.0 * pi * double(j) / double(size));
    }

    const std::vector<float>& samples = recording.samples();
    const std::size_t blocks = (samples.size() + hop - 1) / hop;
    blockPairs.assign((blocks + 1) / 2, Spectrum());
    for (std::size_t pair = 0; pair < blockPairs.size(); ++pair) {
        Spectrum& spectrum = blockPairs[pair];
        spectrum.assign(size, 0.0);
        for (int half = 0; half < 2; ++half) {
            const std::size_t start = (2 * pair + half) * hop;
            const std::size_t end = std::min(samples.size(), start + size);
            for (std::size_t i = start; i < end; ++i) {
                reinterpret_cast<double*>(&spectrum[i - start])[half] = samples[i];
            }
        }
        forward(spectrum);
    }
}

void SoundMatch::forward(Spectrum& values) const
{
    // Decimation in frequency: natural order in, bit-reversed order out. Spectra are only
    // multiplied value by value and transformed back, so they never need reordering.
    double* v = reinterpret_cast<double*>(values.data());
    const double* w = reinterpret_cast<const double*>(twiddles.data());
    const std::size_t n = values.size();
    const auto stage = [&](std::size_t half, std::size_t from, std::size_t to) {
        const std::size_t step = size / (2 * half); // the twiddles are for size
        for (std::size_t start = from; start < to; start += 2 * half) {
            for (std::size_t j = 0; j < half; ++j) {
                const double wr = w[2 * j * step];
                const double wi = w[2 * j * step + 1];
                double* a = v + 2 * (start + j);
                double* b = a + 2 * half;
                const double dr = a[0] - b[0];
                const double di = a[1] - b[1];
                a[0] += b[0];
                a[1] += b[1];
                b[0] = dr * wr - di * wi;
                b[1] = dr * wi + di * wr;
            }
        }
    };
    const std::size_t piece = std::min(n, kCachedFft);
    for (std::size_t half = n / 2; half >= piece; half >>= 1) {
        stage(half, 0, n);
    }
    // The late stages only mix values within small groups: run them all on one cache-sized
    // piece before the next instead of sweeping the whole array once per stage.
    for (std::size_t from = 0; from < n; from += piece) {
        for (std::size_t half = piece / 2; half >= 1; half >>= 1) {
            stage(half, from, from + piece);
        }
    }
}

void SoundMatch::backward(Spectrum& values) const
{
    // Decimation in time, the mirror image of forward(): bit-reversed order in, natural order
    // out, unscaled (n times the inverse).
    double* v = reinterpret_cast<double*>(values.data());
    const double* w = reinterpret_cast<const double*>(twiddles.data());
    const std::size_t n = values.size();
    const auto stage = [&](std::size_t half, std::size_t from, std::size_t to) {
        const std::size_t step = size / (2 * half); // the twiddles are for size
        for (std::size_t start = from; start < to; start += 2 * half) {
            for (std::size_t j = 0; j < half; ++j) {
                const double wr = w[2 * j * step];
                const double wi = -w[2 * j * step + 1];
                double* a = v + 2 * (start + j);
                double* b = a + 2 * half;
                const double xr = b[0] * wr - b[1] * wi;
                const double xi = b[0] * wi + b[1] * wr;
                b[0] = a[0] - xr;
                b[1] = a[1] - xi;
                a[0] += xr;
                a[1] += xi;
            }
        }
    };
    const std::size_t piece = std::min(n, kCachedFft);
    for (std::size_t from = 0; from < n; from += piece) {
        for (std::size_t half = 1; half < piece; half <<= 1) {
            stage(half, from, from + piece);
        }
    }
    for (std::size_t half = piece; half < n; half <<= 1) {
        stage(half, 0, n);
    }
}

std::size_t SoundMatch::reach(const std::vector<float>& reference, double level) const
{
    // The score a single clean playback gets d samples off its start, on either side: the
    // autocorrelation over the reference's norm times that of the part the window still covers.
    // Twice the reference's length keeps the circular autocorrelation from wrapping.
    const std::size_t length = reference.size();
    Spectrum power(powerOfTwoAtLeast(2 * length), 0.0);
    std::copy(reference.begin(), reference.end(), power.begin());
    forward(power);
    for (std::complex<double>& value : power) {
        value = std::norm(value);
    }
    backward(power);
    const std::vector<double> before = runningEnergy(reference);
    const double total = before[length];
    const double silent = double(length) * kStep * kStep;
    std::size_t result = 1;
    for (std::size_t d = 1; d < length; ++d) {
        const double covered = std::min(energy(before, d, length), energy(before, 0, length - d));
        const double dot = power[d].real() / double(power.size());
        if (covered > silent && dot > 0 && dot * dot >= level * level * total * covered) {
            result = d + 1;
        }
    }
    return std::min(result, length);
}

std::vector<SoundMatch::Match> SoundMatch::matches(const PcmSignal& reference, double threshold)
{
    if (reference.sampleRate() != recording.sampleRate()) {
        throw std::invalid_argument("reference at " + std::to_string(reference.sampleRate()) +
                                    " Hz against a capture at " +
                                    std::to_string(recording.sampleRate()) + " Hz");
    }
    if (!(threshold > 0 && threshold <= 1)) {
        throw std::invalid_argument("threshold must lie in (0, 1]");
    }
    const std::vector<float>& full = reference.samples();
    const auto audible = [](float s) { return std::abs(s) >= kStep; };
    const auto first = std::find_if(full.begin(), full.end(), audible);
    if (first == full.end()) {
        return {}; // a silent reference is nowhere to be heard
    }
    const auto last = std::find_if(full.rbegin(), full.rend(), audible).base();
    const std::size_t lead = std::size_t(first - full.begin());
    const std::vector<float> trimmed(first, last);
    const std::size_t length = trimmed.size();
    const std::size_t captured = recording.size();
    if (length > captured) {
        return {};
    }
    if (length > longest) {
        cutBlocks(length);
    }

    Spectrum& spectrum = referenceSpectrum;
    spectrum.assign(size, 0.0);
    std::copy(trimmed.begin(), trimmed.end(), spectrum.begin());
    forward(spectrum);
    const std::size_t apart = reach(trimmed, kReachMargin * threshold);

    double referenceEnergy = 0;
    for (float s : trimmed) {
        referenceEnergy += double(s) * s;
    }
    const double silent = double(length) * kStep * kStep;
    const double scale = 1.0 / double(size);
    const std::size_t lastStart = captured - length;

    // Starts scoring at or above the threshold, in order.
    std::vector<Candidate> above;
    product.resize(size);
    for (std::size_t pair = 0; pair < blockPairs.size(); ++pair) {
        const Spectrum& block = blockPairs[pair];
        for (std::size_t i = 0; i < size; ++i) {
            const double ar = block[i].real(), ai = block[i].imag();
            const double br = spectrum[i].real(), bi = -spectrum[i].imag();
            product[i] = {ar * br - ai * bi, ar * bi + ai * br};
        }
        backward(product);
        for (int half = 0; half < 2; ++half) {
            const std::size_t start = (2 * pair + half) * hop;
            for (std::size_t offset = 0; offset < hop && start + offset <= lastStart; ++offset) {
                const std::size_t at = start + offset;
                const double dot = reinterpret_cast<const double*>(&product[offset])[half] * scale;
                const double window = energy(energyBefore, at, at + length);
                if (dot > 0 && window > silent &&
                    dot * dot >= threshold * threshold * referenceEnergy * window) {
                    above.push_back(
                        {at, std::min(1.0, dot / std::sqrt(referenceEnergy * window)), dot});
                }
            }
        }
    }

    std::vector<Candidate> peaks;
    for (std::size_t i = 0; i < above.size(); ++i) {
        const bool risesFromLeft =
            i == 0 || above[i - 1].at + 1 != above[i].at || above[i - 1].score <= above[i].score;
        const bool fallsToRight = i + 1 == above.size() || above[i + 1].at != above[i].at + 1 ||
            above[i + 1].score < above[i].score;
        if (risesFromLeft && fallsToRight) {
            peaks.push_back(above[i]);
        }
    }
    // Of peaks within reach of each other, the one where most of the reference is present
    // wins: a tone matches itself shifted by whole periods, and under other sounds such a shift
    // can score higher while holding less of it. Unshifted, the dot product is largest.
    std::stable_sort(peaks.begin(), peaks.end(),
                     [](const Candidate& a, const Candidate& b) { return a.dot > b.dot; });
    std::set<std::size_t> kept;
    std::vector<Match> result;
    for (const Candidate& peak : peaks) {
        const auto next = kept.lower_bound(peak.at);
        if (next != kept.end() && *next - peak.at < apart) {
            continue;
        }
        if (next != kept.begin() && peak.at - *std::prev(next) < apart) {
            continue;
        }
        kept.insert(peak.at);
        result.push_back({(double(peak.at) - double(lead)) / recording.sampleRate(), peak.score});
    }
    std::sort(result.begin(), result.end(),
              [](const Match& a, const Match& b) { return a.seconds < b.seconds; });
    return result;
}

std::vector<double> SoundMatch::occurrences(const PcmSignal& reference, double threshold)
{
    std::vector<double> times;
    for (const Match& match : matches(reference, threshold)) {
        times.push_back(match.seconds);
    }
    return times;
}

std::vector<double> SoundMatch::occurrences(const PcmSignal& capture, const PcmSignal& reference,
                                            double threshold)
{
    return SoundMatch(capture, reference.size()).occurrences(reference, threshold);
}

} // namespace TarvokTest
