#include "physics/BulletActor.h"

#include "physics/BulletConvert.h"
#include "physics/BulletScene.h"
#include "physics/BulletShape.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace Lumbra {

BulletActor::BulletActor(BulletScene* scene, const std::string& name,
                         std::shared_ptr<BulletShape> shape)
    : scene(scene), name(name), shape(std::move(shape))
{}

BulletActor::~BulletActor() = default;

void BulletActor::setGroup(BulletActorGroup* value)
{
    // Contacts are matched to groups at every sub-step, so this is all it takes.
    group = value;
}

bool BulletActor::isDynamic() const
{
    return !body->isStaticOrKinematicObject();
}

double BulletActor::getMass() const
{
    return isDynamic() ? body->getMass() : 0.0;
}

btTransform BulletActor::getGlobalTransform() const
{
    if (!shape->hasLocalPose())
        return body->getWorldTransform();
    const btTransform local(toBullet(shape->getLocalOrientation()),
                            toBullet(shape->getLocalPosition()));
    return body->getWorldTransform() * local.inverse();
}

Ogre::Vector3 BulletActor::getGlobalPosition() const
{
    return toOgre(getGlobalTransform().getOrigin());
}

Ogre::Quaternion BulletActor::getGlobalOrientation() const
{
    return toOgre(getGlobalTransform().getRotation());
}

namespace {
// Moves the body where the game puts it: the motion state and interpolation too,
// or the next sub-step would blend from the old place.
void place(btDiscreteDynamicsWorld& world, btRigidBody& body, btMotionState& motion,
           const btTransform& transform)
{
    body.setWorldTransform(transform);
    body.setInterpolationWorldTransform(transform);
    motion.setWorldTransform(transform);
    world.updateSingleAabb(&body);
    // A body the game moves must not stay asleep where it was put, and what
    // slept resting on it must not float where it was.
    if (!body.isStaticOrKinematicObject())
        body.activate(true);
    btDispatcher* dispatcher = world.getDispatcher();
    for (int i = 0, n = dispatcher->getNumManifolds(); i < n; ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = manifold->getBody0() == &body ? manifold->getBody1()
            : manifold->getBody1() == &body                            ? manifold->getBody0()
                                                                       : nullptr;
        if (other)
            const_cast<btCollisionObject*>(other)->activate();
    }
}
} // namespace

void BulletActor::setGlobalTransform(const btTransform& transform)
{
    btTransform bodyTransform = transform;
    if (shape->hasLocalPose())
        bodyTransform = transform *
            btTransform(toBullet(shape->getLocalOrientation()),
                        toBullet(shape->getLocalPosition()));
    place(*scene->getDynamicsWorld(), *body, *motion, bodyTransform);
}

void BulletActor::setGlobalPosition(const Ogre::Vector3& position)
{
    btTransform transform = getGlobalTransform();
    transform.setOrigin(toBullet(position));
    setGlobalTransform(transform);
}

void BulletActor::setGlobalPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    setGlobalTransform(btTransform(toBullet(orientation), toBullet(position)));
}

void BulletActor::setGlobalOrientation(const Ogre::Quaternion& orientation)
{
    btTransform transform = getGlobalTransform();
    transform.setRotation(toBullet(orientation));
    setGlobalTransform(transform);
}

Ogre::Vector3 BulletActor::getLinearVelocity() const
{
    return toOgre(body->getLinearVelocity());
}

void BulletActor::setLinearVelocity(const Ogre::Vector3& velocity)
{
    if (!isDynamic())
        return;
    // Frozen axes stay frozen, whoever sets the velocity.
    body->setLinearVelocity(toBullet(velocity) * body->getLinearFactor());
    body->activate(true);
}

void BulletActor::addImpulse(const Ogre::Vector3& impulse)
{
    if (!isDynamic())
        return;
    body->applyCentralImpulse(toBullet(impulse));
    body->activate(true);
}

void BulletActor::raiseBodyFlag(int flags)
{
    bodyFlags |= flags;
    applyFlags();
    if (isDynamic()) {
        // The factors only stop future changes; the axis must also stop moving now.
        body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
        body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    }
}

void BulletActor::clearBodyFlag(int flags)
{
    bodyFlags &= ~flags;
    applyFlags();
    if (isDynamic())
        body->activate(true);
}

void BulletActor::applyFlags()
{
    auto free = [this](int flag) { return (bodyFlags & flag) ? btScalar(0) : btScalar(1); };
    body->setLinearFactor(btVector3(free(FROZEN_POS_X), free(FROZEN_POS_Y), free(FROZEN_POS_Z)));
    body->setAngularFactor(btVector3(free(FROZEN_ROT_X), free(FROZEN_ROT_Y), free(FROZEN_ROT_Z)));
}

void BulletActor::setSolverIterationCount(int count)
{
    count = std::max(1, count);
    int before = solverIterations;
    solverIterations = count;
    scene->changeSolverIterations(before, count);
}

} // namespace Lumbra
