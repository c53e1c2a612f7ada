// Characters' ragdolls in a live Ogre scene with the game's models and bones files, stepped
// as the game's frame loop does.
#include "tests/support/RenderTest.h"

#include "app/Current.h"
#include "core/Character.h"
#include "core/CharacterChangedEvent.h"
#include "core/CollisionEvent.h"
#include "core/FrameEvent.h"
#include "core/MovementEvent.h"
#include "level/Level.h"
#include "physics/BonesFile.h"
#include "physics/BulletActor.h"
#include "physics/BulletScene.h"
#include "physics/BulletShape.h"
#include "physics/RagdollComponent.h"
#include "physics/RigidBodyComponent.h"
#include "presentation/OgreRendererComponent.h"

#include <OGRE/OgreBone.h>
#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreSkeletonInstance.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Lumbra;

namespace {

// Counts the events of one type that reach an object, and runs then on each.
struct Heard {
    // Registers a pointer to itself and never withdraws it, so it must outlive the events the test
    // causes.
    Heard(GameObject* object, const std::string& type)
    {
        object->addEventListener(type, this, &Heard::hear);
    }
    void hear(Event*)
    {
        // Counted before then runs, so the callback already sees this event in the count. then may
        // be set after construction and is empty until it is.
        ++count;
        if (then)
            then();
    }
    int count = 0;
    std::function<void()> then;
};

class RagdollTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        // Here the scene has a floor, which the characters stand on.
        physics = std::make_unique<BulletScene>("test", scene, true, true);
        physics->setGravity(Ogre::Vector3(0, -980, 0));
        current = new Current();
        level = std::make_unique<Level>("arena");
        current->level = level.get();
    }

    void TearDown() override
    {
        // Null when SetUp was skipped. The level is unhooked first, so that nothing running while
        // the characters are destroyed can reach it through Current.
        if (current)
            current->level = nullptr;
        // Characters go, then the level with the player it owns, and only then the physics scene
        // that holds the bodies of both.
        characters.clear();
        level.reset();
        physics.reset();
        delete current;
        RenderTest::TearDown();
    }

    // A character of the mesh standing at x on the floor, its ragdoll made in the scene.
    RagdollComponent* character(const std::string& id, const std::string& mesh, double x,
                                double mass = 0)
    {
        auto* c = new Character(id);
        auto* look = new OgreRendererComponent(id + "_renderer");
        look->setMesh(mesh);
        c->addGOC(look);
        auto* body = new RagdollComponent(id + "_physics");
        // A mass of 0 means that none is set, which leaves the component's default total of 10.
        if (mass > 0)
            body->setMass(mass);
        // Puts the object's origin at the feet: a character at y = 0 has the capsule's centre 115
        // higher.
        body->setCapsuleOffset(-115);
        // No rotation keeps the capsule upright, and no movement along z keeps the character in
        // the plane it walks in.
        body->lockRotation(true, true, true);
        body->lockPosition(false, false, true);
        c->addGOC(body);
        c->changePosition(x, 0, 0);
        look->attachToScene(scene);
        // Comes after the position and the renderer are set, since the body is built from the
        // attached model at the place where it stands.
        body->createInScene(physics.get());
        characters.emplace_back(c);
        return body;
    }

    // The player is owned by the level, as in the game.
    RagdollComponent* player(double x)
    {
        RagdollComponent* body = character("hero", "player.mesh", x, 80);
        // character() has just put the hero last in the list. It is released from there because
        // the level takes it over, and two owners would delete it twice.
        GameObject* hero = characters.back().release();
        characters.pop_back();
        level->setPlayerObject1(hero);
        level->setActivePlayer(hero);
        // As the game session tells the scene when a level starts.
        physics->setPlayer(hero);
        return body;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            physics->simulate(1.0 / 60.0);
            for (auto& c : characters)
                c->raise(new FrameEvent(FrameEvent::NEW_FRAME, 1.0 / 60.0), true);
            // The active player is not in characters, so it gets its frame event here and gets it
            // once.
            if (GameObject* p = level->getActivePlayer())
                p->raise(new FrameEvent(FrameEvent::NEW_FRAME, 1.0 / 60.0), true);
        }
    }

    std::unique_ptr<BulletScene> physics;
    // Created in SetUp and deleted in TearDown; null in a skipped test.
    Current* current = nullptr;
    std::unique_ptr<Level> level;
    std::vector<std::unique_ptr<Character>> characters;
};

Ogre::SceneNode* nodeOf(RagdollComponent* body)
{
    return static_cast<OgreRendererComponent*>(
               body->getOwner()->getComponent("Lumbra::RendererComponent"))
        ->getSceneNode();
}

Ogre::Vector3 worldOf(Ogre::SceneNode* node, Ogre::Bone* bone)
{
    // The bone's position is in the model's own space, so it is scaled, then turned, then moved by
    // the node. In another order the scale or the offset would be turned wrongly.
    return node->_getDerivedPosition() +
        node->_getDerivedOrientation() * (bone->_getDerivedPosition() * node->_getDerivedScale());
}

TEST_F(RagdollTest, EveryRecordBecomesABoneActorJoinedToItsParentAndCarriedByTheSkeleton)
{
    // Compared as a difference, so joints already in the scene do not count.
    const std::size_t jointsBefore = physics->getJointCount();
    RagdollComponent* body = character("grunt", "enemy.mesh", 0);
    const auto records = BonesFile::read("enemy.mesh");
    // Stops the test here, because with no records the loops below would check nothing and pass.
    ASSERT_GE(records.size(), 10u) << "the enemy's bones file is shipped";
    ASSERT_EQ(body->getBones().size(), records.size());
    std::size_t joined = 0;
    for (const RagdollBone& b : body->getBones()) {
        // The total of 10 is shared out evenly: with 20 records each bone actor would weigh 0.5.
        EXPECT_NEAR(b.actor->getMass(), 10.0 / double(records.size()), 1e-6) << b.actor->getName();
        EXPECT_EQ(b.actor->getName(), b.bone->getName()) << "collisions name the bone";
        if (b.parent) {
            ++joined;
            EXPECT_EQ(b.parent->bone->getName(), b.parentName);
            EXPECT_NE(b.joint, nullptr);
        }
    }
    EXPECT_EQ(physics->getJointCount() - jointsBefore, joined);
    // Every bone but the root is joined to its parent, so 12 records would give 11 joints.
    EXPECT_EQ(joined, records.size() - 1) << "one root";
    // The body's own actor carries the full mass as well, apart from the bones.
    EXPECT_NEAR(body->getActor()->getMass(), 10.0, 1e-6);

    // Walking: every bone actor is where the animated skeleton has its bone.
    body->getOwner()->raise(new MovementEvent(MovementEvent::WALK_RIGHT), true);
    frames(30);
    body->getOwner()->changePosition(120, body->getOwner()->getPosition().y, 0);
    // The move was made on the object; these frames let the bone actors catch up before they are
    // compared with the skeleton.
    frames(2);
    Ogre::SceneNode* node = nodeOf(body);
    for (const RagdollBone& b : body->getBones())
        EXPECT_LT(b.actor->getGlobalPosition().distance(worldOf(node, b.bone)), 1.0)
            << b.bone->getName();
    // The object stands on the floor: its capsule's bottom, capsuleOffset below the centre.
    EXPECT_NEAR(body->getOwner()->getPosition().y, 0.0, 3.0);
    EXPECT_NEAR(body->getOwner()->getPosition().x, 120.0, 1.0);
}

TEST_F(RagdollTest, AJumpIsAnImpulseOfFiveHundredTimesTheMass)
{
    struct Case {
        double mass; // 0: the default
        double impulse;
    };
    // 500 times the default mass of 10, and 500 times 80. Both come to the same change of speed,
    // 500.
    const Case cases[] = {{0, 5000}, {80, 40000}};
    double x = 0;
    for (const Case& c : cases) {
        RagdollComponent* body =
            character("jumper" + std::to_string(int(x)), "player.mesh", x, c.mass);
        x += 500;
        // Half a second to settle on the floor, so that the jump starts from a standing character.
        frames(30);
        const double before = body->getActor()->getLinearVelocity().y;
        body->getOwner()->raise(new MovementEvent(MovementEvent::JUMP_START), true);
        const double after = body->getActor()->getLinearVelocity().y;
        EXPECT_NEAR((after - before) * body->getActor()->getMass(), c.impulse, c.impulse * 1e-3)
            << "mass " << c.mass;
        // A third of a second after leaving at 500 the feet are about 112 up, well above the 40
        // asked for.
        frames(20);
        EXPECT_GT(body->getOwner()->getPosition().y, 40.0) << "the character left the ground";
    }
}

// A walking character as the game's frame loop moves it at a frame rate: the physics step, the
// body's frame work, then the walking controls' step of 200 units a second.
struct Walker {
    RagdollComponent* body;
    BulletScene* physics;
    double dt;
    // 1 walks towards +x and -1 towards -x; it picks both the event in start() and the sign of
    // each step.
    int direction = 1;

    GameObject* owner() const { return body->getOwner(); }
    void start()
    {
        owner()->raise(
            new MovementEvent(direction > 0 ? MovementEvent::WALK_RIGHT : MovementEvent::WALK_LEFT),
            true);
    }
    void stop() { owner()->raise(new MovementEvent(MovementEvent::WALK_STOP), true); }
    void frame(bool stepping)
    {
        physics->simulate(dt);
        owner()->raise(new FrameEvent(FrameEvent::NEW_FRAME, dt), true);
        if (stepping) {
            // Read after the frame event, so the step builds on where physics left the character.
            // y and z are passed back unchanged, which leaves climbing and falling to the
            // simulation.
            const DVector3 p = owner()->getPosition();
            owner()->changePosition(p.x + direction * 200.0 * dt, p.y, p.z);
        }
    }
    // Walks for the given time; returns the highest the character's feet came.
    double walkFor(double seconds, bool stepping = true)
    {
        double highest = owner()->getPosition().y;
        // Whole frames only, any fraction being dropped: 2.5 s at 20 frames a second are 50
        // frames.
        for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
            frame(stepping);
            highest = std::max(highest, owner()->getPosition().y);
        }
        return highest;
    }
};

TEST_F(RagdollTest, AWalkClimbsASlopeJumpsFromAWallAndStopsWhereItEndsAtAnyFrameRate)
{
    physics->setPlaying(true);
    const double pi = 3.14159265358979323846;
    // As steep as the steepest ground of the game's levels: 31 degrees.
    const double slope = 31.0 * pi / 180.0;
    const double rampLength = 600.0;
    // The height of a free jump, speed squared over twice gravity: 250000 / 1960 is about 127.6.
    const double freeJump = 500.0 * 500.0 / (2 * 980.0);
    BulletActorParams fixed;
    fixed.isStatic = true;
    int n = 0;
    for (double fps : {60.0, 30.0, 20.0}) {
        SCOPED_TRACE(std::to_string(int(fps)) + " frames a second");
        // Each frame rate gets a ramp and a wall of its own, 5000 from the last, so that what
        // earlier rounds left behind cannot interfere.
        const double x0 = 5000.0 * n++;
        // A ramp whose foot lies just under the floor 200 ahead, rising to 304.
        const Ogre::Vector3 foot(Ogre::Real(x0 + 200), -5, 0);
        const Ogre::Quaternion tilt(Ogre::Radian(Ogre::Real(slope)), Ogre::Vector3::UNIT_Z);
        // The box is placed by its centre: half the length up the slope and half the thickness,
        // 10, below the surface. This puts the start of its upper face exactly at the foot.
        const Ogre::Vector3 centre =
            foot + tilt * Ogre::Vector3(Ogre::Real(rampLength / 2), -10, 0);
        physics->createActor("ramp" + std::to_string(n),
                             BulletShape::box(Ogre::Vector3(Ogre::Real(rampLength), 20, 400)),
                             centre, tilt, fixed);
        RagdollComponent* climber = character("climber" + std::to_string(n), "player.mesh", x0, 80);
        Walker up{climber, physics.get(), 1.0 / fps};
        // Half a second without steps lets the character settle before it walks.
        up.walkFor(0.5, false);
        up.start();
        // Walking the ramp's length at 200 a second takes 3 s.
        const double top = rampLength * std::sin(slope) - 5;
        // The highest point is compared, not the last one: six seconds of walking reach beyond the
        // ramp's end, where the character drops off again.
        EXPECT_GT(up.walkFor(6.0), top - 20) << "the walk did not carry it up the slope";

        // A second walker stops halfway up: it stands there, as a person who lets go of the key
        // expects.
        RagdollComponent* stopper = character("stopper" + std::to_string(n), "player.mesh", x0, 80);
        Walker halfway{stopper, physics.get(), 1.0 / fps};
        halfway.walkFor(0.5, false);
        halfway.start();
        // 2.5 s cover at most 500, of which 200 are flat floor. The ramp ends about 714 ahead, so
        // the walk stops on the slope.
        halfway.walkFor(2.5);
        halfway.stop();
        // A short pause before the position is noted, so that the end of the walk is not taken for
        // sliding.
        halfway.walkFor(0.3, false);
        const DVector3 stood = stopper->getOwner()->getPosition();
        EXPECT_GT(stood.y, 60.0) << "it never got halfway up";
        halfway.walkFor(2.0, false);
        EXPECT_NEAR(stopper->getOwner()->getPosition().x, stood.x, 2.0) << "it slid down";
        EXPECT_NEAR(stopper->getOwner()->getPosition().y, stood.y, 2.0) << "it slid down";

        // Pressed into a wall too high to climb, a jump still rises as a free one does.
        physics->createActor(
            "wall" + std::to_string(n), BulletShape::box(Ogre::Vector3(20, 800, 400)),
            Ogre::Vector3(Ogre::Real(x0 - 300), 400, 0), Ogre::Quaternion::IDENTITY, fixed);
        RagdollComponent* jumper =
            character("jumper" + std::to_string(n), "player.mesh", x0 - 100, 80);
        Walker left{jumper, physics.get(), 1.0 / fps, -1};
        left.walkFor(0.5, false);
        left.start();
        // The character starts 150 short of touching the wall and needs about 0.75 s, so for the
        // rest of the time it is pressing against it.
        left.walkFor(1.5);
        // Its capsule (radius 40) against the wall's face.
        const double againstWall = x0 - 300 + 10 + 40;
        EXPECT_LT(jumper->getOwner()->getPosition().x, againstWall + 10)
            << "it never reached the wall";
        jumper->getOwner()->raise(new MovementEvent(MovementEvent::JUMP_START), true);
        // The steps into the wall go on during the jump. A free jump is in the air for about 1.02
        // s, so 1.2 s include its top, and at least about 115 of the 127.6 must be reached.
        EXPECT_GT(left.walkFor(1.2), 0.9 * freeJump) << "the wall held the jump back";

        // A walk that stops leaves the character standing where it was.
        left.stop();
        left.walkFor(0.5, false);
        const double stoppedAt = jumper->getOwner()->getPosition().x;
        left.walkFor(1.0, false);
        EXPECT_NEAR(jumper->getOwner()->getPosition().x, stoppedAt, 1.0);
        // Tighter than the check while walking: once the pressing ends, the capsule has to stand
        // at the wall's face, neither in it nor pushed away.
        EXPECT_NEAR(jumper->getOwner()->getPosition().x, againstWall, 2.0);
    }
}

TEST_F(RagdollTest, HandedToItsActorsTheBodyFallsAndRestsAndTheSkeletonFollows)
{
    RagdollComponent* body = character("grunt", "enemy.mesh", 0);
    // Lets the character take its standing pose before the bones' places are noted for comparison.
    frames(10);
    std::vector<Ogre::Vector3> standing;
    for (const RagdollBone& b : body->getBones())
        standing.push_back(b.actor->getGlobalPosition());
    body->setControlToActors();
    EXPECT_TRUE(body->isControlledByActors());
    frames(240);

    Ogre::SceneNode* node = nodeOf(body);
    // Lower than any bone can lie, so the first one replaces it.
    double highest = -1e9;
    double moved = 0;
    for (std::size_t i = 0; i < body->getBones().size(); ++i) {
        const RagdollBone& b = body->getBones()[i];
        const Ogre::Vector3 p = b.actor->getGlobalPosition();
        highest = std::max(highest, double(p.y));
        moved = std::max(moved, double(p.distance(standing[i])));
        EXPECT_GT(p.y, -2.0) << b.bone->getName() << " sank into the floor";
        EXPECT_LT(b.actor->getLinearVelocity().length(), 10.0) << b.bone->getName() << " at rest";
        // Control has turned round: the skeleton is now set from the actors, where before the
        // actors were carried by the skeleton.
        EXPECT_LT(p.distance(worldOf(node, b.bone)), 2.0)
            << b.bone->getName() << ": the skeleton follows its actor";
    }
    // The furthest any bone has moved. Without it, a low enough standing pose could pass for one
    // that fell.
    EXPECT_GT(moved, 60.0) << "it fell";
    EXPECT_LT(highest, 70.0) << "it lies on the floor";

    // Back to the animation: bones are frozen and carried again.
    body->setControlToBones();
    EXPECT_FALSE(body->isControlledByActors());
    // 14 is 2 | 4 | 8, the flags that freeze position. The mask leaves the rest open, so rotation
    // flags make no difference.
    for (const RagdollBone& b : body->getBones())
        EXPECT_EQ(b.actor->getBodyFlags() & 14, 14);
}

TEST_F(RagdollTest, OneWalkThroughAnotherCharacterIsOneHitEachWay)
{
    RagdollComponent* hero = player(-200);
    RagdollComponent* grunt = character("grunt", "enemy.mesh", 200);
    // As the factory does for every character made while a player is active.
    grunt->applyRagdollCollisionFilter(hero);
    // Only the hero names a partner, yet both sides must be hit: one registration serves both
    // directions.
    hero->notifyOnCollisionWith(grunt->getOwner());
    auto* gruntCharacter = static_cast<Character*>(grunt->getOwner());
    auto* heroCharacter = static_cast<Character*>(hero->getOwner());
    gruntCharacter->setHealth(100);
    gruntCharacter->setAttackDamage(7);
    heroCharacter->setAttackDamage(10);
    // The characters settle first, and the listeners are added after the health was set, so they
    // hear only changes caused by the walk.
    frames(20);
    Heard gruntHit(grunt->getOwner(), CharacterChangedEvent::HEALTH_CHANGED);
    Heard heroHit(hero->getOwner(), CharacterChangedEvent::HEALTH_CHANGED);

    // The hero walks through the grunt as the keyboard moves it: 200 units a second.
    GameObject* h = hero->getOwner();
    // The position is read again for each step because the frame may have corrected it. The loop
    // ends only once the hero is past the grunt, so the two must not block each other. Undisturbed
    // it takes 240 frames.
    while (h->getPosition().x < 600) {
        const DVector3 p = h->getPosition();
        h->changePosition(p.x + 200.0 / 60.0, p.y, p.z);
        frames(1);
    }
    // The hero passes through many bone actors over many frames, and all those touches together
    // must count as one hit.
    EXPECT_EQ(gruntHit.count, 1);
    EXPECT_EQ(heroHit.count, 1);
    EXPECT_DOUBLE_EQ(gruntCharacter->getHealth(), 90);
    // The hero's health was not set here: it starts at 100 and loses the grunt's attack of 7.
    EXPECT_DOUBLE_EQ(heroCharacter->getHealth(), 93);
}

// What a character hears of a touch: its own body part and the other object's.
struct Touches {
    explicit Touches(GameObject* object)
    {
        object->addEventListener(CollisionEvent::COLLISION_START, this, &Touches::hear);
    }
    void hear(Event* e)
    {
        // The cast is not checked because this listener is registered for COLLISION_START alone.
        auto* c = dynamic_cast<CollisionEvent*>(e);
        // Own part, other part and the other object's ID, in this order, with an empty field where
        // a part has no name.
        parts.push_back(c->getPart() + "|" + c->getOtherPart() + "|" + c->getOther()->getID());
    }
    std::vector<std::string> parts;
};

TEST_F(RagdollTest, ACrateFallingOnACharacterIsReportedWithTheCratesPart)
{
    RagdollComponent* grunt = character("grunt", "enemy.mesh", 0);
    auto* crate = new GameObject("crate");
    auto* look = new OgreRendererComponent("crate_renderer");
    look->setMesh("box.mesh");
    crate->addGOC(look);
    auto* box = new RigidBodyComponent("crate_physics");
    crate->addGOC(box);
    crate->changePosition(0, 400, 0);
    // As in character(), the renderer is attached before the body is created, since creation needs
    // it.
    look->attachToScene(scene);
    box->createInScene(physics.get());
    // The crate is not in characters, so frames() raises no event for it, but its body falls in
    // the simulation all the same.
    std::unique_ptr<GameObject> owned(crate);
    grunt->notifyOnCollisionWith(crate);
    Touches touches(grunt->getOwner());
    frames(90);
    ASSERT_FALSE(touches.parts.empty());
    // The first field, the character's own part, is empty for this first touch; the second is the
    // crate's actor name, made from its component's name.
    EXPECT_EQ(touches.parts.front(), "|crate_physics_actor|crate");
    // The grunt still has the crate as a partner. One more frame shows that the scene copes with
    // its being gone.
    owned.reset();
    frames(1);
}

TEST_F(RagdollTest, ADeathWithNoActivePlayerChangesNothing)
{
    RagdollComponent* grunt = character("grunt", "enemy.mesh", 0);
    const std::size_t actorsBefore = physics->getActorCount();
    // player() was not called, so the level has no active player. The event is raised directly,
    // without any loss of health.
    grunt->getOwner()->raise(new CharacterChangedEvent(CharacterChangedEvent::DEATH, 0), true);
    frames(5);
    EXPECT_EQ(physics->getActorCount(), actorsBefore);
    EXPECT_FALSE(grunt->isControlledByActors());
}

TEST_F(RagdollTest, AnEnemyKilledByAPushFallsAsARagdollTheWayItWasPushed)
{
    // A death without an active player changes nothing, so there has to be one; at -1000 it is too
    // far away to touch the grunt.
    player(-1000);
    RagdollComponent* grunt = character("grunt", "enemy.mesh", 0);
    auto* c = static_cast<Character*>(grunt->getOwner());
    // With a single life left, the loss of health below is a death.
    c->setLives(1);
    Heard death(c, CharacterChangedEvent::DEATH);
    // What the content's death script does.
    death.then = [grunt] { grunt->setControlToActors(); };
    frames(10);
    const double startX = grunt->getBones().front().actor->getGlobalPosition().x;
    // The push is given to the standing body and the death follows with no step between, so the
    // push has to be carried over to the bone actors when they take control.
    grunt->addForce(DVector3(20000, 10000, 0));
    // The death event is raised within this call, so control has already changed hands when the
    // next lines check it.
    c->changeHealth(-1000);
    EXPECT_EQ(death.count, 1);
    EXPECT_TRUE(grunt->isControlledByActors());
    frames(180);
    const RagdollBone& root = grunt->getBones().front();
    EXPECT_FALSE(root.parent) << "the root comes first";
    EXPECT_GT(root.actor->getGlobalPosition().x, startX + 50) << "pushed along +x";
    EXPECT_LT(root.actor->getGlobalPosition().y, 60.0) << "lying down";
}

// A mesh with no bones file gets one written to the bones folder of the resource configuration,
// and never anywhere else.
TEST_F(RagdollTest, AMissingBonesFileIsWrittenOnlyToAWritableBonesFolder)
{
    RagdollComponent* body = character("grunt", "enemy.mesh", 0);
    Ogre::Entity* entity = static_cast<OgreRendererComponent*>(
                               body->getOwner()->getComponent("Lumbra::RendererComponent"))
                               ->getEntity();
    namespace fs = std::filesystem;
    const fs::path here = fs::current_path();
    // The process number keeps test runs going on at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("tarvok-bones-" + std::to_string(::getpid()));
    fs::create_directories(dir / "bones");
    // The configuration and the folders it names are found relative to the working directory, so
    // the test moves there and must move back before it ends.
    fs::current_path(dir);
    struct Case {
        const char* what;
        const char* config;
        const char* mesh;
        // Says both whether records are returned and whether the file appears: records that could
        // not be saved are not handed out either.
        bool built;
        const char* says;
    };
    const Case cases[] = {
        {"no bones section", "[General]\nFileSystem=media\n", "a.mesh", false,
         "no bones folder is configured"},
        {"a folder that is not there", "[Bones]\nFileSystem=nowhere\n", "b.mesh", false,
         "cannot write nowhere/b.mesh.bones"},
        {"a writable folder", "[Bones]\nFileSystem=bones\n", "c.mesh", true, ""},
    };
    // The bones folder exists in all three cases, so the first two also show that it is not used
    // unless the configuration names it.
    for (const Case& c : cases) {
        // The temporary stream replaces the last case's text and closes at the end of this
        // statement, so the file is complete before it is read.
        std::ofstream("resources.cfg") << c.config;
        testing::internal::CaptureStdout();
        const auto records = RagdollComponent::loadRecords(c.mesh, entity, Ogre::Vector3(1, 1, 1));
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(!records.empty(), c.built) << c.what;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(fs::exists(dir / "bones" / (std::string(c.mesh) + ".bones")), c.built) << c.what;
    }
    // What was written reads back as built, and is not written twice.
    std::ifstream in(dir / "bones" / "c.mesh.bones");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The same mesh is loaded again, now with its file in place, and must give as many records as
    // the file's text does.
    EXPECT_EQ(BonesFile::parse(text).size(),
              RagdollComponent::loadRecords("c.mesh", entity, Ogre::Vector3(1, 1, 1)).size());
    // No unfinished file may stay beside the finished one.
    EXPECT_FALSE(fs::exists(dir / "bones" / "c.mesh.bones.partial"));
    // Back to the old directory before the folder is removed, so that the process is not left in
    // one that no longer exists.
    fs::current_path(here);
    fs::remove_all(dir);
}

} // namespace
