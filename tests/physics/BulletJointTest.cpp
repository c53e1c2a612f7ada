#include "PhysicsScene.h"

#include "physics/BulletJoint.h"
#include "physics/BulletJointDesc.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

using namespace Lumbra;

namespace {

const double pi = 3.14159265358979323846;

// Turns a capsule's own axis (y) onto x: bones lie along their actor's x.
const Ogre::Quaternion alongX(Ogre::Degree(-90), Ogre::Vector3::UNIT_Z);

// Cap centres 20 apart, radius 5: 30 long, from the actor's origin along its x.
std::shared_ptr<BulletShape> boneShape()
{
    return BulletShape::capsule(5, 20, alongX, Ogre::Vector3(15, 0, 0));
}

Ogre::Vector3 toWorld(const BulletActor* actor, const Ogre::Vector3& local)
{
    return actor->getGlobalPosition() + actor->getGlobalOrientation() * local;
}

// Degrees the actor's x axis points below the horizon.
double droop(const BulletActor* actor)
{
    const Ogre::Vector3 x = actor->getGlobalOrientation() * Ogre::Vector3::UNIT_X;
    return std::asin(std::clamp(-x.y, -1.0f, 1.0f)) * 180 / pi;
}

// Radians b is turned relative to a about axis (a's frame); for turns about that axis only.
double turnAbout(const BulletActor* a, const BulletActor* b, const Ogre::Vector3& axis)
{
    Ogre::Quaternion q = a->getGlobalOrientation().Inverse() * b->getGlobalOrientation();
    if (q.w < 0)
        q = -q;
    return 2 * std::atan2(Ogre::Vector3(q.x, q.y, q.z).dotProduct(axis), q.w);
}

constexpr int frozen = BulletActor::FROZEN_POS_X | BulletActor::FROZEN_POS_Y |
    BulletActor::FROZEN_POS_Z | BulletActor::FROZEN_ROT_X | BulletActor::FROZEN_ROT_Y |
    BulletActor::FROZEN_ROT_Z;

class JointScene : public PhysicsScene {
protected:
    BulletActor* bone(const std::string& name, const Ogre::Vector3& at)
    {
        return scene.createActor(name, boneShape(), at, Ogre::Quaternion::IDENTITY,
                                 BulletActorParams::parse("mass:0.5"));
    }

    // child hangs on parent at child's origin, the joint's axis along child's x; the two
    // do not collide, as in a ragdoll.
    BulletJointDesc lockedAt(BulletActor* parent, BulletActor* child)
    {
        BulletJointDesc desc;
        desc.actor[0] = parent;
        desc.actor[1] = child;
        desc.setGlobalAnchor(child->getGlobalPosition());
        desc.setGlobalAxis(child->getGlobalOrientation() * Ogre::Vector3::UNIT_X);
        desc.xMotion = desc.yMotion = desc.zMotion = BulletJointDesc::LOCKED;
        scene.setActorPairIgnore(parent, child, true);
        return desc;
    }

    // How far apart the two anchors of the joint are now.
    static double gap(const BulletJoint* joint)
    {
        const BulletJointDesc& d = joint->getDesc();
        return toWorld(d.actor[0], d.localAnchor[0])
            .distance(toWorld(d.actor[1], d.localAnchor[1]));
    }
};

} // namespace

using BulletOffsetCapsule = JointScene;

TEST_F(BulletOffsetCapsule, LiesFromTheActorsOriginAlongItsX)
{
    BulletActor* bar = bone("bar", Ogre::Vector3(0, 20, 0));
    run(2.0);
    const Ogre::Vector3 at = bar->getGlobalPosition();
    EXPECT_NEAR(at.y, 5, 0.5) << "the actor's origin is on the capsule's axis";
    EXPECT_NEAR(at.x, 0, 1.0);

    auto firstHit = [&](float fromX, float toX) {
        const btVector3 from(fromX, at.y, at.z), to(toX, at.y, at.z);
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        scene.getDynamicsWorld()->rayTest(from, to, hit);
        EXPECT_TRUE(hit.hasHit());
        EXPECT_EQ(hit.m_collisionObject, bar->getBody());
        return hit.m_hitPointWorld.x() - at.x;
    };
    EXPECT_NEAR(firstHit(-100, 100), 0, 0.5);
    EXPECT_NEAR(firstHit(100, -100), 30, 0.5);

    // Placing the actor places its origin, not the capsule's middle.
    bar->setGlobalPosition(Ogre::Vector3(100, 50, 0));
    EXPECT_TRUE(bar->getGlobalPosition().positionEquals(Ogre::Vector3(100, 50, 0), 1e-3f));
    bar->setGlobalOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    EXPECT_TRUE(bar->getGlobalPosition().positionEquals(Ogre::Vector3(100, 50, 0), 1e-3f));
    EXPECT_NEAR(bar->getGlobalOrientation().getYaw().valueDegrees(), 90, 0.01);
}

using BulletJointTest = JointScene;

TEST_F(BulletJointTest, LockedAnchorsStayTogetherWhileFallingAndLanding)
{
    BulletActor* upper = bone("upper", Ogre::Vector3(0, 150, 0));
    BulletActor* lower = bone("lower", Ogre::Vector3(30, 150, 0));
    BulletJoint* joint = scene.createJoint(lockedAt(upper, lower));
    // Turning as it falls, so the joint has work to do.
    lower->getBody()->setAngularVelocity(btVector3(0, 0, 4));
    double widest = 0;
    for (int frame = 0; frame < 180; ++frame) {
        scene.simulate(1.0 / 60.0);
        widest = std::max(widest, gap(joint));
    }
    EXPECT_LT(widest, 1.0);
    EXPECT_NEAR(upper->getGlobalPosition().y, 5, 1.0) << "landed";
    EXPECT_NEAR(lower->getGlobalPosition().y, 5, 1.0);
}

struct LimitCase {
    const char* name;
    Ogre::Vector3 axis; // pushed about, in the joint's frame (x the bone, y the normal)
    float spin; // rad/s
    double low, high; // where the turn must stay
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class BulletJointLimit : public JointScene, public testing::WithParamInterface<LimitCase> {};

// Without gravity only the push moves the child: it must stop at its limit and stay there.
TEST_P(BulletJointLimit, PushedChildStaysWithinItsLimit)
{
    const LimitCase& c = GetParam();
    scene.setGravity(Ogre::Vector3::ZERO);
    BulletActor* post = box("post", Ogre::Vector3(20), Ogre::Vector3(-10, 100, 0), "static:yes");
    BulletActor* arm = bone("arm", Ogre::Vector3(0, 100, 0));
    BulletJointDesc desc = lockedAt(post, arm);
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = BulletJointDesc::LIMITED;
    desc.swing1Limit.value = 0.5f;
    desc.swing2Limit.value = 0.3f;
    desc.twistLimitLow.value = -0.2f;
    desc.twistLimitHigh.value = 0.6f;
    if (c.low == 0 && c.high == 0)
        desc.swing2Motion = BulletJointDesc::LOCKED;
    scene.createJoint(desc);

    arm->getBody()->setAngularVelocity(btVector3(c.axis.x, c.axis.y, c.axis.z) * c.spin);
    arm->getBody()->activate(true);
    double least = 0, most = 0;
    for (int frame = 0; frame < 120; ++frame) {
        scene.simulate(1.0 / 60.0);
        const double turn = turnAbout(post, arm, c.axis);
        least = std::min(least, turn);
        most = std::max(most, turn);
    }
    const double turn = turnAbout(post, arm, c.axis);
    EXPECT_GT(turn, c.low - 0.03);
    EXPECT_LT(turn, c.high + 0.03);
    // On the way in it may overshoot a little, never through.
    EXPECT_GT(least, c.low - 0.1);
    EXPECT_LT(most, c.high + 0.1);
    // The push was strong enough to reach the limit it was pushed towards.
    const double limit = c.spin > 0 ? c.high : c.low;
    if (limit != 0) {
        EXPECT_NEAR(turn, limit, 0.2 * std::abs(limit));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BulletJointLimit,
    testing::Values(LimitCase{"Swing1Positive", Ogre::Vector3::UNIT_Y, 6, -0.5, 0.5},
                    LimitCase{"Swing1Negative", Ogre::Vector3::UNIT_Y, -6, -0.5, 0.5},
                    LimitCase{"Swing2Positive", Ogre::Vector3::UNIT_Z, 6, -0.3, 0.3},
                    LimitCase{"Swing2Negative", Ogre::Vector3::UNIT_Z, -6, -0.3, 0.3},
                    // Uneven on purpose: a twist measured the wrong way round ends on the
                    // other limit.
                    LimitCase{"TwistHigh", Ogre::Vector3::UNIT_X, 6, -0.2, 0.6},
                    LimitCase{"TwistLow", Ogre::Vector3::UNIT_X, -6, -0.2, 0.6},
                    LimitCase{"Swing2Locked", Ogre::Vector3::UNIT_Z, 6, 0, 0}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

struct DriveCase {
    const char* name;
    bool staticParent; // else a dynamic parent frozen in place
    int driveType;
    bool enabled;
    bool held; // stays near the pose it was made in, else hangs down
    float raised = 0; // degrees the forearm is made pointing above level
};

void PrintTo(const DriveCase& c, std::ostream* os)
{
    *os << c.name;
}

class BulletJointDrive : public JointScene, public testing::WithParamInterface<DriveCase> {
protected:
    // A forearm, 0.5 kg and 30 long, on a level upper arm that does not move.
    void SetUp() override
    {
        const DriveCase& c = GetParam();
        if (c.staticParent) {
            upper = box("upper", Ogre::Vector3(20), Ogre::Vector3(-10, 100, 0), "static:yes");
        } else {
            upper = bone("upper", Ogre::Vector3(-30, 100, 0));
            upper->raiseBodyFlag(frozen);
        }
        forearm = scene.createActor("forearm", boneShape(), Ogre::Vector3(0, 100, 0),
                                    Ogre::Quaternion(Ogre::Degree(c.raised), Ogre::Vector3::UNIT_Z),
                                    BulletActorParams::parse("mass:0.5"));
        // Without friction anywhere a pendulum swings for ever instead of coming to hang.
        forearm->getBody()->setDamping(0.7f, 0.7f);
    }

    static BulletJointDesc::Drive drive(int type)
    {
        BulletJointDesc::Drive d;
        d.driveType = type;
        d.spring = 250;
        d.damping = 0.01f;
        return d;
    }

    // The most the forearm droops while the time runs, in degrees.
    double runWatchingDroop(double seconds)
    {
        double lowest = -90;
        for (long frame = std::lround(seconds * 60); frame > 0; --frame) {
            scene.simulate(1.0 / 60.0);
            lowest = std::max(lowest, droop(forearm));
        }
        return lowest;
    }

    BulletActor* upper = nullptr;
    BulletActor* forearm = nullptr;
};

TEST_P(BulletJointDrive, PositionDriveHoldsTheLimbUpOtherwiseItHangs)
{
    const DriveCase& c = GetParam();
    BulletJointDesc desc = lockedAt(upper, forearm);
    desc.slerpDrive = drive(c.driveType);
    desc.slerpDriveEnabled = c.enabled;
    scene.createJoint(desc);
    const double lowest = runWatchingDroop(3.0);
    if (c.held) {
        EXPECT_LT(lowest + c.raised, 40) << "dips a little when let go, no more";
        EXPECT_LT(std::abs(droop(forearm) + c.raised), 25);
    } else {
        EXPECT_GT(lowest, 80) << "swung down through the vertical";
        EXPECT_GT(droop(forearm), 70);
    }
    EXPECT_TRUE(upper->getGlobalPosition().positionEquals(
        c.staticParent ? Ogre::Vector3(-10, 100, 0) : Ogre::Vector3(-30, 100, 0), 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletJointDrive,
                         testing::Values(DriveCase{"HeldByFrozenParent", false, 1, true, true},
                                         DriveCase{"HeldByStaticParent", true, 1, true, true},
                                         // Held where it was made, not in line with the upper arm.
                                         DriveCase{"HeldRaised", false, 1, true, true, 50},
                                         DriveCase{"NoDriveHangs", false, 0, true, false},
                                         DriveCase{"DisabledDriveHangs", true, 1, false, false}),
                         [](const testing::TestParamInfo<DriveCase>& info) {
                             return std::string(info.param.name);
                         });

using BulletJointReload = BulletJointDrive;

// The joint object stays the same; what it does changes at once, even for a sleeping limb.
TEST_P(BulletJointReload, LoadFromDescSwitchesTheDriveOfALiveJoint)
{
    BulletJointDesc desc = lockedAt(upper, forearm);
    desc.slerpDrive = drive(1);
    desc.slerpDriveEnabled = true;
    BulletJoint* joint = scene.createJoint(desc);
    run(2.0);
    ASSERT_LT(std::abs(droop(forearm)), 25);

    desc.slerpDrive = drive(0);
    joint->loadFromDesc(desc);
    EXPECT_EQ(joint->getDesc().slerpDrive.driveType, 0);
    EXPECT_GT(runWatchingDroop(0.5), 45) << "let go at once";
    run(12.0); // long enough to fall asleep hanging
    EXPECT_GT(droop(forearm), 80);
    ASSERT_EQ(forearm->getBody()->getActivationState(), ISLAND_SLEEPING);

    desc.slerpDrive = drive(1);
    joint->loadFromDesc(desc);
    run(3.0);
    EXPECT_LT(std::abs(droop(forearm)), 25) << "back up to the pose it was made in";
    EXPECT_EQ(scene.getJointCount(), 1u);
    EXPECT_LT(gap(joint), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletJointReload,
                         testing::Values(DriveCase{"FrozenParent", false, 1, true, true}),
                         [](const testing::TestParamInfo<DriveCase>& info) {
                             return std::string(info.param.name);
                         });

struct ChainCase {
    const char* name;
    int driveType;
};

void PrintTo(const ChainCase& c, std::ostream* os)
{
    *os << c.name;
}

// 17 bones joined end to end as a ragdoll's limbs are, with Bullet's default solver
// settings at 60 Hz.
class BulletJointChain : public JointScene, public testing::WithParamInterface<ChainCase> {
protected:
    void makeChain(float height, int driveType)
    {
        for (int i = 0; i < 17; ++i) {
            bones.push_back(bone("bone" + std::to_string(i), Ogre::Vector3(30.0f * i, height, 0)));
            if (i == 0)
                continue;
            BulletJointDesc desc = lockedAt(bones[i - 1], bones[i]);
            desc.swing1Motion = desc.swing2Motion = desc.twistMotion = BulletJointDesc::LIMITED;
            desc.swing1Limit.value = desc.swing2Limit.value = 0.8f;
            desc.twistLimitLow.value = -0.3f;
            desc.twistLimitHigh.value = 0.3f;
            desc.slerpDrive.driveType = driveType;
            desc.slerpDrive.spring = 250;
            desc.slerpDrive.damping = 0.01f;
            desc.slerpDriveEnabled = true;
            joints.push_back(scene.createJoint(desc));
        }
    }

    double widestGap() const
    {
        double widest = 0;
        for (const BulletJoint* joint : joints)
            widest = std::max(widest, gap(joint));
        return widest;
    }

    std::vector<BulletActor*> bones;
    std::vector<BulletJoint*> joints;
};

// Nothing flies apart, and once settled nothing trembles.
TEST_P(BulletJointChain, DroppedChainStaysJoinedAndSettles)
{
    makeChain(40, GetParam().driveType);
    double widest = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        scene.simulate(1.0 / 60.0);
        widest = std::max(widest, widestGap());
    }
    EXPECT_LT(widest, 2.0);
    EXPECT_LT(widestGap(), 0.2);
    std::vector<Ogre::Vector3> before;
    for (const BulletActor* b : bones) {
        before.push_back(b->getGlobalPosition());
        EXPECT_NEAR(b->getGlobalPosition().y, 5, 2.0) << "lying on the floor";
    }
    run(1.0);
    for (std::size_t i = 0; i < bones.size(); ++i)
        EXPECT_LT(bones[i]->getGlobalPosition().distance(before[i]), 0.2) << "bone " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, BulletJointChain,
                         testing::Values(ChainCase{"Slack", 0}, ChainCase{"Driven", 1}),
                         [](const testing::TestParamInfo<ChainCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BulletJointTest, IgnoredPairPassesThroughAndForgetsADestroyedActor)
{
    BulletActor* shelf =
        box("shelf", Ogre::Vector3(200, 20, 200), Ogre::Vector3(0, 100, 0), "static:yes");
    BulletActor* crate = box("crate", Ogre::Vector3(40), Ogre::Vector3(0, 140, 0));
    run(1.0);
    ASSERT_NEAR(crate->getGlobalPosition().y, 130, 1.0) << "resting on the shelf";

    // Even the contact it rests on goes.
    scene.setActorPairIgnore(shelf, crate, true);
    run(2.0);
    EXPECT_NEAR(crate->getGlobalPosition().y, 20, 1.0) << "through the shelf to the floor";

    // Two crates inside each other stay so while ignored, and part once no longer.
    BulletActor* other = box("other", Ogre::Vector3(40), Ogre::Vector3(10, 20, 0));
    scene.setActorPairIgnore(crate, other, true);
    run(1.0);
    EXPECT_LT(crate->getGlobalPosition().distance(other->getGlobalPosition()), 15);
    scene.setActorPairIgnore(other, crate, false);
    run(1.0);
    EXPECT_GT(crate->getGlobalPosition().distance(other->getGlobalPosition()), 35);

    // A new crate where the old one was, quite likely at the same address: it lands.
    scene.destroyActor(crate);
    EXPECT_EQ(shelf->getBody()->getNumObjectsWithoutCollision(), 0);
    BulletActor* next = box("next", Ogre::Vector3(40), Ogre::Vector3(0, 140, 0));
    run(1.0);
    EXPECT_NEAR(next->getGlobalPosition().y, 130, 1.0);

    // Nothing for actors that are not of the scene or not two.
    BulletScene elsewhere("elsewhere", nullptr, true, false);
    BulletActor* foreign =
        elsewhere.createActor("foreign", BulletShape::box(Ogre::Vector3(10)), Ogre::Vector3::ZERO,
                              Ogre::Quaternion::IDENTITY, BulletActorParams());
    scene.setActorPairIgnore(shelf, foreign, true);
    scene.setActorPairIgnore(shelf, shelf, true);
    scene.setActorPairIgnore(shelf, nullptr, true);
    EXPECT_EQ(shelf->getBody()->getNumObjectsWithoutCollision(), 0);
    EXPECT_EQ(foreign->getBody()->getNumObjectsWithoutCollision(), 0);
}

TEST_F(BulletJointTest, DestroyingAnActorDestroysItsJointsFirst)
{
    BulletActor* a = bone("a", Ogre::Vector3(0, 100, 0));
    BulletActor* b = bone("b", Ogre::Vector3(30, 100, 0));
    BulletActor* c = bone("c", Ogre::Vector3(60, 100, 0));
    BulletJoint* ab = scene.createJoint(lockedAt(a, b));
    scene.createJoint(lockedAt(b, c));
    BulletJoint* ac = scene.createJoint(lockedAt(a, c));
    ASSERT_EQ(scene.getJointCount(), 3u);
    run(0.2);

    scene.destroyActor(b);
    EXPECT_EQ(scene.getJointCount(), 1u);
    EXPECT_EQ(scene.getDynamicsWorld()->getNumConstraints(), 1);
    scene.destroyJoint(ab); // went with b: nothing happens
    run(0.5);
    EXPECT_LT(gap(ac), 1.0) << "the joint left keeps working";

    scene.destroyJoint(ac);
    EXPECT_EQ(scene.getJointCount(), 0u);
    EXPECT_EQ(scene.getDynamicsWorld()->getNumConstraints(), 0);
    run(2.0);
    EXPECT_NEAR(a->getGlobalPosition().y, 5, 1.0);
    EXPECT_NEAR(c->getGlobalPosition().y, 5, 1.0);

    // Left to the scene's end, a joint goes before its actors.
    scene.createJoint(lockedAt(a, c));
}

struct BadJointCase {
    const char* name;
    // Fills in the actors from a and b of the scene and one of another scene.
    std::function<void(BulletJointDesc&, BulletActor*, BulletActor*, BulletActor*)> actors;
};

void PrintTo(const BadJointCase& c, std::ostream* os)
{
    *os << c.name;
}

class BulletJointErrors : public JointScene, public testing::WithParamInterface<BadJointCase> {};

TEST_P(BulletJointErrors, RefusedAndChangesNothing)
{
    BulletActor* a = bone("a", Ogre::Vector3(0, 100, 0));
    BulletActor* b = bone("b", Ogre::Vector3(30, 100, 0));
    BulletScene elsewhere("elsewhere", nullptr, true, false);
    BulletActor* foreign = elsewhere.createActor("foreign", boneShape(), Ogre::Vector3(30, 100, 0),
                                                 Ogre::Quaternion::IDENTITY, BulletActorParams());
    BulletJointDesc bad;
    GetParam().actors(bad, a, b, foreign);
    EXPECT_THROW(scene.createJoint(bad), std::invalid_argument);
    EXPECT_EQ(scene.getJointCount(), 0u);

    // A live joint told to become one keeps what it was.
    BulletJoint* joint = scene.createJoint(lockedAt(a, b));
    EXPECT_THROW(joint->loadFromDesc(bad), std::invalid_argument);
    EXPECT_EQ(joint->getDesc().actor[1], b);
    run(0.5);
    EXPECT_LT(gap(joint), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BulletJointErrors,
    testing::Values(BadJointCase{"NoParent",
                                 [](BulletJointDesc& d, BulletActor*, BulletActor* b,
                                    BulletActor*) { d.actor[1] = b; }},
                    BadJointCase{"NoChild",
                                 [](BulletJointDesc& d, BulletActor* a, BulletActor*,
                                    BulletActor*) { d.actor[0] = a; }},
                    BadJointCase{"SameActorTwice",
                                 [](BulletJointDesc& d, BulletActor* a, BulletActor*,
                                    BulletActor*) { d.actor[0] = d.actor[1] = a; }},
                    BadJointCase{
                        "ActorOfAnotherScene",
                        [](BulletJointDesc& d, BulletActor* a, BulletActor*, BulletActor* foreign) {
                            d.actor[0] = a;
                            d.actor[1] = foreign;
                        }}),
    [](const testing::TestParamInfo<BadJointCase>& info) { return std::string(info.param.name); });

// What a ragdoll does with its bones while the animation carries them: kinematic actors on
// switched-off joints, moved by the game, touching each other but not the ground; then
// dynamic again on live joints.
TEST_F(BulletJointTest, KinematicBonesOnSwitchedOffJointsAreOnlyMovedUntilReleased)
{
    BulletActor* upper = bone("upper", Ogre::Vector3(0, 150, 0));
    BulletActor* lower = bone("lower", Ogre::Vector3(30, 150, 0));
    BulletJoint* joint = scene.createJoint(lockedAt(upper, lower));
    BulletActor* other = bone("other", Ogre::Vector3(200, 150, 0));
    BulletActorGroup* mine = scene.createActorGroup("mine");
    BulletActorGroup* theirs = scene.createActorGroup("theirs");
    upper->setGroup(mine);
    lower->setGroup(mine);
    other->setGroup(theirs);
    ContactLog touches;
    mine->setContactCallback(&touches);
    mine->setCollisionCallback(theirs, 2, true);
    for (BulletActor* a : {upper, lower, other})
        a->setKinematic(true);
    joint->setEnabled(false);

    // Moved apart by the game, nothing pulls them together; gravity and the floor leave
    // them where they are put, even inside the floor.
    lower->setGlobalPosition(Ogre::Vector3(100, -10, 0));
    run(1.0);
    EXPECT_EQ(upper->getGlobalPosition(), Ogre::Vector3(0, 150, 0));
    EXPECT_EQ(lower->getGlobalPosition(), Ogre::Vector3(100, -10, 0));
    EXPECT_NEAR(lower->getMass(), 0.5, 1e-6) << "kept for later";
    EXPECT_TRUE(touches.starts.empty());
    // Two kinematic actors still touch.
    other->setGlobalPosition(Ogre::Vector3(110, -10, 0));
    run(0.1);
    EXPECT_EQ(touches.starts.size(), 1u);

    // Released: the joint holds again and the pair falls to the floor.
    other->setGlobalPosition(Ogre::Vector3(500, 150, 0));
    lower->setGlobalPosition(Ogre::Vector3(30, 150, 0));
    upper->setKinematic(false);
    lower->setKinematic(false);
    joint->setEnabled(true);
    run(3.0);
    EXPECT_LT(gap(joint), 1.0);
    EXPECT_NEAR(upper->getGlobalPosition().y, 5, 1.0);
    EXPECT_NEAR(lower->getGlobalPosition().y, 5, 1.0);
    EXPECT_EQ(other->getGlobalPosition(), Ogre::Vector3(500, 150, 0)) << "still kinematic";
}

// A capsule left behind by a fallen character keeps to the ground only.
TEST_F(BulletJointTest, AStaticOnlyActorRestsOnTheGroundAndLetsOthersThrough)
{
    BulletActor* below = box("below", Ogre::Vector3(50), Ogre::Vector3(0, 25, 0));
    BulletActor* above = box("above", Ogre::Vector3(50), Ogre::Vector3(0, 200, 0));
    above->setStaticOnly(true);
    run(2.0);
    EXPECT_NEAR(above->getGlobalPosition().y, 25, 1.0) << "through the box to the floor";
    EXPECT_NEAR(below->getGlobalPosition().y, 25, 1.0);
    above->setStaticOnly(false);
    above->setGlobalPosition(Ogre::Vector3(0, 200, 0));
    run(2.0);
    EXPECT_NEAR(above->getGlobalPosition().y, 75, 1.0) << "on the box again";
}
