#pragma once

#include <OGRE/OgreFrameListener.h>
#include <OGRE/OgreVector.h>

namespace Ogre {
class SceneNode;
}

namespace Lumbra {

class GameObject;

// Walks an object along x at a steady speed from Ogre's frame loop, leaving y and z to its
// body, and keeps a camera node beside it: a player that runs a level on its own, for the
// demonstration run, the level tests and the streaming benchmark. It tells the object it walks
// and stops, as the keyboard does, and jumps when something holds it back (a step up, a crate,
// the edge where two blocks' grounds meet). Owns nothing.
class LevelWalker : public Ogre::FrameListener {
public:
    // direction: +1 walks towards +x, -1 towards -x. Registers with the Ogre root.
    LevelWalker(GameObject* walker, double speed, int direction);
    ~LevelWalker() override;
    LevelWalker(const LevelWalker&) = delete;
    LevelWalker& operator=(const LevelWalker&) = delete;

    // The node keeps offset from the walker and looks at the walker plus lookOffset; without
    // them, the game's side view: the walker low in the middle, the landscape behind it.
    void follow(Ogre::SceneNode* cameraNode, const Ogre::Vector3& offset,
                const Ogre::Vector3& lookOffset);
    void follow(Ogre::SceneNode* cameraNode);
    void setWalking(bool walking);
    bool isWalking() const { return walking; }
    int getJumps() const { return jumps; }
    void setWalker(GameObject* walker) { this->walker = walker; }

    // One step of dt seconds, as a frame does.
    void step(double dt);
    bool frameStarted(const Ogre::FrameEvent& event) override;

private:
    void moveCamera();
    void tell(const char* type);
    void jumpWhenHeldBack(double x, double y, double dt);

    GameObject* walker;
    double speed;
    int direction;
    bool walking = true;
    bool toldWalking = false;
    bool moved = false;
    double intendedX = 0.0;
    double lastY = 0.0;
    int heldBackFrames = 0;
    int jumpCooldown = 0;
    int jumps = 0;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::Vector3 offset{0, 0, 0};
    Ogre::Vector3 lookOffset{0, 0, 0};
};

} // namespace Lumbra
