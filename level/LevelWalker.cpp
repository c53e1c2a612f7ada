/*
 * Moves an object along x once per frame and lets a camera node follow it. Each step tells the
 * object that it starts walking if it has not been told yet, checks whether the last move was
 * undone, sets the next position and then moves the camera. The walker is looked up among the live
 * objects before each use, because it may be deleted while this listener is still registered.
 */
#include "level/LevelWalker.h"

#include "core/GameObject.h"
#include "core/LiveObjects.h"
#include "core/MovementEvent.h"

#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneNode.h>

#include <cmath>

namespace Lumbra {

LevelWalker::LevelWalker(GameObject* walker, double speed, int direction)
    : walker(walker), speed(speed), direction(direction < 0 ? -1 : 1)
{
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->addFrameListener(this);
}

LevelWalker::~LevelWalker()
{
    if (Ogre::Root* root = Ogre::Root::getSingletonPtr())
        root->removeFrameListener(this);
}

void LevelWalker::follow(Ogre::SceneNode* node, const Ogre::Vector3& cameraOffset,
                         const Ogre::Vector3& cameraLookOffset)
{
    cameraNode = node;
    offset = cameraOffset;
    lookOffset = cameraLookOffset;
    moveCamera();
}

void LevelWalker::setWalking(bool value)
{
    if (value == walking)
        return;
    walking = value;
    // Forgets the last target, so that walking on after a pause is not mistaken for being held
    // back.
    moved = false;
    if (!walking && toldWalking && walker && LiveObjects::contains(walker))
        tell(MovementEvent::WALK_STOP.c_str());
    toldWalking = false;
}

void LevelWalker::tell(const char* type)
{
    walker->raise(new MovementEvent(type), true);
}

void LevelWalker::follow(Ogre::SceneNode* node)
{
    follow(node, Ogre::Vector3(0, 330, 1300), Ogre::Vector3(0, 160, -300));
}

void LevelWalker::step(double dt)
{
    if (!walker || !LiveObjects::contains(walker))
        return;
    if (walking) {
        if (!toldWalking) {
            tell(direction > 0 ? MovementEvent::WALK_RIGHT.c_str()
                               : MovementEvent::WALK_LEFT.c_str());
            toldWalking = true;
        }
        const DVector3 p = walker->getPosition();
        // Has to run before intendedX is overwritten: it compares the present x with the target of
        // the previous step.
        jumpWhenHeldBack(p.x, p.y, dt);
        intendedX = p.x + direction * speed * dt;
        moved = true;
        walker->changePosition(intendedX, p.y, p.z);
    }
    moveCamera();
}

void LevelWalker::jumpWhenHeldBack(double x, double y, double dt)
{
    if (jumpCooldown > 0)
        --jumpCooldown;
    // Pushed back by more than half a step since the last move: something is in the way.
    const bool heldBack = moved && (intendedX - x) * direction > 0.5 * speed * dt;
    heldBackFrames = heldBack ? heldBackFrames + 1 : 0;
    const bool standing = std::abs(y - lastY) < 0.5;
    lastY = y;
    // At speed 200 and dt 0.02 a step is 4 units: with a target of 104, an x of 101 is 3 short,
    // more than 2, and counts as held back. Three such steps in a row with y steady start a jump,
    // and the next can come 60 steps later at the earliest.
    if (heldBackFrames >= 3 && standing && jumpCooldown == 0) {
        tell(MovementEvent::JUMP_START.c_str());
        ++jumps;
        heldBackFrames = 0;
        jumpCooldown = 60;
    }
}

bool LevelWalker::frameStarted(const Ogre::FrameEvent& event)
{
    step(event.timeSinceLastFrame);
    // Returning false would end Ogre's rendering loop.
    return true;
}

void LevelWalker::moveCamera()
{
    if (!cameraNode || !walker || !LiveObjects::contains(walker))
        return;
    const DVector3 p = walker->getPosition();
    const Ogre::Vector3 at(Ogre::Real(p.x), Ogre::Real(p.y), Ogre::Real(p.z));
    cameraNode->setPosition(at + offset);
    cameraNode->lookAt(at + lookOffset, Ogre::Node::TS_WORLD);
}

} // namespace Lumbra
