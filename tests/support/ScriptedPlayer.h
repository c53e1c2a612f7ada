#pragma once

#include <OGRE/OgreFrameListener.h>

namespace Lumbra {
class GameObject;
}

namespace LumbraTest {

// A player that runs a level by itself from Ogre's frame loop, for the level tests, the
// streaming benchmark and the screenshot series: it holds D (or A) on the object's keyboard
// controller as a person would, and presses Space when something holds it back (a step up, a
// crate). Owns nothing.
class ScriptedPlayer : public Ogre::FrameListener {
public:
    // direction: +1 walks towards +x, -1 towards -x. Registers with the Ogre root.
    ScriptedPlayer(Lumbra::GameObject* player, int direction);
    ~ScriptedPlayer() override;
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // Walking starts with the first frame; false lets the key go.
    void setWalking(bool walking);
    bool isWalking() const { return walking; }
    int getJumps() const { return jumps; }

    void step(double dt);
    bool frameStarted(const Ogre::FrameEvent& event) override;

private:
    void key(int code, bool down);
    void jumpWhenHeldBack(double x, double y, double dt);

    Lumbra::GameObject* player;
    int direction;
    bool walking = true;
    bool keyHeld = false;
    bool hasLast = false;
    double lastX = 0.0;
    double lastY = 0.0;
    int heldBackFrames = 0;
    int jumpCooldown = 0;
    int jumps = 0;
};

} // namespace LumbraTest
