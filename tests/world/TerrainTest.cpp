/*
 * Checks how terrain objects are assembled and which type name each world object reports. The
 * terrain tests construct an object, look up its renderer and physics components by family, and
 * compare IDs, mesh, scale and depth; they share one helper for the renderer. The last test needs
 * no components and only compares type names through base class pointers.
 */
#include "core/Character.h"
#include "core/ComponentFamily.h"
#include "presentation/OgreRendererComponent.h"
#include "world/Construction.h"
#include "world/Cube.h"
#include "world/EntityTerrain.h"
#include "world/Pickup.h"
#include "world/Terrain.h"
#include "world/Trigger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Lumbra;

namespace {

void expectRenderer(const GameObject& object, const std::string& mesh, double x, double y, double z)
{
    auto* renderer =
        dynamic_cast<OgreRendererComponent*>(object.getComponent(ComponentFamily::RENDERER));
    // A failed ASSERT returns from this helper only; the calling test carries on with its
    // remaining checks.
    ASSERT_NE(renderer, nullptr) << object.getID();
    EXPECT_EQ(renderer->getID(), object.getID() + "_renderer");
    EXPECT_EQ(renderer->getMesh(), mesh);
    EXPECT_EQ(renderer->getScale().x, x);
    EXPECT_EQ(renderer->getScale().y, y);
    EXPECT_EQ(renderer->getScale().z, z);
}

} // namespace

TEST(TerrainTest, EachKindLiesAtItsDepthAndOnlyTheForegroundHasABody)
{
    struct Case {
        int kind;
        double z;
        bool body;
    };
    // Kinds 7 and -1 are none of the four named ones: they lie at 0 like the foreground but get no
    // body.
    const Case cases[] = {
        {Terrain::FOREGROUND, 0, true},
        {Terrain::BACKGROUND, -500, false},
        {Terrain::BACKGROUND_IMAGE, -2000, false},
        {Terrain::FRONT, 300, false},
        {7, 0, false},
        {-1, 0, false},
    };
    for (const Case& c : cases) {
        // The three scales differ, so a mix-up of axes would fail the renderer check.
        Terrain terrain("ground", "foreground_1.mesh", c.kind, 2, 3, 4);
        EXPECT_EQ(terrain.getPosition().x, 0) << c.kind;
        EXPECT_EQ(terrain.getPosition().z, c.z) << c.kind;
        expectRenderer(terrain, "foreground_1.mesh", 2, 3, 4);
        GameObjectComponent* physics = terrain.getComponent(ComponentFamily::PHYSICS);
        EXPECT_EQ(physics != nullptr, c.body) << c.kind;
        // The EXPECT above does not stop the test, so a missing body must be skipped here before
        // its ID is read.
        if (physics != nullptr) {
            EXPECT_EQ(physics->getID(), "ground_physics");
        }
    }
}

TEST(TerrainTest, AnEntityTerrainHasItsMeshAndABody)
{
    EntityTerrain rock("rock", "box.mesh", 5, 6, 7);
    expectRenderer(rock, "box.mesh", 5, 6, 7);
    ASSERT_NE(rock.getComponent(ComponentFamily::PHYSICS), nullptr);
    EXPECT_EQ(rock.getComponent(ComponentFamily::PHYSICS)->getID(), "rock_physics");
}

TEST(TerrainTest, KindsReportTheTypeTheLevelCodeSortsBy)
{
    struct Case {
        std::unique_ptr<GameObject> object;
        const char* typeName;
    };
    // The names are not unique to a class: Character, Pickup and Terrain share the GameObject
    // name, and Cube reports Construction.
    Case cases[] = {
        {std::make_unique<Character>("c"), "Lumbra::GameObject"},
        {std::make_unique<Pickup>("p"), "Lumbra::GameObject"},
        {std::make_unique<Terrain>("t", "box.mesh", 0, 1, 1, 1), "Lumbra::GameObject"},
        {std::make_unique<Construction>("k"), "Lumbra::Construction"},
        {std::make_unique<Cube>("q", "q.cfg"), "Lumbra::Construction"},
        {std::make_unique<Trigger>("t"), "Lumbra::Trigger"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->getTypeName(), c.typeName) << c.object->getID();
    }
}
