/*
 * Both effects work one frame at a time on circular buffers, where each slot is read before it is
 * overwritten, so the buffer length is the delay in samples. Their state carries over between
 * calls, so frames must be fed in order.
 */
#include "Reverb.h"

namespace {
const std::size_t kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
const std::size_t kAllpasses[4] = {556, 441, 341, 225};
const std::size_t kStereoSpread = 23;
const float kInputGain = 0.015f;
}

float Reverb::Comb::process(float x, float feedback, float damping)
{
    const float out = buffer_[index_];
    // A one-pole low-pass inside the loop: higher damping makes each pass around the comb duller.
    store_ = out * (1.0f - damping) + store_ * damping;
    buffer_[index_] = x + store_ * feedback;
    if (++index_ == buffer_.size())
        index_ = 0;
    return out;
}

float Reverb::Allpass::process(float x)
{
    const float delayed = buffer_[index_];
    buffer_[index_] = x + delayed * 0.5f;
    if (++index_ == buffer_.size())
        index_ = 0;
    return delayed - x;
}

Reverb::Reverb(float roomSize, float damping)
    : feedback_(0.7f + 0.28f * roomSize), damping_(0.4f * damping)
{
    for (int side = 0; side < 2; ++side) {
        const std::size_t spread = side ? kStereoSpread : 0;
        for (std::size_t length : kCombs)
            combs_[side].emplace_back(length + spread);
        for (std::size_t length : kAllpasses)
            allpasses_[side].emplace_back(length + spread);
    }
}

void Reverb::process(float inLeft, float inRight, float& outLeft, float& outRight)
{
    // Both sides get the same mono sum, so the stereo width comes only from the differing delay
    // lengths.
    const float input = (inLeft + inRight) * kInputGain;
    float out[2] = {0.0f, 0.0f};
    for (int side = 0; side < 2; ++side) {
        for (Comb& comb : combs_[side])
            out[side] += comb.process(input, feedback_, damping_);
        for (Allpass& allpass : allpasses_[side])
            out[side] = allpass.process(out[side]);
    }
    outLeft = out[0];
    outRight = out[1];
}

PingPongDelay::PingPongDelay(std::size_t delayFrames, float feedback, float tone)
    : left_(delayFrames, 0.0f), right_(delayFrames, 0.0f), feedback_(feedback), tone_(tone)
{
}

// An impulse at frame 0 with delay D is heard on the left at D, on the right at 2D and on the left
// again at 3D. The delay must be at least one frame, as slot 0 is read at once.
void PingPongDelay::process(float inLeft, float inRight, float& outLeft, float& outRight)
{
    const float dl = left_[index_];
    const float dr = right_[index_];
    // Each repeat is a little darker than the last.
    lowLeft_ += tone_ * (dl - lowLeft_);
    lowRight_ += tone_ * (dr - lowRight_);
    // The mono input enters on the left; the echoes cross over on every repeat.
    left_[index_] = 0.5f * (inLeft + inRight) + lowRight_ * feedback_;
    right_[index_] = lowLeft_ * feedback_;
    if (++index_ == left_.size())
        index_ = 0;
    outLeft = dl;
    outRight = dr;
}
