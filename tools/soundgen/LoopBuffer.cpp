/*
 * Whole-loop operations that treat both channels alike, frame by frame, and never change the
 * length set at construction.
 */
#include "LoopBuffer.h"

#include <algorithm>
#include <stdexcept>

LoopBuffer::LoopBuffer(std::size_t frames) : left_(frames, 0.0f), right_(frames, 0.0f)
{
    // With no frames, the modulo in add() would divide by zero.
    if (frames == 0)
        throw std::invalid_argument("LoopBuffer: empty loop");
}

void LoopBuffer::mix(const LoopBuffer& other, float gain)
{
    // Checked before any sample changes, so a mismatch leaves this loop untouched.
    if (other.frames() != frames())
        throw std::invalid_argument("LoopBuffer: loops of different lengths");
    for (std::size_t i = 0; i < frames(); ++i) {
        left_[i] += other.left_[i] * gain;
        right_[i] += other.right_[i] * gain;
    }
}

void LoopBuffer::clear()
{
    std::fill(left_.begin(), left_.end(), 0.0f);
    std::fill(right_.begin(), right_.end(), 0.0f);
}

Sound LoopBuffer::toSound() const
{
    Sound sound(2, frames());
    for (std::size_t i = 0; i < frames(); ++i) {
        sound.at(i, 0) = left_[i];
        sound.at(i, 1) = right_[i];
    }
    return sound;
}
