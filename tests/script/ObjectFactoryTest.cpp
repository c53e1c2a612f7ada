/*
 * Small Lua content files drive the object factory here, and the tests check what it builds,
 * registers, prints and frees. SetUp writes the files and then starts the script state, after
 * which a test asks objects() for a content name plus a level or object name. The identifier
 * composed from the two reaches the content's make function, and the finished object is found
 * under it in GameObjectCollection. A test owns what the factory returns, usually through a
 * unique_ptr, and deletes by hand an object it can reach just through the collection.
 */
#include "tests/support/ScriptFixture.h"

#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/GameObjectComponent.h"
#include "level/Level.h"
#include "network/ReplicatingNetworkComponent.h"
#include "physics/RigidBodyComponent.h"

#include <gmock/gmock.h>

#include <memory>

using namespace Lumbra;
using testing::HasSubstr;

namespace {

class ObjectFactoryTest : public LumbraTest::ScriptFixture {
protected:
    // The files have to be written before start(), which loads them and reports those that fail.
    void SetUp() override
    {
        // Each content table records the identifier its make received.
        writeObject("crate",
                    "crate = {}\n"
                    "function crate.make(id) lastId = id; return GameObject(id) end\n");
        writeObject("brokenmake",
                    "brokenmake = {}\nfunction brokenmake.make(id) error('no crate here') end\n");
        // A number in place of an object is reported as an error, unlike the nil of the next
        // table, which is a quiet refusal.
        writeObject("notanobject",
                    "notanobject = {}\nfunction notanobject.make(id) return 42 end\n");
        writeObject("nothing", "nothing = {}\nfunction nothing.make(id) return nil end\n");
        writeObject("nomake", "nomake = {}\n");
        // Loads without error but sets a global other than the table the file is named after.
        writeObject("notable", "x = 1\n");
        // The brace stays open, so the file fails to load at start-up and its table is missing
        // when the object is asked for later.
        writeObject("syntax", "syntax = {\n");
        // The identifier already ends in an underscore, so placed@lvl_ plus _script names the
        // component placed@lvl__script.
        writeObject("placed",
                    "placed = {}\n"
                    "function placed.make(id)\n"
                    "  local o = GameObject(id)\n"
                    "  o:changePosition(1.5, -2, 300)\n"
                    "  o:addGOC(LuaScriptComponent(o:getID() .. '_script'))\n"
                    "  print('made ' .. o:getID())\n"
                    "  return o\n"
                    "end\n");
        writeObject("body",
                    "body = {}\n"
                    "function body.make(id)\n"
                    "  local o = GameObject(id)\n"
                    "  o:addGOC(PhysicsComponent(id .. '_physics'))\n"
                    "  return o\n"
                    "end\n");
        // Returns an object the factory built for it, which Lua never owned.
        writeObject("wrapper",
                    "wrapper = {}\n"
                    "function wrapper.make(id)\n"
                    "  return getObjectFactory():getGameObject('crate', id)\n"
                    "end\n");
        // Enters the factory a second time while its own make is still running, and does not
        // return the inner object.
        writeObject("nested",
                    "nested = {}\n"
                    "function nested.make(id)\n"
                    "  local o = GameObject(id)\n"
                    "  local inner = getObjectFactory():getGameObject('crate', 'in_' .. id)\n"
                    "  return o\n"
                    "end\n");
        // Builds a crate, then fails: a kind that is broken halfway.
        writeObject("halfway",
                    "halfway = {}\n"
                    "function halfway.make(id)\n"
                    "  getObjectFactory():getGameObject('crate', 'part_' .. id)\n"
                    "  error('no more')\n"
                    "end\n");
        // Holds one object of a broken kind and one good one, as a level block does.
        writeObject("holder",
                    "holder = {}\n"
                    "function holder.make(id)\n"
                    "  local f = getObjectFactory()\n"
                    "  local broken = f:getGameObject('halfway', 'h_' .. id)\n"
                    "  local good = f:getGameObject('crate', 'g_' .. id)\n"
                    "  if broken == nil and good ~= nil then return GameObject(id) end\n"
                    "end\n");
        // Brings a network component of its own, so a test can see whether the factory keeps or
        // replaces it.
        writeObject("networked",
                    "networked = {}\n"
                    "function networked.make(id)\n"
                    "  local o = GameObject(id)\n"
                    "  o:addGOC(NetworkComponent(id .. 'own'))\n"
                    "  return o\n"
                    "end\n");
        // Kept because the syntax error is printed during start-up, before a test body could
        // capture it.
        errors = start();
    }

    // Reads the global that crate.make sets, by printing it from Lua and cutting off the newline
    // print adds. If no crate was made, the result is the text nil.
    std::string lastId()
    {
        std::string printed = lua("print(lastId)");
        return printed.empty() ? printed : printed.substr(0, printed.size() - 1);
    }

    std::string errors;
};

} // namespace

TEST_F(ObjectFactoryTest, ComposesTheIdentifierAndRegistersTheObject)
{
    struct Case {
        const char* id;
        const char* expected;
    };
    // A plain name gets the content name and @ in front and an underscore behind: testLevel
    // becomes crate@testLevel_. With an underscore inside, the part up to the first one stays in
    // front, so a_c becomes a_crate@c_. The name block_1_ already ends in an underscore and gets
    // no second one.
    const Case cases[] = {
        {"testLevel", "crate@testLevel_"},
        {"a_c", "a_crate@c_"},
        {"block_1_", "block_crate@1_"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<GameObject> o(objects().getGameObject("crate", c.id));
        ASSERT_NE(o, nullptr) << c.id;
        EXPECT_EQ(o->getID(), c.expected);
        // make has to receive the composed identifier, not the name that was passed in.
        EXPECT_EQ(lastId(), c.expected);
        EXPECT_EQ(GameObjectCollection::getSingleton().get(c.expected), o.get());
    }
}

// The factory's component comes after make, in place of one the content added itself.
TEST_F(ObjectFactoryTest, TwoPlayerGamesGiveEveryObjectANetworkComponentNamedAfterIt)
{
    // For the name lvl, networked builds networked@lvl_ plus own. That component stays in a
    // single-player game, while a two-player game puts networked@lvl_network in its place.
    const struct {
        bool multiplayer;
        const char* content;
        const char* component; // "" for none
    } cases[] = {
        {false, "crate", ""},
        {false, "networked", "networked@lvl_own"},
        {true, "crate", "crate@lvl_network"},
        {true, "networked", "networked@lvl_network"},
    };
    for (const auto& c : cases) {
        // Set before the object is requested, since the flag decides during the build which
        // component it ends up with.
        Current::getSingleton().multiplayer = c.multiplayer;
        std::unique_ptr<GameObject> o(objects().getGameObject(c.content, "lvl"));
        ASSERT_NE(o, nullptr) << c.content;
        // The lookup uses the general component name, although the object found is expected to be
        // the replicating class.
        GameObjectComponent* network = o->getComponent("Lumbra::NetworkComponent");
        // A missing component reads as an empty string, which matches the "" in the table.
        EXPECT_EQ(network ? network->getID() : "", c.component) << c.content;
        if (network) {
            EXPECT_NE(dynamic_cast<ReplicatingNetworkComponent*>(network), nullptr) << c.content;
        }
    }
    // The flag lives in a shared singleton, so it is put back for code that runs after the loop.
    Current::getSingleton().multiplayer = false;
}

TEST_F(ObjectFactoryTest, SameNameTwiceGivesTwoObjectsAndTheSecondTakesTheEntry)
{
    std::unique_ptr<GameObject> first(objects().getGameObject("crate", "lvl"));
    std::unique_ptr<GameObject> second(objects().getGameObject("crate", "lvl"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    // Both objects compose to crate@lvl_, so the later registration replaces the earlier one. The
    // first object stays alive, held by its own pointer.
    EXPECT_EQ(GameObjectCollection::getSingleton().get(first->getID()), second.get());
}

TEST_F(ObjectFactoryTest, BadContentGivesNoneWithOneErrorLine)
{
    // The syntax error was printed at start-up; the name is still listed.
    EXPECT_THAT(errors, HasSubstr("status=1, objects/syntax.lua:"));
    // Names are listed even for a file that failed to load.
    EXPECT_THAT(objects().getGameObjectNames(), testing::Contains("syntax"));

    struct Case {
        const char* name;
        const char* message; // nullptr: none, silently
    };
    // The name passed is x, hence notanobject@x_ in the message. The error in brokenmake is raised
    // on the second line of its file, hence the 2.
    const Case cases[] = {
        {"unknown", nullptr},
        {"Crate", nullptr}, // names are case-sensitive
        {"nothing", nullptr},
        {"brokenmake", "status=1, objects/brokenmake.lua:2: no crate here"},
        {"notanobject",
         "status=1, objects/notanobject.lua: notanobject.make(\"notanobject@x_\") did not return a "
         "GameObject"},
        {"nomake", "status=1, objects/nomake.lua: the table \"nomake\" has no function \"make\""},
        {"notable", "status=1, objects/notable.lua: the content file defines no table \"notable\""},
        {"syntax", "status=1, objects/syntax.lua: the content file defines no table \"syntax\""},
    };
    for (const Case& c : cases) {
        // Captured afresh for each case, so the comparison covers the whole output and a second
        // error line would fail it.
        testing::internal::CaptureStderr();
        GameObject* o = objects().getGameObject(c.name, "x");
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(o, nullptr) << c.name;
        if (c.message)
            EXPECT_EQ(printed, std::string(c.message) + "\n") << c.name;
        else
            EXPECT_EQ(printed, "") << c.name;
    }
    // The state is still usable afterwards.
    std::unique_ptr<GameObject> ok(objects().getGameObject("crate", "x"));
    EXPECT_NE(ok, nullptr);
}

TEST_F(ObjectFactoryTest, ContentMayBuildThroughTheFactoryFromLua)
{
    std::unique_ptr<GameObject> outer(objects().getGameObject("nested", "lvl"));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->getID(), "nested@lvl_");
    // The inner name is in_nested@lvl_. Its first underscore splits it, which puts crate@ after
    // in_ and gives in_crate@nested@lvl_.
    GameObject* inner = GameObjectCollection::getSingleton().get("in_crate@nested@lvl_");
    ASSERT_NE(inner, nullptr);
    // The Lua local did not own the inner object and the outer one does not hold it, so the test
    // frees it.
    delete inner;
}

// A broken kind costs its own object, and what it built before it failed, not its holder.
TEST_F(ObjectFactoryTest, ABrokenKindInsideAnotherCostsOnlyItsOwnObject)
{
    testing::internal::CaptureStderr();
    std::unique_ptr<GameObject> holder(objects().getGameObject("holder", "lvl"));
    const std::string printed = testing::internal::GetCapturedStderr();
    // holder.make returns an object just when the broken kind gave nil and the good crate exists,
    // so this one check covers both.
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(printed, "status=1, objects/halfway.lua:4: no more\n");
    auto& all = GameObjectCollection::getSingleton();
    EXPECT_EQ(all.size(), 2u) << "the holder and its good crate; the broken kind's crate is gone";
    // Composed from g_holder@lvl_, split at its first underscore.
    GameObject* good = all.get("g_crate@holder@lvl_");
    ASSERT_NE(good, nullptr);
    delete good;
}

TEST_F(ObjectFactoryTest, AMakeMayReturnAnObjectTheFactoryBuilt)
{
    testing::internal::CaptureStderr();
    std::unique_ptr<GameObject> o(objects().getGameObject("wrapper", "lvl"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_NE(o, nullptr);
    // The name wrapper@lvl_ has its one underscore at the end, so nothing is split off and crate@
    // goes in front of the whole.
    EXPECT_EQ(o->getID(), "crate@wrapper@lvl_");
    EXPECT_EQ(GameObjectCollection::getSingleton().get(o->getID()), o.get());
    // The wrapper's make created no object of its own, so the crate is the single entry.
    EXPECT_EQ(GameObjectCollection::getSingleton().size(), 1u);
    // Closing the state must not free it: the engine owns it (a double free shows
    // in the sanitizer build), and nothing else is left registered.
    delete LuaManager::getSingletonPtr();
    EXPECT_EQ(GameObjectCollection::getSingleton().get(o->getID()), o.get());
}

TEST_F(ObjectFactoryTest, ScriptBuiltObjectsAndComponentsBelongToTheEngine)
{
    testing::internal::CaptureStdout();
    std::unique_ptr<GameObject> o(objects().getGameObject("placed", "lvl"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "made placed@lvl_\n");
    ASSERT_NE(o, nullptr);
    // Exact comparison works because 1.5, -2 and 300 have exact binary forms.
    EXPECT_EQ(o->getPosition().x, 1.5);
    EXPECT_EQ(o->getPosition().y, -2);
    EXPECT_EQ(o->getPosition().z, 300);
    ASSERT_NE(o->getComponent("Lumbra::ScriptComponent"), nullptr);
    EXPECT_EQ(o->getComponent("Lumbra::ScriptComponent")->getID(), "placed@lvl__script");
    // Closing the script state must not free what the engine now owns (the
    // sanitizer build catches a double free), and the engine frees it once.
    delete LuaManager::getSingletonPtr();
    // Freed explicitly, so that the object and its script component are destroyed while no script
    // state exists.
    o.reset();
}

TEST_F(ObjectFactoryTest, RendererComponentsFromScripts)
{
    // WALK has the name Walk without being defined here, FLY is unknown and gives an empty string,
    // and RISE gives what the script set. A nil for FLY would make the concatenation fail. The
    // global heroObject keeps the object reachable after the chunk ends.
    const std::string printed = lua("local o = GameObject('hero')\n"
                                    "local r = CharacterAnimationComponent('hero_renderer')\n"
                                    "r:setMesh('player.mesh')\n" // inherited from RendererComponent
                                    "r:setScale(2, 2, 2)\n"
                                    "r:setFaceRightYaw(90)\n"
                                    "r:defineAnimationState('RISE', 'Rise')\n"
                                    "print(type(r:getAnimationStateString('WALK')) .. ' ' .. "
                                    "r:getAnimationStateString('WALK'))\n"
                                    "print('[' .. r:getAnimationStateString('FLY') .. ']')\n"
                                    "print(r:getAnimationStateString('RISE'))\n"
                                    "o:addGOC(r)\n"
                                    "heroObject = o\n");
    EXPECT_EQ(printed, "string Walk\n[]\nRise\n");
    // A plain renderer too; its constructor needs the identifier.
    EXPECT_EQ(
        lua("local r = RendererComponent('plain'); r:setMesh('box.mesh'); r:setScale(1, 0, 1); "
            "local ok = pcall(function() return RendererComponent() end); print(ok)"),
        "false\n");
}

// Every new object with a body is named to the active player's body, which then
// reports their collisions (kept pending until the bodies exist).
TEST_F(ObjectFactoryTest, TheActivePlayerHearsOfCollisionsWithNewBodies)
{
    Level level("lvl");
    auto* player = new GameObject("player");
    auto* playerBody = new RigidBodyComponent("player_physics");
    player->addGOC(playerBody);
    level.setPlayerObject1(player);
    level.setActivePlayer(player);
    // The factory reaches the active player through the current level, so player, body and level
    // are linked before anything is built.
    Current::getSingleton().level = &level;
    std::unique_ptr<GameObject> withBody(objects().getGameObject("body", "lvl"));
    std::unique_ptr<GameObject> without(objects().getGameObject("crate", "lvl"));
    // Cleared before the local level goes out of scope, so the singleton keeps no pointer to a
    // destroyed level.
    Current::getSingleton().level = nullptr;
    ASSERT_NE(withBody, nullptr);
    // Just the object with a body is expected; the crate has none and must not show up.
    EXPECT_EQ(playerBody->getPendingPartners(), std::vector<GameObject*>{withBody.get()});
}
