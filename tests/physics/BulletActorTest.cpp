/*
 * Drops, pushes, freezes, moves and destroys rigid bodies, then checks where they end up and what
 * Bullet itself holds for them. Most tests work in the scene of the PhysicsScene fixture: box()
 * adds an actor with its settings given as text, and run() lets simulated seconds pass before
 * positions are read. The floor's top is at y = 0 and positions are centres, so a 50 cube at rest
 * reads y = 25. Gravity is 980 and the default density 0.001, and the expected numbers follow from
 * these two. The freeze tests build a scene of their own without gravity, so that a velocity
 * changes only when something is done to it.
 */
#include "PhysicsScene.h"

#include <btBulletDynamicsCommon.h>

using namespace Lumbra;

TEST(BulletActorParams, ParsedFromText)
{
    // Covers a space after a comma and a key that is not known, which is passed over without
    // spoiling the others. Keys that are not given keep their defaults.
    BulletActorParams fromText = BulletActorParams::parse("mass: 2.5, group:crates, colour:red");
    EXPECT_DOUBLE_EQ(fromText.mass, 2.5);
    EXPECT_EQ(fromText.group, "crates");
    EXPECT_FALSE(fromText.isStatic);
    EXPECT_DOUBLE_EQ(fromText.density, BulletActorParams::defaultDensity);

    EXPECT_TRUE(BulletActorParams::parse("static:yes").isStatic);
    EXPECT_FALSE(BulletActorParams::parse("static:no").isStatic);
    // A number that is not one keeps the default instead of becoming 0 or 2.
    EXPECT_DOUBLE_EQ(BulletActorParams::parse("mass:2kg, density:").mass, 0);
    EXPECT_DOUBLE_EQ(BulletActorParams::parse("density:abc").density,
                     BulletActorParams::defaultDensity);
}

// One drop: a box of this size and orientation is released above the floor or a platform, and its
// upper face must end at expectedTop.
struct RestCase {
    const char* name;
    // Full edge lengths along the box's own axes, before the orientation is applied.
    Ogre::Vector3 size;
    Ogre::Quaternion orientation;
    double platformTop; // 0: the floor
    double expectedTop;
};

// GoogleTest finds this overload through the argument's type and prints the case by name instead
// of dumping its bytes.
void PrintTo(const RestCase& c, std::ostream* os)
{
    *os << c.name;
}

// PhysicsScene is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class BulletActorRest : public PhysicsScene, public testing::WithParamInterface<RestCase> {};

TEST_P(BulletActorRest, DroppedBoxComesToRestAndSleeps)
{
    const RestCase& c = GetParam();
    // The platform is centred at half its height, which puts its underside on the floor and its
    // upper face at platformTop.
    if (c.platformTop > 0)
        box("platform", Ogre::Vector3(400, c.platformTop, 400),
            Ogre::Vector3(0, c.platformTop / 2, 0), "static:yes");
    BulletActor* crate = scene.createActor("crate", BulletShape::box(c.size),
                                           Ogre::Vector3(0, c.platformTop + 200, 0), c.orientation,
                                           BulletActorParams());
    ASSERT_TRUE(crate->isDynamic());
    run(3.0);
    // Turning the edge lengths gives the height in the world, which holds for quarter turns. A
    // component can come out negative, hence the abs below: (40, 100, 60) turned 90 degrees about
    // x has y = -60, so a centre at 30 gives a top of 30 + 30 = 60.
    const Ogre::Vector3 size = c.orientation * c.size;
    EXPECT_NEAR(crate->getGlobalPosition().y + std::abs(size.y) / 2, c.expectedTop, 1.0);
    EXPECT_NEAR(crate->getGlobalPosition().x, 0, 1.0);
    // Coming to rest and falling asleep are separate: Bullet puts a body to sleep only after it
    // has been slow for a while, so more time passes before the state is read.
    run(3.0);
    const btRigidBody* body = crate->getBody();
    EXPECT_TRUE(body->getActivationState() == ISLAND_SLEEPING ||
                crate->getLinearVelocity().length() < 1.0)
        << "still moving at " << crate->getLinearVelocity();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BulletActorRest,
    testing::Values(
        RestCase{"OnFloor", {100, 50, 80}, Ogre::Quaternion::IDENTITY, 0, 50},
        // Lying on its side: 60 high once turned a quarter about x.
        RestCase{"TurnedOnFloor",
                 {40, 100, 60},
                 Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_X),
                 0,
                 60},
        RestCase{"OnStaticPlatform", {50, 50, 50}, Ogre::Quaternion::IDENTITY, 120, 170}),
    [](const testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

using BulletActorTest = PhysicsScene;

TEST_F(BulletActorTest, ImpulseChangesVelocityByImpulseOverMass)
{
    // 2500 / 2.5 gives the change of 1000 expected below, which must show before any step is
    // simulated.
    BulletActor* crate = box("crate", Ogre::Vector3(50), Ogre::Vector3(0, 500, 0), "mass:2.5");
    EXPECT_DOUBLE_EQ(crate->getMass(), 2.5);
    const Ogre::Vector3 before = crate->getLinearVelocity();
    crate->addImpulse(Ogre::Vector3(0, 2500, 0));
    EXPECT_NEAR(crate->getLinearVelocity().y - before.y, 1000, 1e-3);
    // ...and it flies: up about v^2 / 2g = 510 before falling back.
    double highest = 0;
    // Two seconds of frames, while the top of the flight comes after about 1000 / 980 = 1.02 s.
    // The height is sampled once a frame, and the tolerance below leaves room for that and for the
    // step-wise integration.
    for (int frame = 0; frame < 120; ++frame) {
        scene.simulate(1.0 / 60.0);
        highest = std::max(highest, double(crate->getGlobalPosition().y));
    }
    EXPECT_NEAR(highest, 500 + 1000.0 * 1000.0 / (2 * 980), 15);
}

TEST_F(BulletActorTest, StaticActorHasNoMassAndNeverMoves)
{
    // "static" wins over the mass given beside it. The pillar hangs in the air at y = 300, so
    // gravity would show at once if it acted on it.
    BulletActor* pillar =
        box("pillar", Ogre::Vector3(50), Ogre::Vector3(0, 300, 0), "static:yes, mass:5");
    EXPECT_FALSE(pillar->isDynamic());
    EXPECT_EQ(pillar->getMass(), 0);
    pillar->addImpulse(Ogre::Vector3(0, 2500, 0));
    // Falls onto the pillar, so that a hit from a moving body is tried as well as the impulse.
    box("crate", Ogre::Vector3(20), Ogre::Vector3(0, 400, 0));
    run(2.0);
    EXPECT_EQ(pillar->getGlobalPosition(), Ogre::Vector3(0, 300, 0));
    EXPECT_EQ(pillar->getLinearVelocity(), Ogre::Vector3::ZERO);
}

struct MassCase {
    const char* params;
    std::shared_ptr<BulletShape> shape;
    // Expected mass; a negative value means that no exact figure is expected, only one above 0.
    double mass;
};

TEST_F(BulletActorTest, MassFromVolumeAndDensityWhenNoneIsGiven)
{
    const double pi = 3.14159265358979323846;
    // With no mass, or mass 0, the result is volume times density: 100 * 100 * 100 * 0.001 = 1000,
    // and 10 * 20 * 30 * 0.002 = 12. The capsule is a cylinder 50 long plus the two half spheres
    // of radius 10. A given mass takes precedence over the volume.
    const MassCase cases[] = {
        {"", BulletShape::box(Ogre::Vector3(100, 100, 100)), 1000},
        {"density:0.002", BulletShape::box(Ogre::Vector3(10, 20, 30)), 12},
        {"mass:0, density:0.001", BulletShape::capsule(10, 50),
         0.001 * (pi * 100 * 50 + 4.0 / 3.0 * pi * 1000)},
        {"mass:7", BulletShape::capsule(10, 50), 7},
        // Nothing to weigh: still a dynamic body, so never mass 0.
        {"", BulletShape::box(Ogre::Vector3::ZERO), -1},
    };
    for (const MassCase& c : cases) {
        SCOPED_TRACE(c.params);
        // The actors share a name and a place, which does no harm because this test never steps
        // the scene.
        BulletActor* actor =
            scene.createActor("a", c.shape, Ogre::Vector3(0, 100, 0), Ogre::Quaternion::IDENTITY,
                              BulletActorParams::parse(c.params));
        EXPECT_TRUE(actor->isDynamic());
        if (c.mass < 0)
            EXPECT_GT(actor->getMass(), 0);
        else
            EXPECT_NEAR(actor->getMass(), c.mass, c.mass * 1e-5);
        // Bullet agrees: it would otherwise treat the body as static.
        EXPECT_GT(actor->getBody()->getInvMass(), 0);
    }
}

TEST_F(BulletActorTest, PlacedByTheGameWakesUp)
{
    BulletActor* crate = box("crate", Ogre::Vector3(50), Ogre::Vector3(0, 25, 0));
    run(5.0);
    // Asserted, because the rest of the test proves nothing unless the crate really is asleep when
    // it is moved.
    ASSERT_EQ(crate->getBody()->getActivationState(), ISLAND_SLEEPING);
    crate->setGlobalPosition(Ogre::Vector3(100, 300, 0));
    crate->setGlobalOrientation(Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y));
    // Read before any step, so the setter itself must have moved the actor.
    EXPECT_EQ(crate->getGlobalPosition(), Ogre::Vector3(100, 300, 0));
    scene.simulate(1.0 / 60.0);
    // It falls from where it was put, not from where it slept.
    EXPECT_LT(crate->getGlobalPosition().y, 300);
    // One step of free fall covers well under 1 unit, so a larger drop would mean that something
    // else moved the crate.
    EXPECT_GT(crate->getGlobalPosition().y, 290);
    EXPECT_NEAR(crate->getGlobalPosition().x, 100, 1e-3);
    run(3.0);
    EXPECT_NEAR(crate->getGlobalPosition().y, 25, 1.0);
    EXPECT_TRUE(crate->getGlobalOrientation().equals(
        Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y), Ogre::Degree(1)));
}

TEST_F(BulletActorTest, WhatSleptOnAMovedActorFalls)
{
    BulletActor* shelf =
        box("shelf", Ogre::Vector3(200, 20, 200), Ogre::Vector3(0, 100, 0), "static:yes");
    BulletActor* crate = box("crate", Ogre::Vector3(50), Ogre::Vector3(0, 135, 0));
    run(5.0);
    ASSERT_EQ(crate->getBody()->getActivationState(), ISLAND_SLEEPING);
    EXPECT_NEAR(crate->getGlobalPosition().y, 135, 1.0);
    // Nothing touches the crate itself here. Moving the shelf has to wake what rested on it, or
    // the crate would go on sleeping in mid-air.
    shelf->setGlobalPosition(Ogre::Vector3(0, 100, 1000));
    EXPECT_EQ(shelf->getGlobalPosition(), Ogre::Vector3(0, 100, 1000));
    run(2.0);
    EXPECT_NEAR(crate->getGlobalPosition().y, 25, 1.0);
    // The shelf is where it was put, for what falls on it next.
    BulletActor* ball =
        scene.createActor("ball", BulletShape::capsule(10, 0), Ogre::Vector3(0, 300, 1000),
                          Ogre::Quaternion::IDENTITY, BulletActorParams());
    run(2.0);
    // The shelf's top is at 100 + 10 = 110. A capsule of height 0 is a ball, here of radius 10, so
    // its centre stops at 120.
    EXPECT_NEAR(ball->getGlobalPosition().y, 120, 1.0);
}

// A set of freeze flags with the axes that must stay free under it; true means that movement or
// spin is still possible there.
struct FreezeCase {
    const char* name;
    int flags;
    bool moves[3]; // along x, y, z
    bool spins[3]; // about x, y, z
};

void PrintTo(const FreezeCase& c, std::ostream* os)
{
    *os << c.name;
}

class BulletActorFreeze : public testing::TestWithParam<FreezeCase> {};

// Without gravity a body keeps its velocity: frozen axes show as no change at all.
TEST_P(BulletActorFreeze, FrozenAxesStayPut)
{
    const FreezeCase& c = GetParam();
    BulletScene scene("free", nullptr, false, false);
    BulletActor* cube =
        scene.createActor("cube", BulletShape::box(Ogre::Vector3(50)), Ogre::Vector3::ZERO,
                          Ogre::Quaternion::IDENTITY, BulletActorParams());
    // Set before the flags are raised, so that freezing has a velocity to take away on each axis.
    cube->setLinearVelocity(Ogre::Vector3(100, 100, 100));
    cube->getBody()->setAngularVelocity(btVector3(1, 1, 1));
    cube->raiseBodyFlag(c.flags);
    EXPECT_EQ(cube->getBodyFlags(), c.flags);
    for (int axis = 0; axis < 3; ++axis) {
        // The velocity on a frozen axis goes at once, not at the next step.
        EXPECT_EQ(cube->getLinearVelocity()[axis] != 0, c.moves[axis]) << "axis " << axis;
        EXPECT_EQ(cube->getBody()->getAngularVelocity()[axis] != 0, c.spins[axis])
            << "axis " << axis;
    }
    // Neither an impulse nor a velocity set directly may bring back movement on a frozen axis. The
    // free axes now run at about 105.
    cube->addImpulse(Ogre::Vector3(10, 10, 10));
    cube->setLinearVelocity(cube->getLinearVelocity() + Ogre::Vector3(5, 5, 5));
    for (int frame = 0; frame < 30; ++frame)
        scene.simulate(1.0 / 60.0);

    const Ogre::Vector3 moved = cube->getGlobalPosition();
    const btVector3 spin = cube->getBody()->getAngularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
        // Half a second at about 105 is roughly 52, so 40 leaves a margin. A frozen axis is
        // compared with exactly 0, which lets no slow drift pass.
        if (c.moves[axis])
            EXPECT_GT(moved[axis], 40) << "axis " << axis;
        else
            EXPECT_EQ(moved[axis], 0) << "axis " << axis;
        EXPECT_EQ(spin[axis] != 0, c.spins[axis]) << "axis " << axis;
    }

    // Cleared, every axis moves again.
    cube->clearBodyFlag(c.flags);
    EXPECT_EQ(cube->getBodyFlags(), 0);
    // Clearing the flags does not give back the velocity that was taken, so a push is needed to
    // show that the axes are free. Scaled by the mass, it adds 50 to the velocity on each axis.
    cube->addImpulse(Ogre::Vector3(50, 50, 50) * float(cube->getMass()));
    const Ogre::Vector3 before = cube->getGlobalPosition();
    scene.simulate(1.0 / 60.0);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_GT(cube->getGlobalPosition()[axis], before[axis]) << "axis " << axis;
}

// The generator puts the name into the test's own name, so each name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Flags, BulletActorFreeze,
    testing::Values(
        FreezeCase{"None", 0, {true, true, true}, {true, true, true}},
        FreezeCase{"PosX", BulletActor::FROZEN_POS_X, {false, true, true}, {true, true, true}},
        FreezeCase{"PosY", BulletActor::FROZEN_POS_Y, {true, false, true}, {true, true, true}},
        FreezeCase{"PosYZ",
                   BulletActor::FROZEN_POS_Y | BulletActor::FROZEN_POS_Z,
                   {true, false, false},
                   {true, true, true}},
        FreezeCase{"RotXZ",
                   BulletActor::FROZEN_ROT_X | BulletActor::FROZEN_ROT_Z,
                   {true, true, true},
                   {false, true, false}},
        // A 2.5D character: along the screen only, turning only about y.
        FreezeCase{"SideScroller",
                   BulletActor::FROZEN_POS_Z | BulletActor::FROZEN_ROT_X |
                       BulletActor::FROZEN_ROT_Z,
                   {true, true, false},
                   {false, true, false}}),
    [](const testing::TestParamInfo<FreezeCase>& info) { return std::string(info.param.name); });

TEST_F(BulletActorTest, DestroyedOnceIgnoredAfterwards)
{
    BulletActor* crate = box("crate", Ogre::Vector3(50), Ogre::Vector3(0, 200, 0));
    BulletActor* other = box("crate", Ogre::Vector3(50), Ogre::Vector3(200, 200, 0));
    EXPECT_EQ(scene.getActor("crate"), other); // the newest of the name
    EXPECT_EQ(scene.getActorCount(), 2u);
    run(0.5); // mid-fall
    // Destroying the newest of two actors with the same name makes the older one findable again.
    scene.destroyActor(other);
    EXPECT_EQ(scene.getActor("crate"), crate);
    // A pointer to an actor already destroyed must be ignored, so the scene has to recognise its
    // actors without reading through the pointer.
    scene.destroyActor(other);
    // The foreign actor shares its name with a live one here, so a lookup by name would destroy
    // the wrong crate. Neither scene may lose an actor.
    BulletScene elsewhere("elsewhere", nullptr, true, false);
    BulletActor* foreign =
        elsewhere.createActor("crate", BulletShape::box(Ogre::Vector3(10)), Ogre::Vector3::ZERO,
                              Ogre::Quaternion::IDENTITY, BulletActorParams());
    scene.destroyActor(foreign);
    scene.destroyActor(nullptr);
    EXPECT_EQ(scene.getActorCount(), 1u);
    EXPECT_EQ(elsewhere.getActorCount(), 1u);
    run(2.0);
    EXPECT_NEAR(crate->getGlobalPosition().y, 25, 1.0);
    // Bullet's own count shows that the destroyed actor's body left the world as well.
    EXPECT_EQ(scene.getDynamicsWorld()->getNumCollisionObjects(), 2); // floor and crate
}

TEST_F(BulletActorTest, SolverIterationsOfTheMostDemandingActor)
{
    // The world has a single iteration count for all its bodies. It must follow the highest
    // request among the living actors and never go below this starting value.
    const int base = scene.getDynamicsWorld()->getSolverInfo().m_numIterations;
    BulletActor* crate = box("crate", Ogre::Vector3(50), Ogre::Vector3(0, 200, 0));
    BulletActor* ragdoll = box("ragdoll", Ogre::Vector3(50), Ogre::Vector3(0, 400, 0));
    EXPECT_EQ(scene.getDynamicsWorld()->getSolverInfo().m_numIterations, base);
    ragdoll->setSolverIterationCount(base + 20);
    crate->setSolverIterationCount(base + 5);
    EXPECT_EQ(ragdoll->getSolverIterationCount(), base + 20);
    EXPECT_EQ(scene.getDynamicsWorld()->getSolverInfo().m_numIterations, base + 20);
    // With the highest request gone, the count falls back to the next one, the crate's, and not
    // straight to the base.
    scene.destroyActor(ragdoll);
    EXPECT_EQ(scene.getDynamicsWorld()->getSolverInfo().m_numIterations, base + 5);
    // A request below the base is allowed but does not lower the world's count.
    crate->setSolverIterationCount(1);
    EXPECT_EQ(scene.getDynamicsWorld()->getSolverInfo().m_numIterations, base);
}
