#include "tests/support/BeatPlayer.h"

#include "control/OISKeyboardControllerComponent.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/LiveObjects.h"

#include <OGRE/OgreRoot.h>

#include <OIS.h>

namespace LumbraTest {

BeatPlayer::BeatPlayer(Lumbra::GameObject* player, int direction, const Rhythm& rhythm)
    : player(player), direction(direction < 0 ? -1 : 1), rhythm(rhythm),
      nextJump(rhythm.jumpOffset), nextAttack(rhythm.attackEvery)
{
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->addFrameListener(this);
}

BeatPlayer::~BeatPlayer()
{
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->removeFrameListener(this);
}

void BeatPlayer::key(int code, bool down)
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

void BeatPlayer::setPlaying(bool value)
{
    playing = value;
    if (!playing && keyHeld) {
        key(direction > 0 ? OIS::KC_D : OIS::KC_A, false);
        keyHeld = false;
    }
}

void BeatPlayer::step(double dt)
{
    if (!playing || !player || !Lumbra::LiveObjects::contains(player))
        return;
    if (!keyHeld) {
        key(direction > 0 ? OIS::KC_D : OIS::KC_A, true);
        keyHeld = true;
    }
    clock += dt;
    if (rhythm.jumpEvery > 0 && clock >= nextJump) {
        key(OIS::KC_SPACE, true);
        key(OIS::KC_SPACE, false);
        ++jumps;
        nextJump += rhythm.jumpEvery;
    }
    if (rhythm.attackEvery > 0 && clock >= nextAttack) {
        key(OIS::KC_RETURN, true);
        key(OIS::KC_RETURN, false);
        nextAttack += rhythm.attackEvery;
    }
}

bool BeatPlayer::frameStarted(const Ogre::FrameEvent& event)
{
    step(event.timeSinceLastFrame);
    return true;
}

} // namespace LumbraTest
