#pragma once

#include "LoopBuffer.h"

#include <cstddef>
#include <cstdint>

// The music's voices. Each call renders one note or hit into a loop buffer at a frame position
// (wrapping around the loop end); times are in seconds, pan -1 (left) .. +1 (right).
class Instruments {
public:
    // Soft lead: six harmonics with a breathy attack, delayed vibrato and a glide from the
    // previous pitch (glideFrom < 0: none).
    static void lead(LoopBuffer& out, std::size_t frame, float pitch, float glideFrom, float gate,
                     float velocity, float pan, std::uint64_t seed);
    // Harp-like pluck: harmonics that die away faster the higher they are.
    static void pluck(LoopBuffer& out, std::size_t frame, float pitch, float velocity, float pan);
    // Warm string pad: two detuned band-limited saws per note, low-passed, spread left/right.
    static void pad(LoopBuffer& out, std::size_t frame, float pitch, float gate, float velocity,
                    std::uint64_t seed);
    // Round bass: a sine with a few harmonics, softly saturated.
    static void bass(LoopBuffer& out, std::size_t frame, float pitch, float gate, float velocity);

    static void kick(LoopBuffer& out, std::size_t frame, float velocity);
    static void snare(LoopBuffer& out, std::size_t frame, float velocity, std::uint64_t seed);
    static void hat(LoopBuffer& out, std::size_t frame, float velocity, std::uint64_t seed);
    static void shaker(LoopBuffer& out, std::size_t frame, float velocity, std::uint64_t seed);
    // Rising noise swell of the given length that stops with a short fade at its end.
    static void swell(LoopBuffer& out, std::size_t frame, float seconds, float velocity, std::uint64_t seed);
    static void crash(LoopBuffer& out, std::size_t frame, float velocity, std::uint64_t seed);
};
