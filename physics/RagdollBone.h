#pragma once
#include "physics/BulletJointDesc.h"

#include <OGRE/OgreQuaternion.h>

#include <string>

namespace Ogre {
class Bone;
}

namespace Lumbra {

class BulletActor;
class BulletJoint;

// One bone actor of a ragdoll and the joint that ties it to its parent's actor.
struct RagdollBone {
    Ogre::Bone* bone = nullptr;
    BulletActor* actor = nullptr;
    RagdollBone* parent = nullptr;
    std::string parentName;
    bool controlByParent = false;
    BulletJoint* joint = nullptr;
    BulletJointDesc jointDesc; // kept to reload the joint with another drive
    float swing = 0;
    float twistMax = 0;
    float twistMin = 0;
    Ogre::Quaternion bindOrientation = Ogre::Quaternion::IDENTITY;
    Ogre::Quaternion inverseActorOrientation = Ogre::Quaternion::IDENTITY;
};

} // namespace Lumbra
