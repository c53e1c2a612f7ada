/*
 * Lets the game place, push and freeze a Bullet rigid body in terms of Ogre vectors and
 * quaternions. The constructor takes just the scene, name and shape, so the body and its motion
 * state must be in place before the methods that use them are called. Poses given and returned are
 * the actor's, and the shape's local pose is added or taken off on the way to the body. Changes of
 * kinematic state or of what the actor collides with end in readd, which puts the body into the
 * world anew.
 */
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
    // Bullet holds no mass for a kinematic body, so the mass it had before, and will get back, is
    // reported.
    if (isKinematic())
        return keptMass;
    return body->isStaticObject() ? 0.0 : body->getMass();
}

btTransform BulletActor::getGlobalTransform() const
{
    if (!shape->hasLocalPose())
        return body->getWorldTransform();
    const btTransform local(toBullet(shape->getLocalOrientation()),
                            toBullet(shape->getLocalPosition()));
    // The body stands at the actor's transform times the local pose, so the inverse takes that
    // pose off again. Unrotated, with a local position of (0, 2, 0), a body at (5, 3, 0) means an
    // actor at (5, 1, 0).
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
           const btTransform& transform, bool wakeOthers = true)
{
    body.setWorldTransform(transform);
    body.setInterpolationWorldTransform(transform);
    motion.setWorldTransform(transform);
    // The broadphase would otherwise keep the old bounds until the next step, and queries before
    // it would look in the old place.
    world.updateSingleAabb(&body);
    // A body the game moves must not stay asleep where it was put, and what
    // slept resting on it must not float where it was.
    if (!body.isStaticOrKinematicObject())
        body.activate(true);
    if (!wakeOthers)
        return;
    // The manifolds still list the contacts of the last step, which tells who was touching the
    // body before it moved. activate without force leaves static and kinematic bodies as they are.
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
    placeAt(transform, true);
}

void BulletActor::placeAt(const btTransform& transform, bool wakeOthers)
{
    // The reverse of getGlobalTransform: an unrotated actor put at (5, 1, 0) with a local position
    // of (0, 2, 0) sets its body at (5, 3, 0).
    btTransform bodyTransform = transform;
    if (shape->hasLocalPose())
        bodyTransform = transform *
            btTransform(toBullet(shape->getLocalOrientation()),
                        toBullet(shape->getLocalPosition()));
    place(*scene->getDynamicsWorld(), *body, *motion, bodyTransform, wakeOthers);
}

void BulletActor::setGlobalPosition(const Ogre::Vector3& position)
{
    btTransform transform = getGlobalTransform();
    transform.setOrigin(toBullet(position));
    setGlobalTransform(transform);
}

void BulletActor::setGlobalPose(const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                bool wakeOthers)
{
    placeAt(btTransform(toBullet(orientation), toBullet(position)), wakeOthers);
}

bool BulletActor::isKinematic() const
{
    return body->isKinematicObject();
}

void BulletActor::setKinematic(bool kinematic)
{
    // A static body is refused, as it has no mass to keep and give back later.
    if (kinematic == isKinematic() || (kinematic && body->isStaticObject()))
        return;
    if (kinematic) {
        // Nothing may push it: no mass while the game moves it.
        keptMass = body->getMass();
        body->setMassProps(0, btVector3(0, 0, 0));
        body->updateInertiaTensor();
        // Without mass Bullet calls the body static; it is not.
        body->setCollisionFlags(
            (body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
            ~btCollisionObject::CF_STATIC_OBJECT);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        // Bullet passes over sleeping bodies when it takes up kinematic motion, so this one must
        // not fall asleep between moves.
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // The inertia was zeroed with the mass and has to be worked out again from the shape;
        // without it the body would not turn when hit.
        btVector3 inertia(0, 0, 0);
        shape->getBulletShape()->calculateLocalInertia(btScalar(keptMass), inertia);
        body->setMassProps(btScalar(keptMass), inertia);
        body->updateInertiaTensor();
        body->setCollisionFlags(body->getCollisionFlags() &
                                ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // A plain setActivationState is ignored while deactivation is disabled, so the state has
        // to be forced or the body could never sleep again.
        body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    // Must follow the flag changes, since readd picks the collision filter by isKinematic.
    readd();
}

void BulletActor::setStaticOnly(bool value)
{
    if (value == staticOnly)
        return;
    staticOnly = value;
    readd();
}

void BulletActor::readd()
{
    // Bullet takes a body's group and mask when it is added, so a new filter needs the body out of
    // the world and in again.
    btDiscreteDynamicsWorld* world = scene->getDynamicsWorld();
    world->removeRigidBody(body.get());
    using Filter = btBroadphaseProxy::CollisionFilterGroups;
    const int all = Filter::AllFilter;
    const int kinematicGroup = Filter::KinematicFilter;
    // Two bodies meet only if each one's mask holds the other's group. With this filter the actor
    // touches bodies in the static group and passes through dynamic, kinematic and other
    // static-only ones. It is tested first, so it also holds for a kinematic actor.
    if (staticOnly)
        world->addRigidBody(body.get(), Filter::DefaultFilter, Filter::StaticFilter);
    else if (isKinematic())
        // Bullet's own choice for kinematic bodies would keep two of them from touching.
        world->addRigidBody(body.get(), kinematicGroup, all ^ Filter::StaticFilter);
    else
        world->addRigidBody(body.get());
}

void BulletActor::setDamping(double linear, double angular)
{
    body->setDamping(btScalar(linear), btScalar(angular));
}

void BulletActor::setFriction(double friction)
{
    body->setFriction(btScalar(friction));
}

void BulletActor::setSleepingThresholds(double linear, double angular)
{
    body->setSleepingThresholds(btScalar(linear), btScalar(angular));
}

void BulletActor::setGlobalOrientation(const Ogre::Quaternion& orientation)
{
    // The origin is kept, so the actor turns about its own origin; with a local pose the body's
    // centre swings round it.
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
    // The speed gained is the impulse divided by the mass, and Bullet applies the linear factor
    // itself, so frozen axes gain none.
    body->applyCentralImpulse(toBullet(impulse));
    body->activate(true);
}

void BulletActor::raiseBodyFlag(int flags)
{
    // Flags add up over calls: freezing X and later Y leaves both frozen until clearBodyFlag takes
    // them off.
    bodyFlags |= flags;
    applyFlags();
    if (isDynamic()) {
        // The factors only stop future changes; the axis must also stop moving now.
        body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
        // With rotation about X frozen, a spin of (3, 4, 0) becomes (0, 4, 0) at once.
        body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    }
}

void BulletActor::clearBodyFlag(int flags)
{
    bodyFlags &= ~flags;
    applyFlags();
    // A body that fell asleep while frozen would not react to its freed axes until something woke
    // it.
    if (isDynamic())
        body->activate(true);
}

void BulletActor::applyFlags()
{
    // Bullet multiplies velocity changes by these factors, axis by axis: 0 blocks an axis and 1
    // leaves it free.
    auto free = [this](int flag) { return (bodyFlags & flag) ? btScalar(0) : btScalar(1); };
    body->setLinearFactor(btVector3(free(FROZEN_POS_X), free(FROZEN_POS_Y), free(FROZEN_POS_Z)));
    body->setAngularFactor(btVector3(free(FROZEN_ROT_X), free(FROZEN_ROT_Y), free(FROZEN_ROT_Z)));
}

void BulletActor::setSolverIterationCount(int count)
{
    // At least one iteration is kept, so 0 or -5 becomes 1. The old count is saved before it is
    // overwritten, because the scene is told both.
    count = std::max(1, count);
    int before = solverIterations;
    solverIterations = count;
    scene->changeSolverIterations(before, count);
}

} // namespace Lumbra
