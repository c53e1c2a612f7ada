#pragma once
// Between Ogre's and Bullet's vectors and quaternions; for the physics sources
// only, so that no public header needs Bullet's.
#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreVector.h>

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

namespace Lumbra {

inline btVector3 toBullet(const Ogre::Vector3& v)
{
    return btVector3(v.x, v.y, v.z);
}

inline btQuaternion toBullet(const Ogre::Quaternion& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}

inline Ogre::Vector3 toOgre(const btVector3& v)
{
    return Ogre::Vector3(v.x(), v.y(), v.z());
}

inline Ogre::Quaternion toOgre(const btQuaternion& q)
{
    return Ogre::Quaternion(q.w(), q.x(), q.y(), q.z());
}

} // namespace Lumbra
