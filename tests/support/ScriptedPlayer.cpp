#include "tests/support/ScriptedPlayer.h"

#include "control/OISKeyboardControllerComponent.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/LiveObjects.h"

#include <OGRE/OgreRoot.h>

#include <OIS.h>

#include <cmath>

namespace LumbraTest {

namespace {
// Walking speed of the game's player, units per second.
const double kSpeed = 200.0;
} // namespace

ScriptedPlayer::ScriptedPlayer(Lumbra::GameObject* player, int direction)
    : player(player), direction(direction < 0 ? -1 : 1)
{
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->addFrameListener(this);
}

ScriptedPlayer::~ScriptedPlayer()
{
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->removeFrameListener(this);
}

void ScriptedPlayer::key(int code, bool down)
{
    if (!player || !Lumbra::LiveObjects::contains(player))
        return;
    auto* keys = dynamic_cast<Lumbra::OISKeyboardControllerComponent*>(
        player->getComponent(Lumbra::ComponentFamily::KEYBOARD_CONTROLLER));
    if (!keys)
        return;
    const OIS::KeyEvent event(nullptr, static_cast<OIS::KeyCode>(code), 0);
    if (down)
        keys->keyPressed(event);
    else
        keys->keyReleased(event);
}

void ScriptedPlayer::setWalking(bool value)
{
    walking = value;
    if (!walking && keyHeld) {
        key(direction > 0 ? OIS::KC_D : OIS::KC_A, false);
        keyHeld = false;
    }
}

void ScriptedPlayer::step(double dt)
{
    if (!walking || !player || !Lumbra::LiveObjects::contains(player))
        return;
    if (!keyHeld) {
        key(direction > 0 ? OIS::KC_D : OIS::KC_A, true);
        keyHeld = true;
    }
    const Lumbra::DVector3 p = player->getPosition();
    jumpWhenHeldBack(p.x, p.y, dt);
}

void ScriptedPlayer::jumpWhenHeldBack(double x, double y, double dt)
{
    if (jumpCooldown > 0)
        --jumpCooldown;
    // Less than half the walking distance made since the last frame: something is in the way.
    const bool heldBack = hasLast && (x - lastX) * direction < 0.5 * kSpeed * dt;
    const bool standing = hasLast && std::abs(y - lastY) < 0.5;
    hasLast = true;
    lastX = x;
    lastY = y;
    heldBackFrames = heldBack ? heldBackFrames + 1 : 0;
    if (heldBackFrames >= 3 && standing && jumpCooldown == 0) {
        key(OIS::KC_SPACE, true);
        key(OIS::KC_SPACE, false);
        ++jumps;
        heldBackFrames = 0;
        jumpCooldown = 75; // past the controller's jump window
    }
}

bool ScriptedPlayer::frameStarted(const Ogre::FrameEvent& event)
{
    step(event.timeSinceLastFrame);
    return true;
}

} // namespace LumbraTest
