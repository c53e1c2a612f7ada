#include "PhysicsScene.h"

using namespace Lumbra;

// Crates (dynamic) fall on a static platform whose top is at y = 40; both groups
// want reports about each other.
class BulletContactTest : public PhysicsScene {
protected:
    BulletContactTest()
    {
        crates->setContactCallback(&crateLog);
        ground->setContactCallback(&groundLog);
        crates->setCollisionCallback(ground, 2, true);
        ground->setCollisionCallback(crates, 2, true);
        platform = box("platform", Ogre::Vector3(600, 40, 200), Ogre::Vector3(0, 20, 0),
                       "static:yes, group:ground");
    }

    BulletActor* crate(const std::string& name, double x, double y = 200)
    {
        return box(name, Ogre::Vector3(50), Ogre::Vector3(x, y, 0), "group:crates");
    }

    BulletActorGroup* crates = scene.createActorGroup("crates");
    BulletActorGroup* ground = scene.createActorGroup("ground");
    ContactLog crateLog;
    ContactLog groundLog;
    BulletActor* platform = nullptr;
};

TEST_F(BulletContactTest, OneReportEachPerTouch)
{
    EXPECT_EQ(platform->getGroup(), ground); // by name, the group made before
    BulletActor* a = crate("a", 0);
    run(1.0);
    ASSERT_EQ(crateLog.starts.size(), 1u);
    EXPECT_EQ(crateLog.starts[0], std::make_pair(a, platform));
    ASSERT_EQ(groundLog.starts.size(), 1u);
    EXPECT_EQ(groundLog.starts[0], std::make_pair(platform, a));

    run(2.0); // resting, then asleep
    EXPECT_EQ(crateLog.starts.size(), 1u);
    EXPECT_EQ(groundLog.starts.size(), 1u);

    a->setGlobalPosition(Ogre::Vector3(0, 200, 0));
    run(0.2);
    EXPECT_EQ(crateLog.starts.size(), 1u) << "reported while in the air";
    run(1.5);
    EXPECT_EQ(crateLog.starts.size(), 2u);
    EXPECT_EQ(groundLog.starts.size(), 2u);
}

TEST_F(BulletContactTest, SeveralActorsTouchingAtOnceGiveOneReport)
{
    crate("a", -150);
    BulletActor* b = crate("b", 150);
    run(1.5);
    EXPECT_EQ(crateLog.starts.size(), 1u);
    EXPECT_EQ(groundLog.starts.size(), 1u);

    // While a still rests on the platform, the groups never stopped touching.
    b->setGlobalPosition(Ogre::Vector3(150, 200, 0));
    run(1.5);
    EXPECT_EQ(crateLog.starts.size(), 1u);
    EXPECT_EQ(groundLog.starts.size(), 1u);
}

TEST_F(BulletContactTest, OnlyGroupsThatAskedAreTold)
{
    ground->setCollisionCallback(crates, 2, false);
    BulletActorGroup* loose = scene.createActorGroup("loose");
    ContactLog looseLog;
    loose->setContactCallback(&looseLog);
    box("stray", Ogre::Vector3(50), Ogre::Vector3(200, 200, 0), "group:loose");
    crate("a", -200);
    run(1.5);
    EXPECT_EQ(crateLog.starts.size(), 1u);
    EXPECT_TRUE(groundLog.starts.empty());
    EXPECT_TRUE(looseLog.starts.empty());

    // With no pair left, a new touch is not reported to anyone.
    crates->setCollisionCallback(ground, 2, false);
    crate("b", 0);
    run(1.5);
    EXPECT_EQ(crateLog.starts.size(), 1u);
}

TEST_F(BulletContactTest, ActorDestroyedByAnEarlierCallbackIsNotReported)
{
    BulletActor* a = crate("a", 0);
    // The crate's group hears first and breaks the crate: the ground's report
    // about it, queued in the same sub-step, must not arrive.
    crateLog.then = [&](BulletActor* own, BulletActor*) { scene.destroyActor(own); };
    run(1.5);
    EXPECT_EQ(crateLog.starts.size(), 1u);
    EXPECT_TRUE(groundLog.starts.empty());
    EXPECT_EQ(scene.getActor("a"), nullptr);
    EXPECT_EQ(scene.getActorCount(), 1u);
    scene.destroyActor(a); // already gone: ignored
}

TEST_F(BulletContactTest, GroupDestroyedByAnEarlierCallbackIsNotTold)
{
    BulletActor* a = crate("a", 0);
    crateLog.then = [&](BulletActor*, BulletActor*) { scene.destroyActorGroup(ground); };
    run(1.5);
    EXPECT_EQ(crateLog.starts.size(), 1u);
    EXPECT_TRUE(groundLog.starts.empty());
    EXPECT_EQ(platform->getGroup(), nullptr);
    EXPECT_EQ(a->getGroup(), crates);
}

TEST_F(BulletContactTest, ActorDestroyedWhileTouchingIsSafe)
{
    BulletActor* a = crate("a", 0);
    run(1.5);
    scene.destroyActor(platform);
    run(1.5);
    // It fell to the floor, which is no actor: nothing more to report.
    EXPECT_NEAR(a->getGlobalPosition().y, 25, 1.0);
    EXPECT_EQ(crateLog.starts.size(), 1u);
    EXPECT_EQ(groundLog.starts.size(), 1u);
}

TEST_F(BulletContactTest, ShapeGroupsSetToPassThroughDoNotCollide)
{
    auto ghostly = BulletShape::box(Ogre::Vector3(50));
    ghostly->setShapeGroup("ghost");
    platform->getShape()->setShapeGroup("walls");
    scene.setShapeGroupCollisionResponse("walls", "ghost", 0);
    BulletActor* a =
        scene.createActor("a", ghostly, Ogre::Vector3(0, 200, 0), Ogre::Quaternion::IDENTITY,
                          BulletActorParams::parse("group:crates"));
    run(2.0);
    EXPECT_NEAR(a->getGlobalPosition().y, 25, 1.0) << "through the platform to the floor";
    EXPECT_TRUE(crateLog.starts.empty());

    // Other shape groups still collide with the platform.
    BulletActor* b = crate("b", 200);
    run(2.0);
    EXPECT_NEAR(b->getGlobalPosition().y, 65, 1.0);

    scene.setShapeGroupCollisionResponse("ghost", "walls", 1);
    a->setGlobalPosition(Ogre::Vector3(-200, 200, 0));
    run(2.0);
    EXPECT_NEAR(a->getGlobalPosition().y, 65, 1.0);
}

TEST_F(BulletContactTest, PassThroughStartingWhileRestingDropsTheContact)
{
    BulletActor* a = crate("a", 0);
    run(2.0);
    ASSERT_NEAR(a->getGlobalPosition().y, 65, 1.0);
    a->getShape()->setShapeGroup("ghost");
    scene.setShapeGroupCollisionResponse("ghost", "", 0);
    a->setGlobalPosition(a->getGlobalPosition()); // wake it
    run(2.0);
    EXPECT_NEAR(a->getGlobalPosition().y, 25, 1.0);
}

// Ignoring (flag 1) is for a pair of actor groups: their actors pass through each other and
// nothing is reported; the pair's flags are replaced by the next call, and go with a group.
TEST_F(BulletContactTest, IgnoredGroupsPassThroughEachOtherUntilToldOtherwise)
{
    crates->setCollisionCallback(ground, 1, true);
    BulletActor* a = crate("a", 0);
    run(2.0);
    EXPECT_NEAR(a->getGlobalPosition().y, 25, 1.0) << "through the platform to the floor";
    EXPECT_TRUE(crateLog.starts.empty());
    EXPECT_TRUE(groundLog.starts.empty());

    crates->setCollisionCallback(ground, 2, true);
    a->setGlobalPosition(Ogre::Vector3(0, 200, 0));
    run(2.0);
    EXPECT_NEAR(a->getGlobalPosition().y, 65, 1.0) << "on the platform again";
    EXPECT_EQ(crateLog.starts.size(), 1u);

    crates->setCollisionCallback(ground, 1, true);
    scene.destroyActorGroup(ground);
    BulletActor* b = crate("b", 200);
    run(2.0);
    EXPECT_NEAR(b->getGlobalPosition().y, 65, 1.0) << "a group gone takes its ignoring along";
}
