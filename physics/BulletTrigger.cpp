#include "physics/BulletTrigger.h"

#include "physics/BulletConvert.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>

#include <cmath>

namespace Lumbra {

BulletTrigger::BulletTrigger(const Ogre::Vector3& size, const Ogre::Vector3& position,
                             const Ogre::Quaternion& orientation, IBulletTriggerCallback* callback)
    : size(size), callback(callback)
{
    shape = std::make_unique<btBoxShape>(
        btVector3(std::abs(size.x) / 2, std::abs(size.y) / 2, std::abs(size.z) / 2));
    ghost = std::make_unique<btPairCachingGhostObject>();
    ghost->setCollisionShape(shape.get());
    ghost->setWorldTransform(btTransform(toBullet(orientation), toBullet(position)));
    // Bodies pass through; contacts are still computed so overlaps can be told.
    ghost->setCollisionFlags(ghost->getCollisionFlags() |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Its overlaps with sleeping bodies must still be computed.
    ghost->setActivationState(DISABLE_DEACTIVATION);
}

BulletTrigger::~BulletTrigger() = default;

Ogre::Vector3 BulletTrigger::getPosition() const
{
    return toOgre(ghost->getWorldTransform().getOrigin());
}

} // namespace Lumbra
