// A level block rendered into a live scene: what hangs under its node, what it builds in the
// physics scene and where its walls stand.
#include "LevelStage.h"

#include "core/Character.h"
#include "core/ComponentFamily.h"
#include "core/NameHelpers.h"
#include "level/OgreLevelBlockTerrain.h"
#include "physics/RigidBodyComponent.h"
#include "physics/StaticWallBodyComponent.h"
#include "physics/TriggerBodyComponent.h"
#include "presentation/CharacterAnimationComponent.h"
#include "presentation/OgreRendererComponent.h"
#include "world/Construction.h"
#include "world/Terrain.h"
#include "world/Trigger.h"

#include <OGRE/OgreAnimationState.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneNode.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace Lumbra;

namespace {

// Remembers where it was asked to build itself.
class RecordingConstruction : public Construction {
public:
    using Construction::Construction;
    // Builds nothing and only keeps the call count and the arguments, so a test can check that
    // rendering called it once with the block's own node and physics scene.
    void build(Ogre::SceneNode* node, BulletScene* scene) override
    {
        ++builds;
        builtUnder = node;
        builtIn = scene;
    }
    int builds = 0;
    Ogre::SceneNode* builtUnder = nullptr;
    BulletScene* builtIn = nullptr;
};

// Prepares blocks up to the point of rendering and reads back what rendering did through the
// objects' renderer components. Calling render is left to each test, so that it can count the
// bodies first.
class OgreLevelBlockTest : public LumbraTest::LevelStage {
protected:
    // A block of width 1000 centred at x 2000, y 100, with its node in the scene.
    std::unique_ptr<OgreLevelBlock> placedBlock(const std::string& id)
    {
        auto b = std::make_unique<OgreLevelBlock>(id);
        b->setWidth(kWidth);
        // printed runs the calls and returns what they print; the text does not matter here and is
        // dropped.
        printed([&] {
            b->setYPosition(100);
            b->setXPosition(2000);
        });
        b->setSceneNode(scene->getRootSceneNode()->createChildSceneNode(id + "Node"));
        b->setPhysicsScene(physics.get());
        return b;
    }

    // Gives null both for an object without a renderer and for one not yet in the scene, so a
    // comparison with the block's node fails instead of crashing.
    static Ogre::SceneNode* parentOf(GameObject* o)
    {
        // The cast has to succeed for the hero's CharacterAnimationComponent too, which is found
        // under the same family.
        auto* look =
            dynamic_cast<OgreRendererComponent*>(o->getComponent(ComponentFamily::RENDERER));
        if (!look || !look->getSceneNode())
            return nullptr;
        return look->getSceneNode()->getParentSceneNode();
    }

    static bool rising(GameObject* wall)
    {
        auto* look =
            dynamic_cast<OgreRendererComponent*>(wall->getComponent(ComponentFamily::RENDERER));
        Ogre::Entity* entity = look ? look->getEntity() : nullptr;
        // Ogre throws if the entity has no animation of this name, so the wall's mesh must bring a
        // "Rise" animation.
        return entity && entity->getAnimationState("Rise")->getEnabled();
    }
};

// Compares exactly, which works because the expected values are whole numbers that a double holds
// without rounding. The text names the checked thing, as a failure is reported from inside this
// helper.
void expectAt(const DVector3& actual, double x, double y, double z, const std::string& what)
{
    EXPECT_EQ(actual.x, x) << what;
    EXPECT_EQ(actual.y, y) << what;
    EXPECT_EQ(actual.z, z) << what;
}

} // namespace

TEST_F(OgreLevelBlockTest, WallsStandAtTheEdgesAndTheDepthRange)
{
    struct Case {
        const char* id;
        bool limited;
        int back;
        int front;
        double sideDepth;
    };
    // The side walls are as deep as the range is wide: 50 - (-50) and 70 - (-30) both give 100.
    // Without a range the depth is 0.
    const Case cases[] = {
        {"open@x_", false, 0, 0, 0},
        {"even@x_", true, -50, 50, 100},
        {"uneven@x_", true, -30, 70, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto b = placedBlock(c.id);
        if (c.limited)
            b->limitZRange(c.back, c.front);
        // Counted before rendering, so that the differences below show only what the block itself
        // adds.
        const std::size_t before = bodies();
        printed([&] { b->render(); });

        // The visual walls wait lowered just outside both edges.
        GameObject* left = b->getLeftWallObject();
        GameObject* right = b->getRightWallObject();
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(left->getID(), composeID("wall", std::string(c.id) + "wallLeft"));
        EXPECT_EQ(right->getID(), composeID("wall", std::string(c.id) + "wallRight"));
        // These positions are relative to the block's node: half the width of 1000 plus 100 gives
        // 600 to either side. The block's own x of 2000 does not appear in them.
        expectAt(left->getPosition(), -600, -900, 0, "left wall object");
        expectAt(right->getPosition(), 600, -900, 0, "right wall object");
        EXPECT_EQ(parentOf(left), b->getSceneNode());
        EXPECT_EQ(parentOf(right), b->getSceneNode());
        const auto& objects = b->getObjects();
        EXPECT_NE(std::find(objects.begin(), objects.end(), left), objects.end());
        EXPECT_NE(std::find(objects.begin(), objects.end(), right), objects.end());
        // The visual wall stays down until the physics wall on its side is created.
        EXPECT_FALSE(rising(left));

        if (c.limited) {
            ASSERT_NE(b->getBackWall(), nullptr);
            ASSERT_NE(b->getFrontWall(), nullptr);
            // Physics walls stand in world coordinates, at the block's 2000 and 100, unlike the
            // visual walls above. They span the full width and are 1 thick in z.
            expectAt(b->getBackWall()->getWallPosition(), 2000, 100, c.back, "back wall");
            expectAt(b->getFrontWall()->getWallPosition(), 2000, 100, c.front, "front wall");
            expectAt(b->getBackWall()->getWallSize(), kWidth, 5000, 1, "back wall size");
            expectAt(b->getFrontWall()->getWallSize(), kWidth, 5000, 1, "front wall size");
            EXPECT_NE(b->getBackWall()->getActor(), nullptr);
            EXPECT_NE(b->getFrontWall()->getActor(), nullptr);
            // Only the back and front walls count; the visual walls add no bodies, which the open
            // case confirms with no change at all.
            EXPECT_EQ(bodies(), before + 2);
        } else {
            EXPECT_EQ(b->getBackWall(), nullptr);
            EXPECT_EQ(b->getFrontWall(), nullptr);
            EXPECT_EQ(bodies(), before);
        }

        // Called after render, because it also starts the "Rise" animation of the left visual
        // wall, which must exist by then. The right one has to stay down until its own call.
        printed([&] { b->createLeftWall(); });
        ASSERT_NE(b->getLeftWall(), nullptr);
        // The left edge is 2000 - 500 = 1500. The z stays 0 for the uneven range as well.
        expectAt(b->getLeftWall()->getWallPosition(), 1500, 100, 0, "left wall");
        expectAt(b->getLeftWall()->getWallSize(), 10, 5000, c.sideDepth, "left wall size");
        EXPECT_TRUE(rising(left));
        EXPECT_FALSE(rising(right));
        printed([&] { b->createRightWall(); });
        ASSERT_NE(b->getRightWall(), nullptr);
        expectAt(b->getRightWall()->getWallPosition(), 2500, 100, 0, "right wall");
        EXPECT_TRUE(rising(right));

        // Destroying the block must take all its walls out of the physics scene, the side walls
        // included.
        b.reset();
        EXPECT_EQ(bodies(), before);
    }
}

TEST_F(OgreLevelBlockTest, RenderingHangsEveryKindOfObjectUnderTheBlock)
{
    auto b = placedBlock("kinds@x_");
    auto* terrain = new OgreLevelBlockTerrain("kinds@x_t_");
    auto* ground = new Terrain("ground", "foreground_1.mesh", Terrain::FOREGROUND, 1, 1, 1);
    auto* hills = new Terrain("hills", "background_1.mesh", Terrain::BACKGROUND, 1, 1, 1);
    terrain->setForeground(ground);
    terrain->setBackground(hills);
    b->setTerrain(terrain);

    auto* crate = new GameObject("crate");
    auto* crateLook = new OgreRendererComponent("crate_renderer");
    crateLook->setMesh("box.mesh");
    crate->addGOC(crateLook);
    auto* crateBody = new RigidBodyComponent("crate_physics");
    crate->addGOC(crateBody);
    auto* hero = new Character("hero");
    auto* heroLook = new CharacterAnimationComponent("hero_renderer");
    heroLook->setMesh("player.mesh");
    hero->addGOC(heroLook);
    auto* construction = new RecordingConstruction("stones");
    auto* trigger = new Trigger("gate");
    trigger->setSize(50, 50, 50);
    trigger->changePosition(10, 20, 30);
    // The casts give the braced list a single element type; with four different pointer types the
    // loop would not compile.
    for (GameObject* o :
         {static_cast<GameObject*>(crate), static_cast<GameObject*>(hero),
          static_cast<GameObject*>(construction), static_cast<GameObject*>(trigger)})
        b->addObject(o);

    // Taken after the objects are added and before rendering, so the difference covers what render
    // creates.
    const std::size_t before = bodies();
    printed([&] { b->render(); });
    Ogre::SceneNode* node = b->getSceneNode();
    EXPECT_EQ(parentOf(crate), node);
    EXPECT_EQ(parentOf(hero), node);
    EXPECT_EQ(parentOf(ground), node);
    EXPECT_EQ(parentOf(hills), node);
    EXPECT_NE(crateBody->getActor(), nullptr);
    EXPECT_NE(
        static_cast<PhysicsComponent*>(ground->getComponent(ComponentFamily::PHYSICS))->getActor(),
        nullptr);
    EXPECT_EQ(construction->builds, 1);
    EXPECT_EQ(construction->builtUnder, node);
    EXPECT_EQ(construction->builtIn, physics.get());
    ASSERT_NE(trigger->getTriggerComponent(), nullptr);
    EXPECT_NE(trigger->getTriggerComponent()->getTrigger(), nullptr);
    // The trigger's own 10, 20, 30 is shifted by the block's x of 2000 and y of 100; z is
    // unchanged.
    expectAt(trigger->getTriggerComponent()->getTriggerPosition(), 2010, 120, 30, "trigger");
    // The hills, the hero and the trigger leave the count as it is, although the trigger does have
    // an object in the physics scene.
    EXPECT_EQ(bodies(), before + 2); // the crate and the ground

    b.reset();
    EXPECT_EQ(bodies(), before);
}
