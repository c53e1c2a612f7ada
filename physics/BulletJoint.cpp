#include "physics/BulletJoint.h"

#include "physics/BulletActor.h"
#include "physics/BulletConvert.h"
#include "physics/BulletScene.h"
#include "physics/BulletShape.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Lumbra {

namespace {

// The description's torques are in newton-centimetres; the scene's are kg cm^2/s^2.
constexpr btScalar torqueUnit = 100;
// How much of a locked anchor's drift is taken back per sub-step. Bullet's 0.2 leaves a long
// chain of limbs hanging centimetres apart at the top; more than a half would push hard
// wherever a lock cannot be met at all, as between actors frozen in place.
constexpr btScalar lockErp = btScalar(0.5);
// Swing2 is the middle of the three angles: at a quarter turn the other two are not unique.
constexpr btScalar swing2Most = btScalar(1.45);

using Desc = BulletJointDesc;

// The joint frame of an actor in its body's own frame: x along the axis, y along the
// normal made perpendicular to it.
btTransform jointFrame(const BulletActor& actor, const Ogre::Vector3& anchor,
                       const Ogre::Vector3& axis, const Ogre::Vector3& normal)
{
    btVector3 x = toBullet(axis);
    x = x.length2() > SIMD_EPSILON ? x.normalized() : btVector3(1, 0, 0);
    btVector3 y = toBullet(normal);
    y -= x * x.dot(y);
    if (y.length2() <= SIMD_EPSILON) {
        btVector3 z;
        btPlaneSpace1(x, y, z);
    }
    y.normalize();
    const btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    btTransform frame(basis, toBullet(anchor));
    const BulletShape& shape = *actor.getShape();
    if (shape.hasLocalPose())
        frame =
            btTransform(toBullet(shape.getLocalOrientation()), toBullet(shape.getLocalPosition()))
                .inverse() *
            frame;
    return frame;
}

// Past a soft limit the joint corrects this much of the overshoot per sub-step, as an
// implicit spring and damper would; a hard limit keeps Bullet's own rate.
void softenLimit(btGeneric6DofSpring2Constraint& c, int axis, const Desc::Limit& limit)
{
    c.setBounce(axis, std::clamp(limit.restitution, 0.0f, 1.0f));
    if (!(limit.spring > 0))
        return;
    const btScalar h = btScalar(BulletScene::fixedTimeStep);
    const btScalar hk = h * limit.spring * torqueUnit;
    const btScalar erp = hk / (hk + std::max(0.0f, limit.damping) * torqueUnit);
    c.setParam(BT_CONSTRAINT_STOP_ERP, std::clamp(erp, btScalar(0.01), btScalar(1)), axis);
}

btScalar clampAngle(float angle)
{
    return std::clamp(btScalar(angle), -SIMD_PI, SIMD_PI);
}

} // namespace

// Turns actor[1] towards its target orientation relative to actor[0] with a spring and a
// damper about all three axes at once. Each sub-step it works out the impulse an implicit
// (backward Euler) spring-damper would give for the bodies' own inertia, and the row applies
// exactly that: stable for any stiffness, and softer rather than wilder when more bodies
// hang on the joint. Stiffness and damping are in scene units here.
class BulletJoint::Drive : public btTypedConstraint {
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    Drive(btRigidBody& a, btRigidBody& b, const btQuaternion& frameA, const btQuaternion& frameB,
          const btQuaternion& target, btScalar stiffness, btScalar damping, btScalar maxTorque)
        // Bullet's debug drawer skips a constraint type it does not know.
        : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), frameA(frameA), frameB(frameB),
          target(target), stiffness(stiffness), damping(damping), maxTorque(maxTorque)
    {}

    void getInfo1(btConstraintInfo1* info) override
    {
        info->m_numConstraintRows = 3;
        info->nub = 0;
    }

    void getInfo2(btConstraintInfo2* info) override
    {
        const btRigidBody& a = getRigidBodyA();
        const btRigidBody& b = getRigidBodyB();
        const btScalar h = btScalar(1) / info->fps;
        // How far b still has to turn, as a rotation vector in the world.
        btQuaternion turn =
            (a.getOrientation() * frameA * target) * (b.getOrientation() * frameB).inverse();
        if (turn.w() < 0)
            turn = -turn;
        const btVector3 v(turn.x(), turn.y(), turn.z());
        const btScalar sine = v.length();
        const btVector3 error =
            sine > SIMD_EPSILON ? v * (2 * btAtan2(sine, turn.w()) / sine) : v * 2;
        const btVector3 spin = b.getAngularVelocity() - a.getAngularVelocity();

        btVector3 impulse(0, 0, 0); // on b; a gets the opposite
        for (int i = 0; i < 3; ++i) {
            btVector3 axis(0, 0, 0);
            axis[i] = 1;
            const btScalar response =
                axis.dot((a.getInvInertiaTensorWorld() * axis) * a.getAngularFactor()) +
                axis.dot((b.getInvInertiaTensorWorld() * axis) * b.getAngularFactor());
            if (!(response > SIMD_EPSILON))
                continue;
            const btScalar m = 1 / response;
            const btScalar k = stiffness;
            const btScalar c = damping;
            impulse[i] = m * h * (k * error[i] - (c + h * k) * spin[i]) / (m + h * c + h * h * k);
        }
        const btScalar most = maxTorque * h;
        if (maxTorque > 0 && impulse.length() > most)
            impulse *= most / impulse.length();

        for (int i = 0; i < 3; ++i) {
            const int row = i * info->rowskip;
            for (int j = 0; j < 3; ++j) {
                info->m_J1linearAxis[row + j] = 0;
                info->m_J2linearAxis[row + j] = 0;
                info->m_J1angularAxis[row + j] = i == j ? 1 : 0;
                info->m_J2angularAxis[row + j] = i == j ? -1 : 0;
            }
            // Asking for an endless speed with the impulse bounded to exactly this much
            // applies this much, whatever else the solver does.
            const btScalar lambda = -impulse[i];
            info->m_constraintError[row] = lambda > 0 ? SIMD_INFINITY : -SIMD_INFINITY;
            info->m_lowerLimit[row] = std::min(lambda, btScalar(0));
            info->m_upperLimit[row] = std::max(lambda, btScalar(0));
            info->cfm[row] = 0;
        }
    }

    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btQuaternion frameA; // the joint frames in the bodies' own frames
    btQuaternion frameB;
    btQuaternion target; // b's joint frame in a's
    btScalar stiffness;
    btScalar damping;
    btScalar maxTorque;
};

BulletJoint::BulletJoint(BulletScene* scene, const BulletJointDesc& description)
    : scene(scene), desc(description),
      restRelative(desc.actor[0]->getGlobalOrientation().Inverse() *
                   desc.actor[1]->getGlobalOrientation())
{
    build();
}

BulletJoint::~BulletJoint()
{
    release();
    wake();
}

void BulletJoint::loadFromDesc(const BulletJointDesc& description)
{
    scene->checkJointDesc(description);
    release();
    wake();
    const bool sameActors =
        description.actor[0] == desc.actor[0] && description.actor[1] == desc.actor[1];
    desc = description;
    if (!sameActors)
        restRelative =
            desc.actor[0]->getGlobalOrientation().Inverse() * desc.actor[1]->getGlobalOrientation();
    build();
}

void BulletJoint::setEnabled(bool value)
{
    if (value == enabled)
        return;
    enabled = value;
    if (constraint)
        constraint->setEnabled(value);
    if (drive)
        drive->setEnabled(value);
    wake();
}

void BulletJoint::wake()
{
    for (BulletActor* actor : desc.actor)
        if (actor && actor->isDynamic())
            actor->getBody()->activate(true);
}

void BulletJoint::release()
{
    btDiscreteDynamicsWorld* world = scene->getDynamicsWorld();
    if (drive)
        world->removeConstraint(drive.get());
    if (constraint)
        world->removeConstraint(constraint.get());
    drive.reset();
    constraint.reset();
}

void BulletJoint::build()
{
    BulletActor& a = *desc.actor[0];
    BulletActor& b = *desc.actor[1];
    const btTransform frameA =
        jointFrame(a, desc.localAnchor[0], desc.localAxis[0], desc.localNormal[0]);
    const btTransform frameB =
        jointFrame(b, desc.localAnchor[1], desc.localAxis[1], desc.localNormal[1]);
    // Angles y, then z, then x: twist about b's own axis last, swing1 about a's normal first.
    constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.getBody(), *b.getBody(),
                                                                  frameA, frameB, RO_XZY);
    btGeneric6DofSpring2Constraint& c = *constraint;

    const Desc::Motion linear[3] = {desc.xMotion, desc.yMotion, desc.zMotion};
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar reach = std::abs(desc.linearLimit.value);
        switch (linear[axis]) {
        case Desc::LOCKED:
            c.setLimit(axis, 0, 0);
            c.setParam(BT_CONSTRAINT_STOP_ERP, lockErp, axis);
            break;
        case Desc::LIMITED:
            c.setLimit(axis, -reach, reach);
            softenLimit(c, axis, desc.linearLimit);
            break;
        case Desc::FREE:
            c.setLimit(axis, 1, -1);
            break;
        }
    }

    // Bullet measures these angles the other way round: the reversed setter turns them.
    switch (desc.twistMotion) {
    case Desc::LOCKED:
        c.setLimitReversed(3, 0, 0);
        break;
    case Desc::LIMITED: {
        btScalar low = clampAngle(desc.twistLimitLow.value);
        btScalar high = clampAngle(desc.twistLimitHigh.value);
        // Bullet has one bounce and softness per axis: the low limit's.
        c.setLimitReversed(3, std::min(low, high), std::max(low, high));
        softenLimit(c, 3, desc.twistLimitLow);
        break;
    }
    case Desc::FREE:
        c.setLimit(3, 1, -1);
        break;
    }
    const Desc::Motion swingMotion[2] = {desc.swing1Motion, desc.swing2Motion};
    const Desc::Limit* swingLimit[2] = {&desc.swing1Limit, &desc.swing2Limit};
    for (int i = 0; i < 2; ++i) {
        const int axis = 4 + i;
        btScalar reach = std::min(std::abs(btScalar(swingLimit[i]->value)), SIMD_PI);
        if (i == 1)
            reach = std::min(reach, swing2Most);
        switch (swingMotion[i]) {
        case Desc::LOCKED:
            c.setLimitReversed(axis, 0, 0);
            break;
        case Desc::LIMITED:
            c.setLimitReversed(axis, -reach, reach);
            softenLimit(c, axis, *swingLimit[i]);
            break;
        case Desc::FREE:
            c.setLimit(axis, 1, -1);
            break;
        }
    }
    // Bodies joined by a joint still collide: BulletScene::setActorPairIgnore says otherwise.
    btDiscreteDynamicsWorld* world = scene->getDynamicsWorld();
    constraint->setEnabled(enabled);
    world->addConstraint(constraint.get(), false);

    const Desc::Drive& d = desc.slerpDrive;
    const bool position = d.driveType == 1 && (d.spring > 0 || d.damping > 0);
    const bool velocity = d.driveType == 2 && d.damping > 0;
    if (desc.slerpDriveEnabled && (position || velocity)) {
        const Ogre::Quaternion jointA = toOgre(frameA.getRotation());
        const Ogre::Quaternion jointB = toOgre(frameB.getRotation());
        // Body frames rather than actor frames on both sides: the rest orientation is the
        // actors', so it goes through the same local poses as the joint frames.
        const auto local = [](const BulletActor& actor) {
            const BulletShape& shape = *actor.getShape();
            return shape.hasLocalPose() ? shape.getLocalOrientation() : Ogre::Quaternion::IDENTITY;
        };
        const Ogre::Quaternion rest = local(a).Inverse() * restRelative * local(b);
        Ogre::Quaternion target = jointA.Inverse() * rest * jointB * desc.driveOrientation;
        target.normalise();
        drive = std::make_unique<Drive>(*a.getBody(), *b.getBody(), toBullet(jointA),
                                        toBullet(jointB), toBullet(target),
                                        position ? std::max(0.0f, d.spring) * torqueUnit : 0,
                                        std::max(0.0f, d.damping) * torqueUnit,
                                        d.forceLimit > 0 ? d.forceLimit * torqueUnit : 0);
        drive->setEnabled(enabled);
        world->addConstraint(drive.get(), false);
    }
    wake();
}

} // namespace Lumbra
