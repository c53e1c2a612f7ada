/*
 * Turns world points and directions into each actor's own frame by undoing its current pose, so
 * set and place the actors first.
 */
#include "physics/BulletJointDesc.h"

#include "physics/BulletActor.h"

namespace Lumbra {

void BulletJointDesc::setGlobalAnchor(const Ogre::Vector3& point)
{
    for (int i = 0; i < 2; ++i)
        localAnchor[i] = actor[i]
            ? actor[i]->getGlobalOrientation().Inverse() * (point - actor[i]->getGlobalPosition())
            : point;
}

void BulletJointDesc::setGlobalAxis(const Ogre::Vector3& axis)
{
    const Ogre::Vector3 x = axis.normalisedCopy();
    // Sharing one world normal lines up both joint frames, so the joint's angles start at zero.
    const Ogre::Vector3 y = x.perpendicular();
    for (int i = 0; i < 2; ++i) {
        const Ogre::Quaternion inverse =
            actor[i] ? actor[i]->getGlobalOrientation().Inverse() : Ogre::Quaternion::IDENTITY;
        localAxis[i] = inverse * x;
        localNormal[i] = inverse * y;
    }
}

} // namespace Lumbra
