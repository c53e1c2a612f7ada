#pragma once

#include <OGRE/OgreQuaternion.h>

namespace Lumbra {

// What a renderer needs of its owner's physics component: the orientation of the physics actor
// in world space. The physics components implement it next to their GameObjectComponent base;
// the renderer finds it by casting the owner's "Lumbra::PhysicsComponent".
class IPhysicsOrientation {
public:
    virtual ~IPhysicsOrientation() = default;

    // False while there is no actor (before it was created in a scene); out is then untouched.
    virtual bool getActorGlobalOrientation(Ogre::Quaternion& out) const = 0;
};

} // namespace Lumbra
