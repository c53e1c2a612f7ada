/*
 * Runs OgreParticleComponent, and the ParticleEmitter object that wraps one, against a real Ogre
 * scene. Effect types are added by name with a template, an offset, a shown flag and an emission
 * rate; attaching to a node then creates the particle systems and nodes that the tests inspect.
 * Replaying may swap a type's particle system for a new one, so the tests fetch it again through
 * the type's entry afterwards. The remaining tests cover replacement of a type, destruction in
 * either order, a template that does not exist, and the event for an earned life.
 */
#include "tests/support/RenderTest.h"

#include "core/CharacterChangedEvent.h"
#include "presentation/OgreParticleComponent.h"
#include "presentation/OgreParticleComponentEmitter.h"
#include "presentation/OgreRendererComponent.h"
#include "presentation/ParticleEmitter.h"

#include <OGRE/OgreParticleEmitter.h>
#include <OGRE/OgreParticleSystem.h>
#include <OGRE/OgreParticleSystemManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

using Lumbra::OgreParticleComponent;
using Lumbra::OgreParticleComponentEmitter;
using testing::HasSubstr;

namespace {

// A bare template that SetUp registers, so most tests here do not depend on the game's own
// effects.
const char* const TEMPLATE = "Test/Dots";

// Gives each test a block node at x = 1000, so that a position local to the block cannot be
// mistaken for a world position.
class ParticleComponentTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A skip in the base SetUp() ends only that function. Without this check the code below
        // would go on and use a scene that may not exist.
        if (IsSkipped())
            return;
        auto& systems = Ogre::ParticleSystemManager::getSingleton();
        // Templates belong to the particle system manager and not to a scene, so one may remain
        // from an earlier test, and creating a second with the same name makes Ogre throw.
        if (!systems.getTemplate(TEMPLATE)) {
            Ogre::ParticleSystem* dots = systems.createTemplate(
                TEMPLATE, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
            // The rate of 20 a second is what an effect added with a rate of -1 is expected to
            // show.
            dots->addEmitter("Point")->setEmissionRate(20);
        }
        block = scene->getRootSceneNode()->createChildSceneNode("block", Ogre::Vector3(1000, 0, 0));
    }

    OgreParticleComponent* particles(const std::string& objectId, double x, double y, double z)
    {
        return place(objectId, new OgreParticleComponent(objectId + "_particles"), x, y, z);
    }

    // Counts the systems created in the scene. The template is not among them, which is why the
    // tests can expect 0.
    std::size_t systemCount() const
    {
        return scene->getMovableObjects(Ogre::ParticleSystemFactory::FACTORY_TYPE_NAME).size();
    }

    // The cast is unchecked and relies on the component holding entries of this type. An unknown
    // effect type that yields null stays null.
    static OgreParticleComponentEmitter* entry(OgreParticleComponent* c, const std::string& type)
    {
        return static_cast<OgreParticleComponentEmitter*>(c->getEmitter(type));
    }

    static Ogre::Vector3 worldOf(Ogre::SceneNode* node)
    {
        // Makes the node recompute its transform from its parent at once, so the result does not
        // depend on a frame having been drawn.
        node->_update(true, true);
        return node->_getDerivedPosition();
    }

    Ogre::SceneNode* block = nullptr;
};

TEST_F(ParticleComponentTest, EffectsWithoutARendererStandAtTheOwnerAfterEveryAttach)
{
    OgreParticleComponent* c = particles("torch", 100, 50, 0);
    c->addType("flame", TEMPLATE, 0, 30, 0, true, -1);
    // The second round would expose a second system left in the scene, or an owner position added
    // twice.
    for (int attach = 1; attach <= 2; ++attach) {
        c->attachToNode(block);
        ASSERT_NE(c->getParticleNode(), nullptr) << "attach " << attach;
        EXPECT_EQ(c->getParticleNode()->getName(), "torch_particlesParticleNode");
        EXPECT_EQ(c->getParticleNode()->getParentSceneNode(), block);
        Ogre::SceneNode* effect = entry(c, "flame")->getEffectNode();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->getName(), "torch_particles_flameemitterNode");
        // Block at 1000, owner at (100, 50) in it, effect 30 above the owner.
        EXPECT_TRUE(worldOf(effect).positionEquals(Ogre::Vector3(1100, 80, 0), 1e-3f))
            << "attach " << attach << ": " << worldOf(effect);
        EXPECT_EQ(systemCount(), 1u);
    }
    // The stored offset is still the one given to addType(): the owner's position is not folded
    // into it.
    EXPECT_EQ(entry(c, "flame")->offset.y, 30.0);
}

TEST_F(ParticleComponentTest, WithARendererTheEffectsHangUnderItsNodeAndFollowIt)
{
    auto* look = place("hero", new Lumbra::OgreRendererComponent("hero_renderer"), 200, 0, 0);
    look->setMesh("box.mesh");
    auto* c = new OgreParticleComponent("hero_particles");
    look->getOwner()->addGOC(c);
    c->addType("aura", TEMPLATE, 0, 100, 0, true, -1);
    // The renderer goes first, because the particle node is to hang under the node that this call
    // creates.
    look->attachUnderNode(block);
    // No parent is needed here: with an attached renderer, the renderer's node is the parent.
    c->attachToNode(nullptr);
    ASSERT_NE(c->getParticleNode(), nullptr);
    EXPECT_EQ(c->getParticleNode()->getParentSceneNode(), look->getSceneNode());
    look->getOwner()->changePosition(300, 0, 0);
    // The block's 1000 plus the owner's new 300 gives x = 1300, and the effect sits 100 above.
    EXPECT_TRUE(worldOf(entry(c, "aura")->getEffectNode())
                    .positionEquals(Ogre::Vector3(1300, 100, 0), 1e-3f));
}

TEST_F(ParticleComponentTest, StartStopAndReplayActOnlyOnTypesThatExist)
{
    OgreParticleComponent* c = particles("fx", 0, 0, 0);
    c->addType("shown", TEMPLATE, 0, 0, 0, true, -1);
    // A rate of 55 replaces the template's, while -1 in the line above keeps it.
    c->addType("hidden", TEMPLATE, 0, 0, 0, false, 55);
    c->attachToNode(block);
    Ogre::ParticleSystem* shown = entry(c, "shown")->getParticleSystem();
    // Looks the system up on every use, since replay() may replace it and leave a stored pointer
    // dangling. For the same reason shown is not used after its replay.
    auto hiddenSystem = [&] { return entry(c, "hidden")->getParticleSystem(); };
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hiddenSystem(), nullptr);
    EXPECT_TRUE(shown->getVisible());
    EXPECT_FALSE(hiddenSystem()->getVisible());
    EXPECT_EQ(hiddenSystem()->getEmitter(0)->getEmissionRate(), 55.0f);
    EXPECT_EQ(shown->getEmitter(0)->getEmissionRate(), 20.0f) << "the template's own rate";

    c->start("nothing");
    c->stop("nothing");
    c->replay("nothing");
    // Starting, stopping or replaying an unknown type must not create a system for it.
    EXPECT_EQ(systemCount(), 2u);

    c->start("hidden");
    EXPECT_TRUE(hiddenSystem()->getVisible());
    c->stopAll();
    EXPECT_FALSE(shown->getVisible());
    EXPECT_FALSE(hiddenSystem()->getVisible());
    c->startAll();
    EXPECT_TRUE(shown->getVisible());

    // Replaying starts the effect over, keeps whether it shows and the rate it was given;
    // an effect that keeps its template's rate replays too.
    // The first frame after attaching only starts the effect's clock.
    stage->renderFrame(0.25);
    stage->renderFrame(0.25);
    // Without live particles here, the zero after the replay would prove nothing.
    EXPECT_GT(shown->getNumParticles(), 0u);
    c->stop("hidden");
    c->replay("hidden");
    c->replay("shown");
    EXPECT_EQ(entry(c, "shown")->getParticleSystem()->getNumParticles(), 0u);
    EXPECT_TRUE(entry(c, "shown")->getParticleSystem()->getVisible());
    EXPECT_FALSE(hiddenSystem()->getVisible());
    EXPECT_EQ(hiddenSystem()->getEmitter(0)->getEmissionRate(), 55.0f);
    EXPECT_EQ(systemCount(), 2u);
}

TEST_F(ParticleComponentTest, ATypeAddedAgainReplacesItsEntryAndFreesItsNames)
{
    OgreParticleComponent* c = particles("fx", 0, 0, 0);
    c->addType("glow", TEMPLATE, 0, 0, 0, true, -1);
    c->attachToNode(block);
    c->addType("glow", TEMPLATE, 0, 10, 0, true, -1);
    // Replacing the entry removes the live system and its node at once. The new entry gets its own
    // with the next attachment.
    EXPECT_EQ(systemCount(), 0u);
    EXPECT_FALSE(scene->hasSceneNode("fx_particles_glowemitterNode"));
    c->attachToNode(block);
    EXPECT_EQ(systemCount(), 1u);
    EXPECT_EQ(entry(c, "glow")->offset.y, 10.0);
}

TEST_F(ParticleComponentTest, DestroyingTheComponentRemovesWhatItMade)
{
    OgreParticleComponent* c = particles("fx", 0, 0, 0);
    c->addType("a", TEMPLATE, 0, 0, 0, true, -1);
    c->addType("b", TEMPLATE, 0, 0, 0, true, -1);
    c->attachToNode(block);
    EXPECT_EQ(systemCount(), 2u);
    // Destroys the game objects and with them their components, while the scene and the block are
    // still alive.
    objects.clear();
    EXPECT_EQ(systemCount(), 0u);
    EXPECT_FALSE(scene->hasSceneNode("fx_particlesParticleNode"));
    EXPECT_EQ(block->numChildren(), 0u);
}

TEST_F(ParticleComponentTest, ABlockDestroyedFirstLeavesTheComponentNothingToTrip)
{
    OgreParticleComponent* c = particles("fx", 0, 0, 0);
    c->addType("a", TEMPLATE, 0, 0, 0, true, -1);
    c->attachToNode(block);
    block->removeAndDestroyAllChildren();
    scene->getRootSceneNode()->removeAndDestroyChild(block);
    // The fixture's pointer is dead after the line above.
    block = nullptr;
    objects.clear(); // must not touch the destroyed nodes
    // Particle systems are not nodes, so destroying the block only detached this one. The
    // component still has to remove it from the scene.
    EXPECT_EQ(systemCount(), 0u);
}

TEST_F(ParticleComponentTest, AMissingTemplateIsReportedAndTheRestShows)
{
    OgreParticleComponent* c = particles("fx", 0, 0, 0);
    c->addType("broken", "No/Such/Template", 0, 0, 0, true, -1);
    c->addType("fine", TEMPLATE, 0, 0, 0, true, -1);
    testing::internal::CaptureStdout();
    c->attachToNode(block);
    // Called on a type that has no particle system, so both calls have to cope with a null one.
    c->replay("broken");
    c->start("broken");
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_THAT(console, HasSubstr("template \"No/Such/Template\" could not be used"));
    // The entry itself remains, without a system, and the type added after it is still set up.
    EXPECT_EQ(entry(c, "broken")->getParticleSystem(), nullptr);
    EXPECT_NE(entry(c, "fine")->getParticleSystem(), nullptr);
}

TEST_F(ParticleComponentTest, ANewLifeStartsTheNewLifeEffectOver)
{
    OgreParticleComponent* c = particles("hero", 0, 0, 0);
    c->addType("newLife", TEMPLATE, 0, 0, 0, false, -1);
    c->attachToNode(block);
    stage->renderFrame(0.25);
    stage->renderFrame(0.25);
    // A hidden effect goes on emitting, so there are particles that starting over has to clear.
    ASSERT_GT(entry(c, "newLife")->getParticleSystem()->getNumParticles(), 0u);
    // Raised on the owner and not on the component, which has to be listening there.
    c->getOwner()->raise(
        new Lumbra::CharacterChangedEvent(Lumbra::CharacterChangedEvent::LIFE_EARNED), true);
    Ogre::ParticleSystem* system = entry(c, "newLife")->getParticleSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->getVisible());
    EXPECT_EQ(system->getNumParticles(), 0u);
}

TEST_F(ParticleComponentTest, AParticleEmitterObjectForwardsToItsOwnComponent)
{
    objects.push_back(std::make_unique<Lumbra::ParticleEmitter>("trail"));
    // The list holds GameObject pointers. The downcast is valid because the line above created a
    // ParticleEmitter.
    auto* trail = static_cast<Lumbra::ParticleEmitter*>(objects.back().get());
    trail->addType("dots", TEMPLATE, 0, 0, 0, false, -1);
    auto* c = dynamic_cast<OgreParticleComponent*>(trail->getParticleComponent());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->getID(), "trailparticleComponent");
    c->attachToNode(block);
    trail->start("dots");
    EXPECT_TRUE(entry(c, "dots")->getParticleSystem()->getVisible());
    trail->stopAll();
    EXPECT_FALSE(entry(c, "dots")->getParticleSystem()->getVisible());
    trail->setEmitterSetting("dots", 7);
    // The new rate is checked after a replay, on the system the entry holds by then.
    trail->replay("dots");
    EXPECT_EQ(entry(c, "dots")->getParticleSystem()->getEmitter(0)->getEmissionRate(), 7.0f);
}

} // namespace
