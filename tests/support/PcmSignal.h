#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TarvokTest {

// A mono sound as floats in [-1, 1): stereo sources are folded to (L + R) / 2, so an effect the
// mixer copied to both channels comes out exactly as its mono file.
class PcmSignal {
public:
    // What the game's mixer runs at, and so what SDL's disk driver writes.
    static constexpr int kMixRate = 44100;

    PcmSignal() = default;
    PcmSignal(std::vector<float> samples, int sampleRate);

    // A RIFF/WAVE file of 16-bit PCM, mono or stereo, chunks in any order. Throws
    // std::runtime_error naming the file for anything else or a damaged file.
    static PcmSignal readWav(const std::string& path);
    // Headerless signed 16-bit little-endian interleaved stereo, as SDL_AUDIODRIVER=disk writes
    // it. A partial frame at the end (the file caught mid-write) is left out.
    static PcmSignal readRawStereo(const std::string& path, int sampleRate = kMixRate);

    static PcmSignal fromMono(const std::vector<std::int16_t>& samples, int sampleRate);
    static PcmSignal fromStereo(const std::vector<std::int16_t>& interleaved, int sampleRate);

    const std::vector<float>& samples() const { return data; }
    int sampleRate() const { return rate; }
    std::size_t size() const { return data.size(); }
    double seconds() const;
    // Root mean square, 1 being a full-scale square wave; 0 for an empty signal.
    double rms() const;

private:
    std::vector<float> data;
    int rate = kMixRate;
};

} // namespace TarvokTest
