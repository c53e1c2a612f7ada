/*
 * Checks the collision shapes that BulletShape makes, either from plain dimensions or by baking a
 * named Ogre mesh. The baking tests first build a mesh through the fixture, then ask for a hull,
 * triangle or ground shape by mesh name and scale, so the mesh has to exist before the bake.
 * Results are measured from outside: by volume and bounding box, by rays cast into a scene, or by
 * letting bodies fall and walk. Baked shapes go through one cache, which several tests count or
 * clear.
 */
#include "OgreMeshes.h"

#include "physics/BulletActor.h"
#include "physics/BulletScene.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <stdexcept>

using namespace Lumbra;

TEST(BulletShape, VolumesOfBoxesAndCapsules)
{
    const double pi = 3.14159265358979323846;
    // The vector holds full extents: 2 * 3 * 4 = 24, where half extents would give 192.
    EXPECT_DOUBLE_EQ(BulletShape::box(Ogre::Vector3(2, 3, 4))->getVolume(), 24);
    // The second argument is the length of the cylinder alone, without the caps: radius 1 and
    // length 2 give 2 * pi for the cylinder plus one whole sphere.
    EXPECT_NEAR(BulletShape::capsule(1, 2)->getVolume(), pi * 2 + 4.0 / 3.0 * pi, 1e-9);
    EXPECT_FALSE(BulletShape::box(Ogre::Vector3(2, 3, 4))->isConcave());

    // Full extents and a capsule standing along y.
    btVector3 low, high;
    BulletShape::box(Ogre::Vector3(20, 30, 40))
        ->getBulletShape()
        ->getAabb(btTransform::getIdentity(), low, high);
    EXPECT_NEAR(high.y() - low.y(), 30, 0.1);
    EXPECT_NEAR(high.z() - low.z(), 40, 0.1);
    BulletShape::capsule(10, 50)->getBulletShape()->getAabb(btTransform::getIdentity(), low, high);
    // 50 of cylinder plus a cap of radius 10 at each end makes 70; across, only the diameter of 20
    // remains.
    EXPECT_NEAR(high.y() - low.y(), 70, 0.1);
    EXPECT_NEAR(high.x() - low.x(), 20, 0.1);
}

using BulletShapeBaking = OgreMeshes;

// Two boxes 100 on a side, 150 apart along x: one with the mesh's shared
// vertices and 16-bit indices, one with its own and 32-bit indices.
const std::vector<OgreMeshes::Block> twoCrates = {
    {{-50, -50, -50}, {50, 50, 50}, true, false},
    {{200, -50, -50}, {300, 50, 50}, false, true},
};

TEST_F(BulletShapeBaking, ConvexHullOfEverySubmeshScaledPerAxis)
{
    makeMesh("crates.mesh", twoCrates);
    // The three factors differ so that a mixed-up axis shows: y reaches 50 * 2 = 100, z reaches 50
    // * 0.5 = 25, and x keeps its -50 to 300.
    auto hull = BulletShape::convexHull("crates.mesh", Ogre::Vector3(1, 2, 0.5));
    EXPECT_FALSE(hull->isConcave());
    btVector3 low, high;
    hull->getBulletShape()->getAabb(btTransform::getIdentity(), low, high);
    // Bullet widens the box by its margin; a centimetre covers it.
    EXPECT_NEAR(low.x(), -50, 1);
    EXPECT_NEAR(high.x(), 300, 1);
    EXPECT_NEAR(high.y(), 100, 1);
    EXPECT_NEAR(high.z(), 25, 1);
    // The hull of both boxes is one 350 x 200 x 50 block.
    EXPECT_NEAR(hull->getVolume(), 350.0 * 200 * 50, 1);
}

TEST_F(BulletShapeBaking, DroppedHullRestsOnItsLowestPoint)
{
    makeMesh("crates.mesh", twoCrates);
    // No ground actor is created in this test, so what the hull lands on comes from the scene
    // itself, made with true as its last argument. The ray tests pass false, and their ray through
    // the gap meets nothing down to y = -500.
    BulletScene scene("test", nullptr, true, true);
    scene.setGravity(Ogre::Vector3(0, -980, 0));
    BulletActor* actor = scene.createActor(
        "crates", BulletShape::convexHull("crates.mesh", Ogre::Vector3(1)),
        Ogre::Vector3(0, 200, 0), Ogre::Quaternion::IDENTITY, BulletActorParams());
    EXPECT_NEAR(actor->getMass(), 350.0 * 100 * 100 * BulletActorParams::defaultDensity, 0.1);
    // Falling 150 units at 980 takes about 0.55 s, so three seconds leave time to settle. The
    // lowest vertex is 50 below the mesh origin, which puts the resting position at y = 50.
    for (int frame = 0; frame < 180; ++frame)
        scene.simulate(1.0 / 60.0);
    EXPECT_NEAR(actor->getGlobalPosition().y, 50, 1.0);
}

TEST_F(BulletShapeBaking, TriangleMeshHasTheTrianglesOfEverySubmeshAndIsStatic)
{
    makeMesh("crates.mesh", twoCrates);
    auto mesh = BulletShape::triangleMesh("crates.mesh", Ogre::Vector3(1, 2, 1));
    ASSERT_TRUE(mesh->isConcave());
    BulletScene scene("test", nullptr, true, false);
    // The same default parameters gave the convex hull a mass; here the concave shape alone makes
    // the actor static, with Bullet's mass of 0 for bodies that don't move.
    BulletActor* ground = scene.createActor("ground", mesh, Ogre::Vector3::ZERO,
                                            Ogre::Quaternion::IDENTITY, BulletActorParams());
    EXPECT_FALSE(ground->isDynamic());
    EXPECT_EQ(ground->getMass(), 0);
    // No step is simulated here, so the bounding boxes by which rayTest picks its candidates are
    // brought up to date by hand.
    scene.getDynamicsWorld()->updateAabbs();

    // Straight down onto each box: the tops are at y = 100 after scaling.
    for (double x : {0.0, 250.0}) {
        btCollisionWorld::ClosestRayResultCallback hit(btVector3(x, 500, 0), btVector3(x, -500, 0));
        scene.getDynamicsWorld()->rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
        // The hit point and object are filled in only on a hit, so the test has to stop here on a
        // miss.
        ASSERT_TRUE(hit.hasHit()) << "x " << x;
        EXPECT_NEAR(hit.m_hitPointWorld.y(), 100, 0.01) << "x " << x;
        EXPECT_EQ(hit.m_collisionObject->getUserPointer(), ground);
    }
    // The boxes end at x = 50 and begin again at x = 200. A ray at 125 would strike a hull around
    // both, but must pass between separate triangles.
    btCollisionWorld::ClosestRayResultCallback gap(btVector3(125, 500, 0), btVector3(125, -500, 0));
    scene.getDynamicsWorld()->rayTest(gap.m_rayFromWorld, gap.m_rayToWorld, gap);
    EXPECT_FALSE(gap.hasHit());
}

TEST_F(BulletShapeBaking, CacheGivesTheSameShapeForTheSameMeshKindAndScale)
{
    makeMesh("crates.mesh", twoCrates);
    const Ogre::Vector3 scale(1, 2, 1);
    auto hull = BulletShape::convexHull("crates.mesh", scale);
    EXPECT_EQ(BulletShape::convexHull("crates.mesh", scale), hull);
    EXPECT_NE(BulletShape::convexHull("crates.mesh", Ogre::Vector3(1, 2, 2)), hull);
    auto mesh = BulletShape::triangleMesh("crates.mesh", scale);
    EXPECT_NE(mesh, hull);
    EXPECT_EQ(BulletShape::triangleMesh("crates.mesh", scale), mesh);
    // Two hulls of different scale and one triangle mesh; the repeated requests add nothing. The
    // count holds only if the cache was empty at the start.
    EXPECT_EQ(BulletShape::cacheSize(), 3u);

    BulletShape::clearCache();
    EXPECT_EQ(BulletShape::cacheSize(), 0u);
    auto again = BulletShape::convexHull("crates.mesh", scale);
    // The old hull is still held here, so its address can't be reused and a different pointer
    // really means a new bake.
    EXPECT_NE(again, hull);
    // The first bake is still whole for whoever holds it.
    EXPECT_NEAR(hull->getVolume(), again->getVolume(), 1e-6);
    btVector3 low, high;
    hull->getBulletShape()->getAabb(btTransform::getIdentity(), low, high);
    EXPECT_NEAR(high.x(), 300, 1);
}

// Such vertices crash Bullet's hull and poison a triangle tree.
TEST_F(BulletShapeBaking, VerticesThatAreNotNumbersAreLeftOut)
{
    std::vector<Block> blocks = twoCrates;
    blocks[1].brokenCorner = true;
    makeMesh("broken.mesh", blocks);
    auto hull = BulletShape::convexHull("broken.mesh", Ogre::Vector3(1));
    // One corner of 350 x 100 x 100 cut off: a 100-sided right tetrahedron.
    EXPECT_NEAR(hull->getVolume(), 350.0 * 100 * 100 - 1e6 / 6, 1);

    auto mesh = BulletShape::triangleMesh("broken.mesh", Ogre::Vector3(1));
    btVector3 low, high;
    mesh->getBulletShape()->getAabb(btTransform::getIdentity(), low, high);
    EXPECT_TRUE(std::isfinite(low.x()) && std::isfinite(high.x()));
    // The three sound corners at x = 300 still carry the bound out to its full width.
    EXPECT_NEAR(high.x(), 300, 1);
    BulletScene scene("test", nullptr, true, false);
    scene.createActor("ground", mesh, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY,
                      BulletActorParams());
    scene.getDynamicsWorld()->updateAabbs();
    btCollisionWorld::ClosestRayResultCallback hit(btVector3(0, 500, 0), btVector3(0, -500, 0));
    scene.getDynamicsWorld()->rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
    ASSERT_TRUE(hit.hasHit());
    EXPECT_NEAR(hit.m_hitPointWorld.y(), 50, 0.01);
}

TEST_F(BulletShapeBaking, MeshesThatCannotBeBakedAreNamed)
{
    Ogre::MeshManager::getSingleton().createManual("empty.mesh", group);
    // Both functions have the same signature, so one loop can run each of them on a missing mesh
    // and on one without submeshes.
    for (auto bake : {&BulletShape::convexHull, &BulletShape::triangleMesh}) {
        for (const char* name : {"no_such.mesh", "empty.mesh"}) {
            // Only std::runtime_error is caught. An exception of another kind, Ogre's own
            // included, escapes and fails the test.
            try {
                bake(name, Ogre::Vector3(1));
                ADD_FAILURE() << name << " baked";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            }
        }
    }
    EXPECT_EQ(BulletShape::cacheSize(), 0u);
    // A failed load leaves nothing behind that would fail differently next time.
    EXPECT_FALSE(
        Ogre::MeshManager::getSingleton().resourceExists("no_such.mesh", Ogre::RGN_AUTODETECT));
}

namespace {

// A box-shaped walker pushed along x over ground strips the way the keyboard moves a player (its
// position set a few units on every frame, the simulation doing the rest); how far it got.
double walkAcross(const std::vector<std::shared_ptr<BulletShape>>& strips,
                  const std::vector<float>& stripTops, float toX)
{
    BulletScene scene("walk", nullptr, true, true);
    scene.setGravity(Ogre::Vector3(0, -980, 0));
    const BulletActorParams ground = BulletActorParams::parse("static:yes");
    // Strips are 2000 wide and centred 2000 apart, so the first two meet edge to edge at x = 1000.
    // stripTops needs an entry for every strip.
    for (std::size_t i = 0; i < strips.size(); ++i)
        scene.createActor("strip" + std::to_string(i), strips[i],
                          Ogre::Vector3(2000.0f * i, stripTops[i], 0), Ogre::Quaternion::IDENTITY,
                          ground);
    BulletActor* walker =
        scene.createActor("walker", BulletShape::convexHull("walker.mesh", Ogre::Vector3(1)),
                          Ogre::Vector3(600, stripTops[0] + 1, 0), Ogre::Quaternion::IDENTITY,
                          BulletActorParams::parse("density:1"));
    // With rotation and z locked, the walker can't tip over or slip sideways around an obstacle;
    // only x and y are left to the simulation.
    walker->raiseBodyFlag(BulletActor::FROZEN_ROT_X | BulletActor::FROZEN_ROT_Y |
                          BulletActor::FROZEN_ROT_Z | BulletActor::FROZEN_POS_Z);
    // Twelve seconds at 200 units a second would cover 2400, while the way from 600 to 1400 needs
    // about four. The frame limit therefore ends the loop only for a walker that is held up.
    for (int frame = 0; frame < 60 * 12 && walker->getGlobalPosition().x < toX; ++frame) {
        // The position is read afresh each frame, so any push back from a contact counts against
        // the advance of about 3.3 units.
        Ogre::Vector3 p = walker->getGlobalPosition();
        p.x += 200.0f / 60;
        walker->setGlobalPosition(p);
        scene.simulate(1.0 / 60);
    }
    return walker->getGlobalPosition().x;
}

} // namespace

TEST_F(BulletShapeBaking, GroundStripsMeetWithoutACatchAndAStepStillStops)
{
    // A strip like the game's: 2000 wide, its top at y = 0, 400 deep.
    makeMesh("strip.mesh", {{{-1000, -2000, -400}, {1000, 0, 400}, true, false}});
    // The origin lies at the feet, so the walker's y is the height it stands at. Its front is 27
    // ahead of its centre and reaches the seam when x is 973, which is why a blocked walker must
    // stay below 1000.
    makeMesh("walker.mesh", {{{-27, 0, -30}, {27, 175, 30}, true, false}});
    const auto ground = BulletShape::groundMesh("strip.mesh", Ogre::Vector3(1));
    // Cached apart from the plain mesh of the same file.
    EXPECT_NE(BulletShape::triangleMesh("strip.mesh", Ogre::Vector3(1)), ground);

    struct Case {
        const char* what;
        std::shared_ptr<BulletShape> shape;
        float secondTop;
        bool passes;
    } cases[] = {
        {"ground strips at one height", ground, 0, true},
        {"ground strips with a step of 100", ground, 100, false},
    };
    for (const Case& c : cases) {
        const double reached = walkAcross({c.shape, c.shape}, {0.0f, c.secondTop}, 1400);
        if (c.passes)
            EXPECT_GE(reached, 1400) << c.what;
        else
            EXPECT_LT(reached, 1000) << c.what;
    }
}
