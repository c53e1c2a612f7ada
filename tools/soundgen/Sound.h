#pragma once

#include <cstddef>
#include <vector>

// A block of audio at 44100 Hz: float samples at full scale +-1, interleaved when stereo.
class Sound {
public:
    static constexpr int kRate = 44100;

    Sound() = default;
    Sound(int channels, std::size_t frames);
    // A mono sound of the given length in seconds (rounded to whole samples).
    static Sound mono(double seconds);

    int channels() const { return channels_; }
    std::size_t frames() const { return channels_ ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
    double seconds() const { return static_cast<double>(frames()) / kRate; }

    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    float& at(std::size_t frame, int channel = 0) { return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)]; }
    float at(std::size_t frame, int channel = 0) const { return samples_[frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel)]; }

    float peak() const;
    // Scales every sample so that the largest magnitude lands on the given level in dBFS.
    void normalisePeak(float dbfs);
    void scale(float gain);
    // Subtracts each channel's mean.
    void removeDc();
    // Raised-cosine fades over the first / last `seconds`, so the sound starts and ends at zero.
    void fadeIn(double seconds);
    void fadeOut(double seconds);

private:
    int channels_ = 0;
    std::vector<float> samples_;
};
