#pragma once

#include "Sound.h"

#include <cstddef>
#include <vector>

// A stereo buffer of exactly one loop: writes past the end wrap around to the start, so a
// note or tail that crosses the loop point continues seamlessly at sample 0.
class LoopBuffer {
public:
    explicit LoopBuffer(std::size_t frames);

    std::size_t frames() const { return left_.size(); }
    // Adds a frame at any position; it is taken modulo the loop length.
    void add(std::size_t frame, float left, float right)
    {
        const std::size_t i = frame % left_.size();
        left_[i] += left;
        right_[i] += right;
    }
    float left(std::size_t frame) const { return left_[frame % left_.size()]; }
    float right(std::size_t frame) const { return right_[frame % right_.size()]; }

    // this += other * gain
    void mix(const LoopBuffer& other, float gain);

    void clear();

    // Seconds of the loop's end run through a processor before it starts on the loop proper;
    // far longer than any tail here (the hall's is under 3 s), so the state it reaches is the
    // steady state to well below float precision.
    static constexpr double kWarmUpSeconds = 12.0;

    // Runs a stateful stereo processor (filter, delay, reverb) over the loop, in place, as if
    // the loop had been playing forever: a warm-up over the loop's end to reach the steady
    // state, then a full pass whose output replaces the samples. A tail at the end of the loop
    // thereby lands at the start. (Each sample is read before it is overwritten.)
    template <typename Processor>
    void processLooped(Processor&& process)
    {
        const auto warmUp = static_cast<std::size_t>(kWarmUpSeconds * Sound::kRate);
        for (int pass = 0; pass < 2; ++pass) {
            const std::size_t begin = pass == 0 && warmUp < frames() ? frames() - warmUp : 0;
            for (std::size_t i = begin; i < frames(); ++i) {
                float l = 0.0f, r = 0.0f;
                process(left_[i], right_[i], l, r);
                if (pass == 1) {
                    left_[i] = l;
                    right_[i] = r;
                }
            }
        }
    }

    Sound toSound() const;

private:
    std::vector<float> left_, right_;
};
