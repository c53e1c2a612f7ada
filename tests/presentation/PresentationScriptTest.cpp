/*
 * Checks that content scripts can build game objects with particle effects and sounds. SetUp()
 * writes two Lua objects and starts the script fixture; the tests then ask for those objects by
 * name and inspect, from C++, the components the scripts made. Nothing is attached to a scene, so
 * the checks concern stored settings and types, not pictures.
 */
#include "tests/support/ScriptFixture.h"

#include "core/ComponentFamily.h"
#include "core/GameObject.h"
#include "presentation/MixerSoundComponent.h"
#include "presentation/OgreParticleComponent.h"
#include "presentation/ParticleComponentEmitter.h"
#include "presentation/ParticleEmitter.h"

#include <gtest/gtest.h>

#include <memory>

using Lumbra::GameObject;
using Lumbra::ParticleComponent;
using Lumbra::ComponentFamily::PARTICLE;
using Lumbra::ComponentFamily::SOUND;

namespace {

class PresentationScriptTest : public LumbraTest::ScriptFixture {
protected:
    void SetUp() override
    {
        // The script also calls the start and stop functions before any particle system exists, so
        // the test fails if one of them is not bound or cannot cope with that.
        writeObject("sparkly", R"(
sparkly = {}
function sparkly.make(id)
    local o = GameObject(id)
    local fx = ParticleComponent(id .. "_fx")
    fx:addType("sparkle", "Tarvok/PickupSparkle", 0, 40, 0, false, 12)
    fx:addType("burst", "Tarvok/Spawn", 1, 2, 3, true, -1)
    fx:start("sparkle")
    fx:stop("burst")
    fx:startAll()
    fx:stopAll()
    o:addGOC(fx)
    o:addGOC(SoundComponent(id .. "_sound"))
    return o
end)");
        writeObject("trail", R"(
trail = {}
function trail.make(id)
    local o = ParticleEmitter(id)
    o:addType("dots", "Tarvok/PointerTrail", 0, 0, 0, false, -1)
    o:start("dots")
    o:stop("dots")
    o:startAll()
    o:stopAll()
    return o
end)");
        // Comes after both objects are written, so that the scripts are there when the fixture
        // starts.
        start();
    }
};

TEST_F(PresentationScriptTest, ContentGivesObjectsParticleEffectsAndSounds)
{
    // The test takes ownership of the returned object and frees it at the end.
    std::unique_ptr<GameObject> o(objects().getGameObject("sparkly", "lvl"));
    ASSERT_NE(o, nullptr);
    auto* fx = dynamic_cast<Lumbra::OgreParticleComponent*>(o->getComponent(PARTICLE));
    ASSERT_NE(fx, nullptr);
    const Lumbra::ParticleComponentEmitter* sparkle = fx->getEmitter("sparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getTemplate(), "Tarvok/PickupSparkle");
    // The script passed 0, 40, 0 as the offset, so y is 40; the false and 12 that follow are
    // checked below.
    EXPECT_EQ(sparkle->offset.y, 40.0);
    EXPECT_FALSE(sparkle->startShown);
    EXPECT_EQ(sparkle->emitterSetting, 12.0);
    EXPECT_NE(fx->getEmitter("burst"), nullptr);
    EXPECT_NE(dynamic_cast<Lumbra::MixerSoundComponent*>(o->getComponent(SOUND)), nullptr);
}

TEST_F(PresentationScriptTest, ContentMakesParticleEmitterObjects)
{
    std::unique_ptr<GameObject> o(objects().getGameObject("trail", "lvl"));
    // A dynamic_cast of null gives null, so the assertion below also catches an object that could
    // not be made.
    auto* trail = dynamic_cast<Lumbra::ParticleEmitter*>(o.get());
    ASSERT_NE(trail, nullptr);
    ParticleComponent* fx = trail->getParticleComponent();
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->getEmitter("dots"), nullptr);
    EXPECT_EQ(fx->getEmitter("dots")->getTemplate(), "Tarvok/PointerTrail");
}

} // namespace
