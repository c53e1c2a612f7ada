/*
 * Sends made-up key events to a game object's keyboard controller from Ogre's frame loop. Each
 * frame, step presses the walking key if keyHeld says it is not down yet, then hands over to the
 * subclass's play. Calling setWalking(false) releases a held key and makes later steps return at
 * once.
 */
#include "tests/support/KeyboardPlayer.h"

#include "control/OISKeyboardControllerComponent.h"
#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "core/LiveObjects.h"

#include <OGRE/OgreRoot.h>

#include <OIS.h>

namespace LumbraTest {

KeyboardPlayer::KeyboardPlayer(Lumbra::GameObject* player, int direction)
    : player(player), direction(direction < 0 ? -1 : 1)
{
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->addFrameListener(this);
}

KeyboardPlayer::~KeyboardPlayer()
{
    // The root is looked up again because it may have been destroyed before this player.
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->removeFrameListener(this);
}

void KeyboardPlayer::key(int code, bool down)
{
    // The stored pointer is not cleared when the object dies, so LiveObjects is asked before it is
    // dereferenced.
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

void KeyboardPlayer::tap(int code)
{
    key(code, true);
    key(code, false);
}

void KeyboardPlayer::setWalking(bool value)
{
    walking = value;
    if (!walking && keyHeld) {
        key(direction > 0 ? OIS::KC_D : OIS::KC_A, false);
        keyHeld = false;
    }
}

void KeyboardPlayer::step(double dt)
{
    if (!walking || !player || !Lumbra::LiveObjects::contains(player))
        return;
    if (!keyHeld) {
        key(direction > 0 ? OIS::KC_D : OIS::KC_A, true);
        keyHeld = true;
    }
    play(dt);
}

bool KeyboardPlayer::frameStarted(const Ogre::FrameEvent& event)
{
    step(event.timeSinceLastFrame);
    return true;
}

} // namespace LumbraTest
