/*
 * Checks that Lua content can create the game's object kinds and that C++ gets them back with the
 * right type, values and components. The fixture writes four content scripts, each a table with a
 * make function, and starts the game side, which loads them. Tests then either ask the object
 * store for a named kind, which runs its make function, or run Lua chunks directly in the same
 * state. The last test follows ownership from the script to a level and ends by deleting the Lua
 * manager.
 */
#include "tests/support/ScriptFixture.h"

#include "core/Character.h"
#include "core/ComponentFamily.h"
#include "core/LiveObjects.h"
#include "level/Level.h"
#include "world/Cube.h"
#include "world/Pickup.h"
#include "world/Terrain.h"

#include <gmock/gmock.h>
#include <luabind/luabind.hpp>

#include <memory>
#include <string>

using namespace Lumbra;
using testing::HasSubstr;

namespace {

class KindsScriptTest : public LumbraTest::ScriptFixture {
protected:
    void SetUp() override
    {
        // Mana goes from 30 to -10, so it is not held at zero. Lua evaluates print's arguments
        // from left to right: getHealth still yields 80, and only then does changeHealth lower the
        // health to 70 and return that.
        writeObject("hero",
                    "hero = {}\n"
                    "function hero.make(id)\n"
                    "  local c = Character(id)\n"
                    "  c:setHealth(80)\n"
                    "  c:setMana(30)\n"
                    "  c:changeMana(-40)\n"
                    "  c:setAttackDamage(4)\n"
                    "  c:setLives(2)\n"
                    "  c:setManaBonus(5)\n"
                    "  c:setSpecialOwnDamage('head', 50)\n"
                    "  print(c:getHealth(), c:getMana(), c:getAttackDamage(), "
                    "c:changeHealth(-10))\n"
                    "  local r = RendererComponent(id .. '_renderer')\n"
                    "  r:setMesh('player.mesh')\n"
                    "  c:addGOC(r)\n"
                    "  c:addGOC(LuaScriptComponent(id .. '_script'))\n"
                    "  return c\n"
                    "end\n");
        writeObject("potion",
                    "potion = {}\n"
                    "function potion.make(id)\n"
                    "  local p = Pickup(id)\n"
                    "  p:setHealthChange(25)\n"
                    "  p:setManaChange(10)\n"
                    "  p:setCanHitPlayer(false)\n"
                    "  p:setCanHitEnemy(true)\n"
                    "  p:setRemoveAfterCollision(false)\n"
                    "  return p\n"
                    "end\n");
        writeObject("ground",
                    "ground = {}\n"
                    "function ground.make(id)\n"
                    "  return Terrain(id, 'foreground_1.mesh', Terrain.FOREGROUND, 1, "
                    "2, 3)\n"
                    "end\n");
        // No tower.cfg is written here: the script only constructs the cube, and the test reads
        // the file name back without building any boxes.
        writeObject("tower",
                    "tower = {}\n"
                    "function tower.make(id)\n"
                    "  local t = Cube(id, 'tower.cfg')\n"
                    "  t:setMesh('box.mesh')\n"
                    "  return t\n"
                    "end\n");
        // The scripts have to be written before start, because that is when they are loaded.
        EXPECT_THAT(start(), testing::Not(HasSubstr("status="))); // content loads cleanly
    }

    // Runs a chunk expected to fail; returns its error message.
    std::string failing(const std::string& code)
    {
        lua_State* L = LuaManager::getSingleton().state;
        const int status = luaL_dostring(L, code.c_str());
        // On failure Lua leaves the error on top of the stack. It is copied into a string before
        // the stack is cleared, since the pointer from lua_tostring is good only while the value
        // is still there.
        std::string message = status != 0 && lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_settop(L, 0);
        // A chunk that unexpectedly succeeds is reported here with its code, and the caller gets
        // an empty message.
        EXPECT_NE(status, 0) << code;
        return message;
    }
};

} // namespace

TEST_F(KindsScriptTest, ContentBuildsACharacterWithItsComponents)
{
    testing::internal::CaptureStdout();
    // The caller owns the object that make returned, so the unique_ptr frees it, not Lua's
    // collector.
    std::unique_ptr<GameObject> built(objects().getGameObject("hero", "lvl"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "80\t-10\t4\t70\n");

    auto* hero = dynamic_cast<Character*>(built.get());
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getLives(), 2);
    EXPECT_EQ(hero->getManaBonus(), 5);
    EXPECT_NE(hero->getComponent(ComponentFamily::RENDERER), nullptr);
    EXPECT_NE(hero->getComponent(ComponentFamily::SCRIPT), nullptr);
    // The script left the health at 70. A hit on the head costs the 50 set with
    // setSpecialOwnDamage, which leaves 20.
    hero->takeHit("head", 1);
    EXPECT_EQ(hero->getHealth(), 20);
}

TEST_F(KindsScriptTest, ContentBuildsPickupsTerrainsAndCubes)
{
    std::unique_ptr<GameObject> potion(objects().getGameObject("potion", "lvl"));
    auto* pickup = dynamic_cast<Pickup*>(potion.get());
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->getHealthChange(), 25);
    EXPECT_EQ(pickup->getManaChange(), 10);

    std::unique_ptr<GameObject> ground(objects().getGameObject("ground", "lvl"));
    auto* terrain = dynamic_cast<Terrain*>(ground.get());
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->getKind(), Terrain::FOREGROUND);
    EXPECT_NE(terrain->getComponent(ComponentFamily::PHYSICS), nullptr);
    // Scripts see the kinds as plain numbers, so their order is fixed by this output.
    EXPECT_EQ(lua("print(Terrain.FOREGROUND, Terrain.BACKGROUND, Terrain.BACKGROUND_IMAGE, "
                  "Terrain.FRONT)"),
              "0\t1\t2\t3\n");

    std::unique_ptr<GameObject> tower(objects().getGameObject("tower", "lvl"));
    auto* cube = dynamic_cast<Cube*>(tower.get());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getConfigFile(), "tower.cfg");
    EXPECT_EQ(cube->getMesh(), "box.mesh");
    // A cube reports the type name of Construction, not one of its own.
    EXPECT_EQ(cube->getTypeName(), "Lumbra::Construction");
}

// Each call passes fewer arguments than the constructor takes, and the mismatch comes back as a
// Lua error instead of a half-made object. The last line shows that the state still works
// afterwards and that the two simpler kinds need just an ID.
TEST_F(KindsScriptTest, AKindMadeWithTheWrongArgumentsIsAScriptError)
{
    const char* const calls[] = {"Cube('c')", "Terrain('t', 'box.mesh', 0)", "Level()"};
    for (const char* call : calls) {
        EXPECT_THAT(failing(std::string("local x = ") + call), HasSubstr("No matching overload"))
            << call;
    }
    EXPECT_EQ(lua("print(Construction('k'):getID(), Trigger('t'):getID())"), "k\tt\n");
}

TEST_F(KindsScriptTest, ALevelTakesItsPlayersOverFromTheScript)
{
    // The variables are globals so that the level and the hero's handle outlive this chunk.
    // Replacing player 1 with "second" leaves the hero alive as player 2, whose health is the
    // untouched 100.
    EXPECT_EQ(lua("lvl = Level('lvl')\n"
                  "hero = Character('hero')\n"
                  "lvl:setPlayerObject1(hero)\n"
                  "lvl:setPlayerObject2(hero)\n" // handed over once: the handle stays usable
                  "lvl:setPlayerObject1(GameObject('second'))\n"
                  "lvl:addBlock('forest1', 'lvl')\n"
                  "print(lvl:getPlayerObject1():getID(), lvl:getPlayerObject2():getHealth(), "
                  "hero:getID())\n"),
              "second\t100\thero\n");
    lua_State* L = LuaManager::getSingleton().state;
    lua_getglobal(L, "hero");
    // The temporary luabind object holds a reference into the Lua state and is gone by the end of
    // this statement, well before the state is closed. Only the raw pointer is kept.
    auto* hero = luabind::object_cast<Character*>(luabind::object(luabind::from_stack(L, -1)));
    lua_settop(L, 0);
    ASSERT_TRUE(LiveObjects::contains(hero));

    // Closing the state frees the level, which frees its players; Lua frees none of them again.
    delete LuaManager::getSingletonPtr();
    // By now the pointer dangles, so it may only be looked up by address and not dereferenced.
    EXPECT_FALSE(LiveObjects::contains(hero));
}
