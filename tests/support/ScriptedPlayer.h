#pragma once

#include "tests/support/KeyboardPlayer.h"

namespace LumbraTest {

// A player that runs a level by itself, for the level tests, the streaming benchmark and the
// screenshot series: it holds D (or A) and presses Space when something holds it back (a step
// up, a crate).
class ScriptedPlayer : public KeyboardPlayer {
public:
    ScriptedPlayer(Lumbra::GameObject* player, int direction);

    int getJumps() const { return jumps; }

protected:
    void play(double dt) override;

private:
    bool hasLast = false;
    double lastX = 0.0;
    double lastY = 0.0;
    int heldBackFrames = 0;
    int jumpCooldown = 0;
    int jumps = 0;
};

} // namespace LumbraTest
