#pragma once

#include <cstddef>
#include <vector>

// Stereo Schroeder/Moorer reverb in the manner of Freeverb: eight damped comb filters and
// four all-passes per side, the right side's delays a little longer for width.
class Reverb {
public:
    // roomSize 0..1 sets the comb feedback (decay time), damping 0..1 the high-frequency loss.
    Reverb(float roomSize, float damping);

    // One stereo frame in, one wet stereo frame out.
    void process(float inLeft, float inRight, float& outLeft, float& outRight);

private:
    class Comb {
    public:
        explicit Comb(std::size_t length) : buffer_(length, 0.0f) {}
        float process(float x, float feedback, float damping);

    private:
        std::vector<float> buffer_;
        std::size_t index_ = 0;
        float store_ = 0.0f;
    };

    class Allpass {
    public:
        explicit Allpass(std::size_t length) : buffer_(length, 0.0f) {}
        float process(float x);

    private:
        std::vector<float> buffer_;
        std::size_t index_ = 0;
    };

    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
    float feedback_;
    float damping_;
};

// A feedback echo whose repeats alternate between left and right.
class PingPongDelay {
public:
    PingPongDelay(std::size_t delayFrames, float feedback, float tone);

    void process(float inLeft, float inRight, float& outLeft, float& outRight);

private:
    std::vector<float> left_, right_;
    std::size_t index_ = 0;
    float feedback_;
    float tone_;
    float lowLeft_ = 0.0f, lowRight_ = 0.0f;
};
