/*
 * Runs OgreRendererComponent against a real Ogre scene that the RenderTest fixture supplies. A
 * test typically builds a component on a game object, attaches it to the scene or under a parent
 * node, and reads back the resulting node and entity. From there the tests send position and
 * orientation events through the owner, destroy things in different orders, provoke failed
 * attachments, and hand a component to another owner. The game objects live in the fixture's
 * objects list, so clearing that list is how several tests end the components' lives at a chosen
 * moment.
 */
#include "FakePhysicsComponent.h"
#include "tests/support/RenderTest.h"

#include "core/GameObject.h"
#include "core/OrientationChangedEvent.h"
#include "core/PositionChangedEvent.h"
#include "presentation/OgreRendererComponent.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using Lumbra::GameObject;
using Lumbra::OgreRendererComponent;
using testing::HasSubstr;

namespace {

// Shortcuts for building a renderer on its own game object and for counting what the scene holds.
class OgreRendererComponentTest : public RenderTest {
protected:
    // Returns a component that has a mesh and an owner but no node yet: a test has to call
    // attachToScene() or attachUnderNode() first. Component, entity and node names all derive from
    // objectId ("crate" gives "crate_renderer" and "crate_rendererNode"), and Ogre wants those
    // names unique within a scene, so use a fresh objectId for each component.
    OgreRendererComponent* renderer(const std::string& objectId, const std::string& mesh,
                                    double x = 0.0, double y = 0.0, double z = 0.0)
    {
        auto* component = new OgreRendererComponent(objectId + "_renderer");
        component->setMesh(mesh);
        return place(objectId, component, x, y, z);
    }

    // Counts the entities the scene manager has registered, whether or not they hang on a node, so
    // an entity left behind after a failure or a destruction shows up as well.
    std::size_t entityCount() const
    {
        return scene->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME).size();
    }
};

// Compares with a small tolerance, because positions start as doubles in the game object and end
// as floats in Ogre.
void expectVector(const Ogre::Vector3& actual, const Ogre::Vector3& expected)
{
    EXPECT_TRUE(actual.positionEquals(expected, 1e-4f)) << actual << " != " << expected;
}

} // namespace

TEST_F(OgreRendererComponentTest, AttachToSceneHangsItsNamedNodeUnderTheRootAtTheOwnersPosition)
{
    OgreRendererComponent* crate = renderer("crate", "box.mesh", 10, 20, 30);
    crate->attachToScene(scene);

    Ogre::SceneNode* node = crate->getSceneNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "crate_rendererNode");
    EXPECT_EQ(node->getParentSceneNode(), scene->getRootSceneNode());
    EXPECT_EQ(crate->getSceneManager(), scene);
    EXPECT_FALSE(crate->isAttachedUnderParent());
    expectVector(node->getPosition(), Ogre::Vector3(10, 20, 30));
    // With no physics component and no scale set, the node keeps Ogre's neutral rotation and size.
    EXPECT_EQ(node->getOrientation(), Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(node->getScale(), Ogre::Vector3::UNIT_SCALE);

    Ogre::Entity* entity = crate->getEntity();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->getName(), "crate_renderer");
    EXPECT_EQ(entity->getMesh()->getName(), "box.mesh");
    EXPECT_EQ(entity->getParentSceneNode(), node);
    EXPECT_EQ(scene->getEntity("crate_renderer"), entity);
}

TEST_F(OgreRendererComponentTest, AttachUnderNodePlacesTheNodeRelativeToItsParent)
{
    Ogre::SceneNode* block =
        scene->getRootSceneNode()->createChildSceneNode("blockNode", Ogre::Vector3(2000, -100, 0));
    OgreRendererComponent* crate = renderer("crate", "box.mesh", 5, 40, 7);
    crate->attachUnderNode(block);

    Ogre::SceneNode* node = crate->getSceneNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "crate_rendererNode");
    EXPECT_EQ(node->getParentSceneNode(), block);
    EXPECT_EQ(crate->getSceneManager(), scene);
    EXPECT_TRUE(crate->isAttachedUnderParent());
    // The owner's position is used as the local one, without subtracting the block's.
    expectVector(node->getPosition(), Ogre::Vector3(5, 40, 7));
    // The derived position adds the parent's: 2000 + 5, -100 + 40, 0 + 7.
    expectVector(node->_getDerivedPosition(), Ogre::Vector3(2005, -60, 7));
    EXPECT_EQ(crate->getEntity()->getParentSceneNode(), node);
}

TEST_F(OgreRendererComponentTest, NodeFollowsTheOwnersPositionOnceAttached)
{
    OgreRendererComponent* crate = renderer("crate", "box.mesh");
    GameObject* owner = ownerOf(crate);
    owner->changePosition(1, 2, 3); // nothing to move yet
    crate->attachToScene(scene);
    // A move made before attaching is not lost, since the node starts from the owner's position at
    // that moment.
    expectVector(crate->getSceneNode()->getPosition(), Ogre::Vector3(1, 2, 3));

    owner->changePosition(-250.5, 0.25, 12);
    expectVector(crate->getSceneNode()->getPosition(), Ogre::Vector3(-250.5f, 0.25f, 12));
}

// Before attaching, a zero in one axis discards the whole scale: {2, 0, 2} gives {1, 1, 1}, not
// {2, 1, 2}. Once the node exists, setScale() reaches it unchanged, zeros included.
TEST_F(OgreRendererComponentTest, ScaleOfZeroMeansUnsetOnlyUntilTheNodeExists)
{
    struct Case {
        const char* name;
        bool scaleBeforeAttach;
        Ogre::Vector3 scale;
        Ogre::Vector3 expected;
    };
    const Case cases[] = {
        {"zeroBefore", true, {2, 0, 2}, {1, 1, 1}},    {"zeroAfter", false, {2, 0, 2}, {2, 0, 2}},
        {"allZeroAfter", false, {0, 0, 0}, {0, 0, 0}}, {"fullBefore", true, {2, 3, 4}, {2, 3, 4}},
        {"fullAfter", false, {2, 3, 4}, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name serves as the object ID, which keeps entity and node names distinct while
        // all the cases share one scene.
        OgreRendererComponent* crate = renderer(c.name, "box.mesh");
        if (c.scaleBeforeAttach) {
            crate->setScale(c.scale.x, c.scale.y, c.scale.z);
        }
        crate->attachToScene(scene);
        if (!c.scaleBeforeAttach) {
            crate->setScale(c.scale.x, c.scale.y, c.scale.z);
        }
        EXPECT_EQ(crate->getSceneNode()->getScale(), c.expected);
        EXPECT_EQ(crate->getScale().y, double(c.scale.y)); // kept as given either way
    }
}

TEST_F(OgreRendererComponentTest, OrientationComesFromThePhysicsActorWhenThereIsOne)
{
    const Ogre::Quaternion tilted(Ogre::Degree(30), Ogre::Vector3(0, 0, 1));
    struct Case {
        const char* name;
        bool withPhysics;
        bool physicsHasActor;
        bool raisedByPhysics; // else by the game object itself
        Ogre::Quaternion expected;
    };
    // An identity result is expected whenever there is no physics actor, and the tilt whenever
    // there is one, whichever of the two dispatchers raises the event. raisedByPhysics needs
    // withPhysics, as the raiser would otherwise be null.
    const Case cases[] = {
        {"noPhysics", false, false, false, Ogre::Quaternion::IDENTITY},
        {"physicsWithoutActor", true, false, false, Ogre::Quaternion::IDENTITY},
        {"raisedOnOwner", true, true, false, tilted},
        {"raisedByPhysics", true, true, true, tilted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OgreRendererComponent* box = renderer(c.name, "box.mesh");
        // Attached before the physics component joins, so the tilt cannot come from the attachment
        // itself and has to arrive later.
        box->attachToScene(scene);
        GameObject* owner = ownerOf(box);
        FakePhysicsComponent* physics = nullptr;
        if (c.withPhysics) {
            physics = new FakePhysicsComponent(std::string(c.name) + "_physics");
            physics->hasActor = c.physicsHasActor;
            // Set even when hasActor is false, so that "physicsWithoutActor" shows the component
            // heeding the missing actor and not just reading an identity value.
            physics->actorOrientation = tilted;
            owner->addGOC(physics);
        }
        using Lumbra::OrientationChangedEvent;
        // The casts give both branches of the conditional the same type, which the two unrelated
        // pointer types would not have by themselves.
        Lumbra::EventDispatcher* raiser = c.raisedByPhysics
            ? static_cast<Lumbra::EventDispatcher*>(physics)
            : static_cast<Lumbra::EventDispatcher*>(owner);
        raiser->raise(new OrientationChangedEvent(OrientationChangedEvent::ORIENTATION_CHANGED),
                      true);

        EXPECT_TRUE(box->getSceneNode()->getOrientation().equals(c.expected, Ogre::Degree(0.01f)))
            << box->getSceneNode()->getOrientation();
    }
}

TEST_F(OgreRendererComponentTest, DestructionRemovesItsNodeAndEntityAndNothingElse)
{
    Ogre::SceneNode* block = scene->getRootSceneNode()->createChildSceneNode("blockNode");
    OgreRendererComponent* underBlock = renderer("crate", "box.mesh");
    underBlock->attachUnderNode(block);
    OgreRendererComponent* inScene = renderer("heart", "health.mesh");
    inScene->attachToScene(scene);
    // Another part (particles) may hang its own node under the renderer's.
    Ogre::SceneNode* foreign = inScene->getSceneNode()->createChildSceneNode("heart_particleNode");
    const std::size_t entitiesBefore = entityCount();

    // Two ways to die are covered: removal through the owner by family here, and a plain delete on
    // the next line.
    ownerOf(underBlock)->removeComponent(underBlock->getFamily());
    delete inScene; // straight away, still owned

    for (const char* id : {"crate_renderer", "heart_renderer"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(scene->hasEntity(id));
        EXPECT_FALSE(scene->hasSceneNode(std::string(id) + "Node"));
    }
    // Compared with the count taken before, so that entities the scene may hold for other reasons
    // do not matter.
    EXPECT_EQ(entityCount(), entitiesBefore - 2);
    EXPECT_EQ(block->numChildren(), 0u);
    // The foreign node outlives the renderer's node it hung under. Its pointer is compared as
    // well, which rules out a new node under the old name.
    ASSERT_TRUE(scene->hasSceneNode("heart_particleNode"));
    EXPECT_EQ(scene->getSceneNode("heart_particleNode"), foreign);
}

TEST_F(OgreRendererComponentTest, NeverAttachedLeavesTheSceneAlone)
{
    // Same names as the component would have used, made by someone else.
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode("crate_rendererNode");
    // A component that cleaned up by looking up its names, and not by what it had made, would
    // destroy this node and entity.
    node->attachObject(scene->createEntity("crate_renderer", "box.mesh"));

    OgreRendererComponent* crate = renderer("crate", "box.mesh");
    ownerOf(crate)->removeComponent(crate->getFamily());

    EXPECT_TRUE(scene->hasSceneNode("crate_rendererNode"));
    EXPECT_TRUE(scene->hasEntity("crate_renderer"));
}

TEST_F(OgreRendererComponentTest, SceneTornDownFirstIsNotTouchedAgain)
{
    // Three ways in which the crate's node can vanish before the component does.
    enum class TearDown { ClearScene, DestroyParentWithChildren, DeleteRoot };
    // Deleting the root comes last: no scene is left after it.
    for (const TearDown how :
         {TearDown::ClearScene, TearDown::DestroyParentWithChildren, TearDown::DeleteRoot}) {
        SCOPED_TRACE(int(how));
        Ogre::SceneNode* block = scene->getRootSceneNode()->createChildSceneNode("blockNode");
        // The ID carries the round's number, so the rounds do not reuse entity and node names.
        OgreRendererComponent* crate = renderer("crate" + std::to_string(int(how)), "box.mesh");
        crate->attachUnderNode(block);
        switch (how) {
        case TearDown::ClearScene:
            scene->clearScene();
            break;
        case TearDown::DestroyParentWithChildren:
            // This destroys the block's descendants too, the crate's node among them. The entity
            // is not a node, so it stays registered with the scene manager, detached.
            scene->getRootSceneNode()->removeAndDestroyChild(block);
            break;
        case TearDown::DeleteRoot:
            // Takes the scene with it, so the scene pointer must not be used from here on.
            stage.reset();
            break;
        }
        objects.clear(); // must neither crash nor free anything twice
        // stage is tested first because the scene pointer is dead after DeleteRoot, and the short
        // circuit keeps it from being used. A leftover "blockNode" has to go, as the next round
        // creates a node of that name and Ogre refuses duplicates.
        if (stage && scene->hasSceneNode("blockNode")) {
            scene->destroySceneNode("blockNode");
        }
    }
}

TEST_F(OgreRendererComponentTest, AttachThatCannotBeDoneReportsOneLineAndCreatesNothing)
{
    // A mesh file that exists but is not a mesh.
    const std::filesystem::path junk =
        std::filesystem::temp_directory_path() / ("tarvok-junk-mesh-" + std::to_string(::getpid()));
    // The directory name ends in the process ID, so test processes running side by side do not
    // share it.
    std::filesystem::create_directories(junk);
    std::ofstream(junk / "broken.mesh") << "this is not a mesh";
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(junk.string(), "FileSystem",
                                                                   "Junk");
    // Makes Ogre index the directory. "broken.mesh" is then a file Ogre knows of, and its case
    // differs from "nosuch.mesh", which has no file here.
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("Junk");

    // This node and the entity below occupy the names that the "taken" and "clash" components will
    // want.
    scene->getRootSceneNode()->createChildSceneNode("taken_rendererNode");
    scene->createEntity("clash_renderer", "box.mesh");

    struct Case {
        const char* object;
        const char* mesh;
        bool underNullParent;
        const char* detail;
    };
    // The detail is the text the message must contain: the quoted mesh name where a mesh was given
    // and a scene was there to attach to, otherwise the thing that was lacking.
    const Case cases[] = {
        {"missing", "nosuch.mesh", false, "\"nosuch.mesh\""},
        {"broken", "broken.mesh", false, "\"broken.mesh\""},
        {"unnamed", "", false, "no mesh"},
        {"clash", "box.mesh", false, "\"box.mesh\""}, // entity name already taken
        {"taken", "box.mesh", false, "\"box.mesh\""}, // node name already taken
        {"orphan", "box.mesh", true, "no parent node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        OgreRendererComponent* component = renderer(c.object, c.mesh);
        const std::size_t entitiesBefore = entityCount();
        // True for "taken", whose node name belongs to the test's own node. Comparing with this
        // value below, and not with false, checks that such a node is left in place.
        const bool nodeExisted = scene->hasSceneNode(component->getNodeName());

        // The capture spans nothing but the attachment, so the line count below is not disturbed
        // by other output.
        testing::internal::CaptureStdout();
        if (c.underNullParent) {
            component->attachUnderNode(nullptr);
        } else {
            component->attachToScene(scene);
        }
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_THAT(out, HasSubstr(component->getID()));
        EXPECT_THAT(out, HasSubstr(c.detail));
        EXPECT_EQ(component->getSceneNode(), nullptr);
        EXPECT_EQ(component->getEntity(), nullptr);
        EXPECT_EQ(scene->hasSceneNode(component->getNodeName()), nodeExisted);
        // In the "taken" case the entity name is free and only the node name clashes, so an entity
        // made on the way there would have to be gone again.
        EXPECT_EQ(entityCount(), entitiesBefore);

        ownerOf(component)->changePosition(1, 2, 3); // no node to move
    }
    // A mesh that never loaded is not left registered.
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists("nosuch.mesh"));
    // The clashing entity must survive both the failed attachment and, below, the destruction of
    // the component that has the same name.
    EXPECT_TRUE(scene->hasEntity("clash_renderer"));
    objects.clear(); // the failed components leave the scene as it is
    EXPECT_TRUE(scene->hasEntity("clash_renderer"));
    EXPECT_TRUE(scene->hasSceneNode("taken_rendererNode"));
    std::filesystem::remove_all(junk);
}

// The second call uses the other attach method and a different parent, yet node, parent and the
// attached-under-parent flag stay those of the first call. The refusal is reported on standard
// output with the component's ID.
TEST_F(OgreRendererComponentTest, SecondAttachIsIgnored)
{
    Ogre::SceneNode* block = scene->getRootSceneNode()->createChildSceneNode("blockNode");
    OgreRendererComponent* crate = renderer("crate", "box.mesh");
    crate->attachToScene(scene);
    Ogre::SceneNode* node = crate->getSceneNode();

    testing::internal::CaptureStdout();
    crate->attachUnderNode(block);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_THAT(out, HasSubstr("crate_renderer"));
    EXPECT_EQ(crate->getSceneNode(), node);
    EXPECT_EQ(node->getParentSceneNode(), scene->getRootSceneNode());
    EXPECT_FALSE(crate->isAttachedUnderParent());
    EXPECT_EQ(block->numChildren(), 0u);
}

TEST_F(OgreRendererComponentTest, FollowsOnlyItsCurrentOwner)
{
    OgreRendererComponent* crate = renderer("crate", "box.mesh");
    crate->attachToScene(scene);
    // Taken before the component changes hands below, because the test still needs the first owner
    // afterwards.
    GameObject* first = ownerOf(crate);
    objects.push_back(std::make_unique<GameObject>("second"));
    GameObject* second = objects.back().get();

    // Adding the component to a second object moves it there alive: the same pointer is used on
    // the lines that follow.
    second->addGOC(crate);
    using Lumbra::OrientationChangedEvent;
    using Lumbra::PositionChangedEvent;
    // Both subscriptions have to end with the move. A forgotten one would let the old owner go on
    // steering the node.
    EXPECT_EQ(first->getListenerCount(PositionChangedEvent::POSITION_CHANGED), 0u);
    EXPECT_EQ(first->getListenerCount(OrientationChangedEvent::ORIENTATION_CHANGED), 0u);

    first->changePosition(100, 0, 0);
    // The node stays at the origin although the old owner is now at x = 100.
    expectVector(crate->getSceneNode()->getPosition(), Ogre::Vector3::ZERO);
    second->changePosition(0, 50, 0);
    expectVector(crate->getSceneNode()->getPosition(), Ogre::Vector3(0, 50, 0));

    second->removeComponent(crate->getFamily());
    EXPECT_EQ(second->getListenerCount(PositionChangedEvent::POSITION_CHANGED), 0u);
    second->changePosition(1, 1, 1); // must not reach the deleted component
}

namespace {

TEST_F(OgreRendererComponentTest, PreloadingLoadsEveryGoodMeshAndPassesOverABrokenOne)
{
    const std::filesystem::path junk = std::filesystem::temp_directory_path() /
        ("tarvok-preload-mesh-" + std::to_string(::getpid()));
    std::filesystem::create_directories(junk);
    std::ofstream(junk / "broken.mesh") << "this is not a mesh";
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(junk.string(), "FileSystem", "Junk");
    groups.initialiseResourceGroup("Junk");

    // Returns how many meshes were loaded, which the last check compares with the files found.
    const int loaded = OgreRendererComponent::preloadMeshes();
    std::filesystem::remove_all(junk);

    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    for (const char* name : {"player.mesh", "foreground_1.mesh", "box.mesh"}) {
        // getByName() looks up a registered mesh without loading it, so a mesh found in the loaded
        // state got there through the preloading above.
        auto mesh = meshes.getByName(name, Ogre::RGN_DEFAULT);
        ASSERT_TRUE(mesh) << name;
        EXPECT_TRUE(mesh->isLoaded()) << name;
    }
    // Counts the files of the default group. "broken.mesh" lies in the "Junk" group and so is not
    // part of the expected number.
    EXPECT_EQ(loaded,
              static_cast<int>(groups.findResourceNames(Ogre::RGN_DEFAULT, "*.mesh")->size()));
}

} // namespace
