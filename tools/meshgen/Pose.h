#pragma once

#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreVector.h>

#include <map>

// Joint angles of one moment of an animation. Angles are in degrees about the model's axes
// (z: swing forward and back in the side view, x: out to the side, y: twist), measured from
// the bind pose and relative to the parent joint, so a knee bends the same way whatever the hip
// does.
class Pose {
public:
    Pose& turn(int bone, float zDegrees, float xDegrees = 0.0f, float yDegrees = 0.0f);
    // Offset of a bone's origin from its bind position, in the model's axes (used on the root).
    Pose& shift(int bone, const Ogre::Vector3& offset);

    Ogre::Vector3 angles(int bone) const;
    Ogre::Vector3 offset(int bone) const;
    Ogre::Quaternion rotation(int bone) const;

    static Pose blend(const Pose& a, const Pose& b, float t);
    // Left and right swapped (bones paired by the caller) with sideways angles negated.
    Pose mirrored(const std::map<int, int>& pairs) const;

private:
    std::map<int, Ogre::Vector3> angles_;
    std::map<int, Ogre::Vector3> offsets_;
};
