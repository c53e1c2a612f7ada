// Physics components in a live Ogre scene with the game's models, stepped with a
// fixed time step as the game's frame loop does.
#include "tests/support/RenderTest.h"

#include "core/CollisionEvent.h"
#include "core/FrameEvent.h"
#include "core/GameObject.h"
#include "core/Method.h"
#include "core/MovementEvent.h"
#include "core/TriggerEvent.h"
#include "physics/BulletActor.h"
#include "physics/BulletScene.h"
#include "physics/RigidBodyComponent.h"
#include "physics/StaticBodyComponent.h"
#include "physics/StaticWallBodyComponent.h"
#include "physics/TriggerBodyComponent.h"
#include "presentation/OgreRendererComponent.h"

#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

using namespace Lumbra;
using testing::HasSubstr;

namespace {

// Counts the events of one type that reach an object.
class EventCounter {
public:
    // The object is handed a pointer to this counter and nothing here takes it back, so the
    // counter has to live through the last event the test raises or simulates.
    EventCounter(GameObject* object, const std::string& type)
    {
        object->addEventListener(type, this, &EventCounter::count);
    }
    void count(Event* e)
    {
        ++total;
        // Both casts fail for other event types, which are still counted but leave last as it was.
        if (auto* collision = dynamic_cast<CollisionEvent*>(e))
            last = collision->getOther();
        if (auto* trigger = dynamic_cast<TriggerEvent*>(e))
            last = trigger->getOther();
    }
    int total = 0;
    // Not owned. The tests only compare it as an address, so it may name an object that has since
    // been destroyed.
    GameObject* last = nullptr;
};

class PhysicsComponentTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A skip in the base SetUp returns only from there, so without this check the scene would
        // be built on a renderer that was never started.
        if (IsSkipped())
            return;
        // The last argument leaves the floor out: tests that need ground call ground(), and the
        // trigger test relies on the crate falling on without end.
        physics = std::make_unique<BulletScene>("test", scene, true, false);
        physics->setGravity(Ogre::Vector3(0, -980, 0));
    }
    void TearDown() override
    {
        // Objects (and their bodies) go before the scene, as in the game.
        objects.clear();
        // The physics scene was given the Ogre scene, so it goes before the base class takes that
        // down. After a skip it is null and the reset does nothing.
        physics.reset();
        RenderTest::TearDown();
    }

    // An object with a renderer of mesh attached to the scene (or under parent),
    // and the physics component given, not yet created in the scene.
    template <class Physics>
    Physics* body(const std::string& id, const std::string& mesh, Physics* component, double x,
                  double y, Ogre::SceneNode* parent = nullptr)
    {
        // The renderer is attached before the physics component is used, because creating a body
        // fails for an object without an attached renderer. The object owns both components, so
        // the returned pointer dies with it.
        auto* look = new OgreRendererComponent(id + "_renderer");
        look->setMesh(mesh);
        place(id, look, x, y, 0);
        if (parent)
            look->attachUnderNode(parent);
        else
            look->attachToScene(scene);
        look->getOwner()->addGOC(component);
        return component;
    }

    // Left out of the physics scene so that a test can first set mass, locks or partners; the
    // caller then calls createInScene.
    RigidBodyComponent* crate(const std::string& id, double x, double y)
    {
        return body(id, "box.mesh", new RigidBodyComponent(id + "_physics"), x, y);
    }

    StaticBodyComponent* ground()
    {
        auto* floor =
            body("ground", "foreground_1.mesh", new StaticBodyComponent("ground_physics"), 0, 0);
        // Unlike a crate, the ground is created in the scene at once. A test that calls this first
        // has it as objects[0], which matters where objects are erased by index.
        floor->createInScene(physics.get());
        return floor;
    }

    // One rendered frame: the physics step, then every object's frame event.
    void frames(int count)
    {
        // The step comes first so that the frame events see the positions it produced; it is in
        // the frame event that objects take over their body's place. 60 frames are one second.
        for (int i = 0; i < count; ++i) {
            physics->simulate(1.0 / 60.0);
            for (auto& object : objects)
                object->raise(new FrameEvent(FrameEvent::NEW_FRAME, 1.0 / 60.0), true);
        }
    }

    std::unique_ptr<BulletScene> physics;
};

} // namespace

TEST_F(PhysicsComponentTest, ACrateDroppedOnGroundRestsOnItsTopAndTheObjectFollows)
{
    ground();
    RigidBodyComponent* box = crate("crate", 0, 300);
    box->createInScene(physics.get());
    ASSERT_NE(box->getActor(), nullptr);
    EXPECT_EQ(box->getActor()->getName(), "crate_physics_actor");
    EXPECT_EQ(box->getActorGroup()->getName(), "crate_physics_group");
    // The centre falls from 300 to 40, which takes about 0.73 s at 980, so four seconds leave
    // ample time to settle.
    frames(240);
    // The crate is 80 high and centred; the ground's top is y = 0.
    EXPECT_NEAR(box->getActor()->getGlobalPosition().y, 40, 2);
    // The actor, the object and the scene node are checked apart, since each gets the height from
    // the one before and any of the hand-overs could fail alone.
    EXPECT_NEAR(box->getOwner()->getPosition().y, 40, 2);
    auto* look = static_cast<OgreRendererComponent*>(
        box->getOwner()->getComponent("Lumbra::RendererComponent"));
    EXPECT_NEAR(look->getSceneNode()->_getDerivedPosition().y, 40, 2);
}

TEST_F(PhysicsComponentTest, AJumpIsAnImpulseOfMassTimesAThousand)
{
    RigidBodyComponent* box = crate("crate", 0, 300);
    box->setMass(2.5);
    box->createInScene(physics.get());
    ASSERT_NE(box->getActor(), nullptr);
    EXPECT_DOUBLE_EQ(box->getActor()->getMass(), 2.5);
    const Ogre::Vector3 before = box->getActor()->getLinearVelocity();
    // No frame runs between the two readings, so gravity adds nothing to the change and the jump
    // has to act within raise itself.
    box->getOwner()->raise(new MovementEvent(MovementEvent::JUMP_START), true);
    const Ogre::Vector3 change = box->getActor()->getLinearVelocity() - before;
    // Impulse 2500 on mass 2.5.
    EXPECT_NEAR(change.y * 2.5, 2500, 1e-3);
    EXPECT_NEAR(change.x, 0, 1e-6);

    // A body given no mass weighs what its shape holds, and jumps as high.
    RigidBodyComponent* heavy = crate("heavy", 300, 300);
    // No mass was set, so the expected speed holds whatever the shape weighs: an impulse of mass
    // times 1000 divided by the mass is 1000. A new body starts at rest, hence no earlier reading
    // to subtract.
    heavy->createInScene(physics.get());
    ASSERT_GT(heavy->getActor()->getMass(), 0);
    heavy->getOwner()->raise(new MovementEvent(MovementEvent::JUMP_START), true);
    EXPECT_NEAR(heavy->getActor()->getLinearVelocity().y, 1000, 1e-2);
}

TEST_F(PhysicsComponentTest, LocksSetBeforeOrAfterCreationFreezeTheirAxes)
{
    struct Case {
        bool before;
        bool rotation[3];
        bool position[3];
        // The exact flags, so an axis frozen by mistake fails as well. Position y is 4 and z is 8;
        // rotation about y is 32, and x and z together are 16 | 64. The second case is therefore
        // 12.
        int flags;
    };
    const Case cases[] = {
        {true, {true, false, true}, {false, false, false}, 16 | 64},
        {true, {false, false, false}, {false, true, true}, 4 | 8},
        {false, {true, true, true}, {false, false, true}, 16 | 32 | 64 | 8},
    };
    int n = 0;
    for (const Case& c : cases) {
        // 500 apart, far more than a crate's width, so the crates never touch and each shows only
        // its own locks.
        RigidBodyComponent* box = crate("crate" + std::to_string(n), 500.0 * n, 300);
        ++n;
        // Called on one side of createInScene or the other: locks set early must be kept for the
        // actor to come, and late ones must reach the actor that exists.
        auto lock = [&] {
            box->lockRotation(c.rotation[0], c.rotation[1], c.rotation[2]);
            box->lockPosition(c.position[0], c.position[1], c.position[2]);
        };
        if (c.before)
            lock();
        box->createInScene(physics.get());
        if (!c.before)
            lock();
        EXPECT_EQ(box->getActor()->getBodyFlags(), c.flags) << n;
    }
    // Frozen y: gravity does not move it.
    auto* held =
        static_cast<RigidBodyComponent*>(objects[1]->getComponent("Lumbra::PhysicsComponent"));
    frames(30);
    EXPECT_NEAR(held->getActor()->getGlobalPosition().y, 300, 1e-3);
    auto* falling =
        static_cast<RigidBodyComponent*>(objects[0]->getComponent("Lumbra::PhysicsComponent"));
    // The first crate has no position lock and falls about 120 in the half second. It shows that
    // gravity was at work while the held one stayed at 300.
    EXPECT_LT(falling->getActor()->getGlobalPosition().y, 290);
}

// Partners named before either body exists are paired once both do; each touch
// is reported once, however long the crates rest on each other.
TEST_F(PhysicsComponentTest, PartnersNamedEarlyGetOneCollisionStartPerTouch)
{
    ground();
    RigidBodyComponent* lower = crate("lower", 0, 40);
    RigidBodyComponent* upper = crate("upper", 0, 300);
    // Neither crate has a body yet, so both names wait as pending partners. Creating the first
    // body cannot complete the pair; creating the second must.
    lower->notifyOnCollisionWith(upper->getOwner());
    upper->notifyOnCollisionWith(lower->getOwner());
    EventCounter lowerHits(lower->getOwner(), CollisionEvent::COLLISION_START);
    EventCounter upperHits(upper->getOwner(), CollisionEvent::COLLISION_START);
    lower->createInScene(physics.get());
    upper->createInScene(physics.get());
    EXPECT_TRUE(lower->getPendingPartners().empty());
    EXPECT_TRUE(upper->getPendingPartners().empty());

    frames(240);
    // The crates rest on each other for most of the four seconds, so a report per step would give
    // hundreds. The lower crate also touches the ground, but that was never named as a partner and
    // is not counted.
    EXPECT_EQ(lowerHits.total, 1);
    EXPECT_EQ(upperHits.total, 1);
    EXPECT_EQ(lowerHits.last, upper->getOwner());
    EXPECT_EQ(upperHits.last, lower->getOwner());

    // Lifted away and dropped again: a second touch.
    upper->getOwner()->changePosition(0, 400, 0);
    // The move was made on the object and must carry the actor along, or the next frame event
    // would put the object back. Another four seconds cover the fall from 400.
    frames(240);
    EXPECT_EQ(lowerHits.total, 2);
    EXPECT_EQ(upperHits.total, 2);
}

TEST_F(PhysicsComponentTest, ATriggerReportsOneEnterAndOneLeaveForABodyPassingThrough)
{
    auto* gateObject = new GameObject("gate");
    objects.emplace_back(gateObject);
    // The gate's object has no renderer: a trigger takes its size and place from the two setters,
    // so both are called before it is created in the scene.
    auto* gate = new TriggerBodyComponent("gatetrigger");
    gateObject->addGOC(gate);
    gate->setTriggerSize(DVector3(300, 100, 300));
    gate->setTriggerPosition(DVector3(0, 200, 0));
    gate->createInScene(physics.get());
    // Attached before the crate exists, so no entry can be missed.
    EventCounter enters(gateObject, TriggerEvent::ENTER);
    EventCounter leaves(gateObject, TriggerEvent::LEAVE);

    RigidBodyComponent* box = crate("crate", 0, 500);
    box->createInScene(physics.get());
    // Two seconds of free fall are about 1960, which takes the crate from 500 to far below the
    // gate at 200.
    frames(120); // falls through and on, with no ground below
    EXPECT_EQ(enters.total, 1);
    EXPECT_EQ(leaves.total, 1);
    EXPECT_EQ(enters.last, box->getOwner());
    // The count of contacts with the crate has to return to zero, or a later pass would not be
    // seen as a new entry.
    EXPECT_EQ(gate->getContactCount(box->getOwner()), 0);
}

TEST_F(PhysicsComponentTest, BlockRelativePositionsBecomeWorldPositions)
{
    Ogre::SceneNode* block =
        scene->getRootSceneNode()->createChildSceneNode("blockNode", Ogre::Vector3(5000, 0, 0));
    // The object's x of 100 is relative to the block's node at 5000, so the actor belongs at 5100.
    auto* box = body("crate", "box.mesh", new RigidBodyComponent("crate_physics"), 100, 300, block);
    // All axes are frozen so that gravity cannot disturb the positions compared below.
    box->lockPosition(true, true, true);
    box->createInScene(physics.get());
    EXPECT_NEAR(box->getActor()->getGlobalPosition().x, 5100, 1e-3);
    box->getOwner()->changePosition(200, 300, 0);
    EXPECT_NEAR(box->getActor()->getGlobalPosition().x, 5200, 1e-3);
    // Frame events copy the actor's place back to the object. The world x of 5200 must have the
    // block's 5000 taken off again; copied as it is, it would move the crate by another 5000.
    frames(10);
    // The write-back keeps the object block-relative.
    EXPECT_NEAR(box->getOwner()->getPosition().x, 200, 1e-3);
}

// Destroying objects mid-simulation takes their bodies and reports with them
// (the sanitizer build catches a callback into a freed component).
TEST_F(PhysicsComponentTest, DestroyedComponentsLeaveNoBodyAndGetNoReports)
{
    ground();
    RigidBodyComponent* lower = crate("lower", 0, 40);
    RigidBodyComponent* upper = crate("upper", 0, 120);
    // Never created in the scene, so the upper crate's interest in it stays pending until the
    // object is destroyed.
    RigidBodyComponent* pendingOnly = crate("pending", 500, 300);
    lower->notifyOnCollisionWith(upper->getOwner());
    upper->notifyOnCollisionWith(lower->getOwner());
    upper->notifyOnCollisionWith(pendingOnly->getOwner());
    lower->createInScene(physics.get());
    upper->createInScene(physics.get());
    // Taken once the bodies exist, so that the later count shows exactly one of them gone.
    const std::size_t before = physics->getActorCount();
    EventCounter upperHits(upper->getOwner(), CollisionEvent::COLLISION_START);
    frames(2);
    // The lower crate goes while the upper one lands on it.
    objects.erase(objects.begin() + 1);
    EXPECT_EQ(physics->getActorCount(), before - 1);
    frames(120);
    // The upper crate starts with its bottom at 80, level with the lower one's top, so the touch
    // may or may not fall within the first two frames. After that no report may come.
    EXPECT_LE(upperHits.total, 1);
    // An object that was named as a partner goes too: harmless.
    objects.erase(objects.begin() + 2);
    // Run only so that a pointer to the destroyed partner, if one were kept, would be used.
    frames(10);
}

TEST_F(PhysicsComponentTest, ContentErrorsPrintOneLineAndChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* line;
    };
    auto* bare = new RigidBodyComponent("bare_physics");
    place("bare", bare);
    auto* bareStatic = new StaticBodyComponent("flat_physics");
    place("flat", bareStatic);
    auto* plain = new GameObject("plain");
    objects.emplace_back(plain);
    // Has a renderer but no body, which is the state the force case needs; the partner case needs
    // only that plain has no physics component.
    RigidBodyComponent* box = crate("crate", 0, 300);
    const Case cases[] = {
        {"dynamic without renderer", [&] { bare->createInScene(physics.get()); },
         "bare_physics : the object bare has no attached renderer"},
        {"static without renderer", [&] { bareStatic->createInScene(physics.get()); },
         "flat_physics : the object flat has no attached renderer"},
        {"partner without physics", [&] { box->notifyOnCollisionWith(plain); },
         "crate_physics : plain has no physics component"},
        {"force without body", [&] { box->addForce(DVector3(1, 2, 3)); },
         "crate_physics : no body yet; force ignored"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        c.act();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_THAT(printed, HasSubstr(c.line)) << c.name;
        // Counting line ends catches a second message or a repeated one, which the substring check
        // alone would let through.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.name;
    }
    EXPECT_EQ(bare->getActor(), nullptr);
    EXPECT_EQ(bareStatic->getActor(), nullptr);
    // A partner whose body is yet to come is kept as pending, but one without a physics component
    // must not be, since no body would ever complete the pair.
    EXPECT_TRUE(box->getPendingPartners().empty());
    EXPECT_EQ(physics->getActorCount(), 0u);
}
