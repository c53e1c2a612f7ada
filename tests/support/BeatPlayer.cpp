/*
 * Turns elapsed walking time into key taps, at most one jump and one attack per call.
 */
#include "tests/support/BeatPlayer.h"

#include <OIS.h>

namespace LumbraTest {

BeatPlayer::BeatPlayer(Lumbra::GameObject* player, int direction, const Rhythm& rhythm)
    : KeyboardPlayer(player, direction), rhythm(rhythm), nextJump(rhythm.jumpOffset),
      nextAttack(rhythm.attackEvery)
{}

void BeatPlayer::play(double dt)
{
    clock += dt;
    if (rhythm.jumpEvery > 0 && clock >= nextJump) {
        tap(OIS::KC_SPACE);
        ++jumps;
        // Stepping from the due time, not from clock, keeps late frames from shifting the beat.
        nextJump += rhythm.jumpEvery;
    }
    if (rhythm.attackEvery > 0 && clock >= nextAttack) {
        tap(OIS::KC_RETURN);
        nextAttack += rhythm.attackEvery;
    }
}

} // namespace LumbraTest
