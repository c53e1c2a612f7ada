#pragma once
// What a joint between two actors is made from: where it sits on each actor, which of
// its six degrees of freedom are free, limited or locked, and how it drives the child
// towards a rest orientation. Plain data; BulletScene::createJoint makes the joint.
//
// Frames: each actor has a joint frame at its local anchor, x along its local axis, y along
// its local normal (made perpendicular to the axis), z = x cross y. Angles are those of
// actor[1]'s frame relative to actor[0]'s: swing1 turns about y, then swing2 about the
// turned z, then twist about actor[1]'s own x; positive is counter-clockwise looking down
// the axis. All angles are in radians.
#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreVector.h>

namespace Lumbra {

class BulletActor;

class BulletJointDesc {
public:
    enum Motion { LOCKED, LIMITED, FREE };

    // value is the limit; a limit with spring > 0 is soft: past it, the joint pulls back
    // like a spring and damper (units as the drive's; newtons per centimetre for
    // linearLimit) instead of stopping dead; restitution is how much of the speed into a
    // limit bounces back (0 to 1). Damping without spring does nothing.
    struct Limit {
        float value = 0;
        float restitution = 0;
        float spring = 0;
        float damping = 0;
    };

    // driveType 0: none, 1: towards driveOrientation (spring and damping), 2: towards no
    // turning relative to actor[0] (damping only). Units are newton-centimetres: spring is
    // the torque per radian off target (1 = 100 kg cm^2/s^2), damping the torque per radian
    // per second, forceLimit the most torque (0 or less: no limit).
    struct Drive {
        int driveType = 0;
        float spring = 0;
        float damping = 0;
        float forceLimit = 0;
    };

    BulletActor* actor[2] = {nullptr, nullptr};
    Ogre::Vector3 localAnchor[2] = {Ogre::Vector3::ZERO, Ogre::Vector3::ZERO};
    Ogre::Vector3 localAxis[2] = {Ogre::Vector3::UNIT_X, Ogre::Vector3::UNIT_X};
    Ogre::Vector3 localNormal[2] = {Ogre::Vector3::UNIT_Y, Ogre::Vector3::UNIT_Y};

    Motion xMotion = FREE;
    Motion yMotion = FREE;
    Motion zMotion = FREE;
    Motion swing1Motion = FREE;
    Motion swing2Motion = FREE;
    Motion twistMotion = FREE;

    // A LIMITED linear axis keeps the anchors within value centimetres of each other along it.
    Limit linearLimit;
    // Swings are limited to -value..value. Swing2 stops short of a quarter turn: past it
    // the angles above stop being unique.
    Limit swing1Limit;
    Limit swing2Limit;
    // Both ends bounce and give as twistLimitLow says.
    Limit twistLimitLow;
    Limit twistLimitHigh;

    Drive slerpDrive;
    bool slerpDriveEnabled = false;
    // actor[1]'s target orientation relative to the one the two actors had when the joint
    // was made (identity: hold that).
    Ogre::Quaternion driveOrientation = Ogre::Quaternion::IDENTITY;

    // Both local anchors from one point in the world, by the actors' current poses (a
    // missing actor is the world itself).
    void setGlobalAnchor(const Ogre::Vector3& point);
    // Both local axes from one direction in the world, and both normals from one direction
    // perpendicular to it.
    void setGlobalAxis(const Ogre::Vector3& axis);
};

} // namespace Lumbra
