#pragma once

#include "tests/support/PcmSignal.h"

#include <complex>
#include <cstddef>
#include <vector>

namespace TarvokTest {

// Finds where reference sounds were mixed into a captured stream, by normalised
// cross-correlation: at each start the capture window's dot product with the reference divided by
// both norms, 1 for the reference alone, about 1/sqrt(1 + r) under other sounds of r times its
// energy.
//
// What counts as an occurrence:
// - the whole reference lies in the capture: a playback cut off by the capture's end is not
//   reported (a fragment that short matches too easily), nor is anything when the capture is
//   shorter than the reference; keep the game running for the effect's length after it plays.
//   Silence at either end of the reference file is trimmed first and does not need to fit.
// - the score is a local maximum at or above the threshold; silent windows score 0.
// - peaks closer than the reference's self-similarity reach are one playback, the one holding
//   most of the reference. For chirps and noise that reach is a few milliseconds, so overlapping
//   playbacks 0.1 s apart are both found; for a steady tone it approaches the reference's
//   length. Playbacks a reference's length apart or further are always told apart.
// - an effect drowned by louder ones playing at the same time can score below the threshold.
//   A tone matches itself shifted by whole periods: when louder sounds drown its true start, a
//   shifted start may be reported instead, off by up to part of its length.
//
// The capture is cut into blocks of one FFT size and transformed once; each reference then costs
// one transform of its own plus one inverse transform per two blocks.
class SoundMatch {
public:
    // Measured on synthetic mixes: effects over music of a quarter of their energy score about
    // 0.89, at half volume 0.70, two overlapping playbacks 0.68-0.76, a clipped blast 0.99.
    // Unrelated matches stayed at 0.07, and at 0.38 in a crowded minute (a low tone against the
    // music's chords), where every effect that played alone scored above 0.5.
    static constexpr double kDefaultThreshold = 0.5;

    struct Match {
        double seconds; // where the reference file's first sample lies in the capture
        double score;
    };

    // longestReference (samples) sets the block size; a longer reference later re-cuts the blocks.
    explicit SoundMatch(PcmSignal capture, std::size_t longestReference = 0);

    // Sorted by time. The reference must have the capture's sample rate (std::invalid_argument).
    std::vector<Match> matches(const PcmSignal& reference, double threshold = kDefaultThreshold);
    std::vector<double> occurrences(const PcmSignal& reference,
                                    double threshold = kDefaultThreshold);
    static std::vector<double> occurrences(const PcmSignal& capture, const PcmSignal& reference,
                                           double threshold = kDefaultThreshold);

private:
    using Spectrum = std::vector<std::complex<double>>;

    void cutBlocks(std::size_t longestReference);
    void forward(Spectrum& values) const;
    void backward(Spectrum& values) const;
    // Shortest distance between two starts that are told apart (see above).
    std::size_t reach(const std::vector<float>& reference, double level) const;

    PcmSignal recording;
    std::vector<double> energyBefore; // running sum of squares, one more entry than samples
    std::size_t longest = 0;
    std::size_t size = 0;
    std::size_t hop = 0;
    std::vector<std::complex<double>> twiddles;
    std::vector<Spectrum> blockPairs; // block 2i in the real part, block 2i + 1 in the imaginary
    // Kept between references: fresh buffers this size cost more in page faults than in use.
    Spectrum referenceSpectrum;
    Spectrum product;
};

} // namespace TarvokTest
