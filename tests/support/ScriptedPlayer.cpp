#include "tests/support/ScriptedPlayer.h"

#include "core/GameObject.h"

#include <OIS.h>

#include <cmath>

namespace LumbraTest {

namespace {
// Walking speed of the game's player, units per second.
const double kSpeed = 200.0;
} // namespace

ScriptedPlayer::ScriptedPlayer(Lumbra::GameObject* player, int direction)
    : KeyboardPlayer(player, direction)
{}

void ScriptedPlayer::play(double dt)
{
    const Lumbra::DVector3 p = player->getPosition();
    if (jumpCooldown > 0)
        --jumpCooldown;
    // Less than half the walking distance made since the last frame: something is in the way.
    const bool heldBack = hasLast && (p.x - lastX) * direction < 0.5 * kSpeed * dt;
    const bool standing = hasLast && std::abs(p.y - lastY) < 0.5;
    hasLast = true;
    lastX = p.x;
    lastY = p.y;
    heldBackFrames = heldBack ? heldBackFrames + 1 : 0;
    if (heldBackFrames >= 3 && standing && jumpCooldown == 0) {
        tap(OIS::KC_SPACE);
        ++jumps;
        heldBackFrames = 0;
        jumpCooldown = 75; // past the controller's jump window
    }
}

} // namespace LumbraTest
