#pragma once

#include "tests/support/KeyboardPlayer.h"

namespace LumbraTest {

// A player who plays a level as a person does, blind to the ground: holds D (or A) the whole
// way, taps Space at a steady beat and swings the staff now and then, none of it timed to what
// lies ahead.
class BeatPlayer : public KeyboardPlayer {
public:
    struct Rhythm {
        double jumpEvery = 1.0; // seconds between taps of Space
        double jumpOffset = 0.0; // seconds before the first tap
        double attackEvery = 0.0; // seconds between swings; 0 never swings
    };

    BeatPlayer(Lumbra::GameObject* player, int direction, const Rhythm& rhythm);

    int getJumps() const { return jumps; }

protected:
    void play(double dt) override;

private:
    Rhythm rhythm;
    double clock = 0.0;
    double nextJump = 0.0;
    double nextAttack = 0.0;
    int jumps = 0;
};

} // namespace LumbraTest
