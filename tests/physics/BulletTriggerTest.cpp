#include "PhysicsScene.h"

#include <btBulletDynamicsCommon.h>
#include <gmock/gmock.h>

using namespace Lumbra;

// A 200-wide box from y = 200 to 300 that bodies pass through.
class BulletTriggerTest : public PhysicsScene {
protected:
    BulletTrigger* trigger = scene.createTrigger(
        Ogre::Vector3(200, 100, 200), Ogre::Vector3(0, 250, 0), Ogre::Quaternion::IDENTITY, &log);
    TriggerLog log;
};

TEST_F(BulletTriggerTest, BoxFallingThroughEntersAndLeavesOnce)
{
    EXPECT_EQ(trigger->getPosition(), Ogre::Vector3(0, 250, 0));
    EXPECT_EQ(trigger->getSize(), Ogre::Vector3(200, 100, 200));
    BulletActor* crate = box("crate", Ogre::Vector3(50), Ogre::Vector3(0, 500, 0));
    run(0.5); // 120 down, still above
    EXPECT_TRUE(log.events.empty());
    int frames = 30;
    while (log.events.size() < 2 && frames < 120) {
        scene.simulate(1.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter crate", "leave crate"}));
    // Leaving below the box, it is still in free fall: nothing held it up.
    EXPECT_LT(crate->getGlobalPosition().y, 200 - 25 + 1);
    EXPECT_NEAR(crate->getLinearVelocity().y, -980.0 * frames / 60, 0.5);
    run(2.0);
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(BulletTriggerTest, ActorResidingInsideIsToldOnce)
{
    box("shelf", Ogre::Vector3(100, 10, 100), Ogre::Vector3(0, 215, 0), "static:yes");
    box("crate", Ogre::Vector3(20), Ogre::Vector3(0, 260, 0));
    box("beside", Ogre::Vector3(20), Ogre::Vector3(150, 260, 0)); // misses the trigger
    run(4.0);
    // The resting crate sleeps; sleeping bodies must not look as if they left.
    EXPECT_THAT(log.events, testing::UnorderedElementsAre("enter shelf", "enter crate"));
}

TEST_F(BulletTriggerTest, ToldAfterTheWholeStep)
{
    BulletActor* crate = box("crate", Ogre::Vector3(50), Ogre::Vector3(0, 500, 0));
    Ogre::Vector3 seen(-1);
    log.afterEnter = [&](BulletTrigger*, BulletActor* actor) { seen = actor->getGlobalPosition(); };
    // Eight sub-steps at a time: told during one, the crate would fall on after it.
    for (int call = 0; call < 20 && log.events.empty(); ++call)
        scene.simulate(8.0 / 60.0);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(seen, crate->getGlobalPosition());
}

TEST_F(BulletTriggerTest, ActorMayBeDestroyedByItsEnterReport)
{
    box("crate", Ogre::Vector3(50), Ogre::Vector3(0, 500, 0));
    log.afterEnter = [&](BulletTrigger*, BulletActor* actor) { scene.destroyActor(actor); };
    run(3.0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter crate"}));
    EXPECT_EQ(scene.getActorCount(), 0u);
}

TEST_F(BulletTriggerTest, DestroyedActorGetsNoLeave)
{
    BulletActor* crate = box("crate", Ogre::Vector3(50), Ogre::Vector3(0, 500, 0));
    while (log.events.empty() && crate->getGlobalPosition().y > 0)
        scene.simulate(1.0 / 60.0);
    ASSERT_EQ(log.events, (std::vector<std::string>{"enter crate"}));
    scene.destroyActor(crate);
    run(2.0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter crate"}));
}

TEST_F(BulletTriggerTest, DestroyedTriggerIsToldNothing)
{
    BulletActor* crate = box("crate", Ogre::Vector3(50), Ogre::Vector3(0, 500, 0));
    while (log.events.empty() && crate->getGlobalPosition().y > 0)
        scene.simulate(1.0 / 60.0);
    scene.destroyTrigger(trigger);
    scene.destroyTrigger(trigger); // twice: ignored
    run(2.0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter crate"}));
    EXPECT_EQ(scene.getDynamicsWorld()->getNumCollisionObjects(), 2); // floor and crate
}

TEST_F(BulletTriggerTest, TriggerDestroyedInItsOwnCallbackIsToldNothingMore)
{
    // Two crates enter in the same sub-step; the first report ends the trigger.
    box("a", Ogre::Vector3(50), Ogre::Vector3(-50, 500, 0));
    box("b", Ogre::Vector3(50), Ogre::Vector3(50, 500, 0));
    log.afterEnter = [&](BulletTrigger* t, BulletActor*) { scene.destroyTrigger(t); };
    run(3.0);
    EXPECT_EQ(log.events.size(), 1u);
}
