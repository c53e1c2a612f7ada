/*
 * Checks where a trigger's box ends up when the trigger is built under nested scene nodes. The
 * fixture prepares the nodes, position and size; one test then builds without a physics scene and
 * reads the component, the other builds with one and reads the resulting box.
 */
#include "physics/BulletScene.h"
#include "physics/BulletTrigger.h"
#include "physics/TriggerBodyComponent.h"
#include "tests/support/RenderTest.h"
#include "world/Trigger.h"

#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <gtest/gtest.h>

using namespace Lumbra;

namespace {

// A trigger at (5, 6, 7) in a block node at (100, 0, -50) under a parent at (1000, 0, 0).
class TriggerTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A skip in the base SetUp() does not leave this function, so without the return the scene
        // would still be used below.
        if (IsSkipped()) {
            return;
        }
        Ogre::SceneNode* parent =
            scene->getRootSceneNode()->createChildSceneNode("levelNode", Ogre::Vector3(1000, 0, 0));
        node = parent->createChildSceneNode("blockNode", Ogre::Vector3(100, 0, -50));
        trigger.changePosition(5, 6, 7);
        trigger.setSize(10, 20, 30);
    }

    Ogre::SceneNode* node = nullptr;
    Trigger trigger{"gate"};
};

void expectAt(const DVector3& actual, double x, double y, double z)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

} // namespace

TEST_F(TriggerTest, TheBoxLiesAtTheTriggerRelativeToTheBlockNodeHoweverOftenItIsBuilt)
{
    TriggerBodyComponent* component = trigger.getTriggerComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getID(), "gatetrigger");
    expectAt(component->getTriggerSize(), 10, 20, 30);

    for (int build = 1; build <= 2; ++build) {
        SCOPED_TRACE(build);
        trigger.build(node, nullptr);
        // The node offsets add up: 1000 + 100 + 5 = 1105 and -50 + 7 = -43. The trigger's own
        // position must stay unchanged, or the second build would add the offsets again.
        expectAt(component->getTriggerPosition(), 1105, 6, -43);
        expectAt(trigger.getPosition(), 5, 6, 7);
    }
}

TEST_F(TriggerTest, BuildingMakesTheBoxInThePhysicsScene)
{
    BulletScene physics("physics", scene, false, false);
    trigger.build(node, &physics);

    BulletTrigger* box = trigger.getTriggerComponent()->getTrigger();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getPosition().positionEquals(Ogre::Vector3(1105, 6, -43), 1e-3f))
        << box->getPosition();
}
