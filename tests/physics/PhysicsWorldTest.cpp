/*
 * Checks the physics world and its scenes without a renderer, passing null where an Ogre scene
 * could go. Parameter text is parsed into settings, scenes are made and found by name, and a plain
 * Bullet ball shows that stepping the world moves what its scenes hold. The last test follows the
 * record of living scenes as they come and go.
 */
#include "physics/BulletScene.h"
#include "physics/BulletWorld.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <memory>

using namespace Lumbra;

TEST(PhysicsWorld, ParameterTexts)
{
    auto p = BulletWorld::parseParams(" gravity:yes,floor:no , renderer: ogre,,log");
    EXPECT_EQ(p["gravity"], "yes");
    EXPECT_EQ(p["floor"], "no");
    EXPECT_EQ(p["renderer"], "ogre");
    // A name without a colon counts as "yes".
    EXPECT_EQ(p["log"], "yes");
    EXPECT_EQ(p.count(""), 0u);
}

TEST(PhysicsWorld, SceneByNameWithGravityAndFloor)
{
    BulletWorld world("log:no", nullptr);
    BulletScene* scene =
        world.createScene("NxOgreScene", nullptr, "gravity:yes, floor:yes, renderer:ogre");
    // A name already in use returns the existing scene and ignores the new parameters: the floor
    // asked for first is still there below.
    EXPECT_EQ(world.createScene("NxOgreScene", nullptr, "gravity:no"), scene);
    EXPECT_EQ(world.getScene("NxOgreScene"), scene);
    EXPECT_EQ(world.getScene("other"), nullptr);
    scene->setGravity(Ogre::Vector3(0, -980, 0));
    EXPECT_EQ(scene->getGravity(), Ogre::Vector3(0, -980, 0));
    ASSERT_TRUE(scene->hasFloor());

    // A ball dropped from 200 comes to rest on the floor at y = 0.
    btSphereShape shape(10);
    btVector3 inertia;
    shape.calculateLocalInertia(1, inertia);
    btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), btVector3(0, 200, 0)));
    btRigidBody ball(btRigidBody::btRigidBodyConstructionInfo(1, &motion, &shape, inertia));
    scene->getDynamicsWorld()->addRigidBody(&ball);
    // Three seconds; the fall of 190 takes about 0.62 s. The centre then rests one radius, 10,
    // above the floor.
    for (int frame = 0; frame < 180; ++frame)
        world.advance(1.0 / 60.0);
    EXPECT_NEAR(ball.getCenterOfMassPosition().y(), 10, 1.0);
    // The ball and its shape are locals that are destroyed before the world, so the world must let
    // go of the ball first.
    scene->getDynamicsWorld()->removeRigidBody(&ball);

    // A long stall is capped to the sub-step budget instead of running away.
    EXPECT_EQ(scene->simulate(10.0), BulletScene::maxSubSteps);
    EXPECT_EQ(scene->simulate(0.0), 0);

    BulletScene* floating = world.createScene("air", nullptr, "gravity:no, floor:no");
    EXPECT_FALSE(floating->hasFloor());
    EXPECT_EQ(floating->getGravity(), Ogre::Vector3::ZERO);
}

TEST(PhysicsWorld, ScenesExistUntilTheirWorldEnds)
{
    const BulletScene* kept = nullptr;
    {
        BulletWorld world("", nullptr);
        kept = world.createScene("level", nullptr, "gravity:yes");
        EXPECT_TRUE(BulletScene::exists(kept));
        auto own = std::make_unique<BulletScene>("own", nullptr, false, false);
        EXPECT_TRUE(BulletScene::exists(own.get()));
        const BulletScene* gone = own.get();
        // From here the pointer is only looked up by address, never followed.
        own.reset();
        EXPECT_FALSE(BulletScene::exists(gone));
        EXPECT_TRUE(BulletScene::exists(kept));
    }
    EXPECT_FALSE(BulletScene::exists(kept));
    EXPECT_FALSE(BulletScene::exists(nullptr));
}
