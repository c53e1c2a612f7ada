#pragma once

#include <OGRE/OgreFrameListener.h>

namespace Lumbra {
class GameObject;
}

namespace LumbraTest {

// A player at the keyboard of a running level, stepped from Ogre's frame loop: holds D (or A)
// on the object's keyboard controller as a person would, and leaves the other keys to the kind
// of player. Owns nothing.
class KeyboardPlayer : public Ogre::FrameListener {
public:
    // direction: +1 walks towards +x, -1 towards -x. Registers with the Ogre root.
    KeyboardPlayer(Lumbra::GameObject* player, int direction);
    ~KeyboardPlayer() override;
    KeyboardPlayer(const KeyboardPlayer&) = delete;
    KeyboardPlayer& operator=(const KeyboardPlayer&) = delete;

    // Walking starts with the first frame; false lets the key go, and the player does nothing
    // more.
    void setWalking(bool walking);
    bool isWalking() const { return walking; }

    void step(double dt);
    bool frameStarted(const Ogre::FrameEvent& event) override;

protected:
    // Each frame of the walk, after the walking key is down.
    virtual void play(double dt) = 0;
    void key(int code, bool down);
    void tap(int code);

    Lumbra::GameObject* const player;
    const int direction;

private:
    bool walking = true;
    bool keyHeld = false;
};

} // namespace LumbraTest
