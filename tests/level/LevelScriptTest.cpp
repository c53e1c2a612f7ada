// Levels, blocks and terrains as content scripts make them: their script classes, the factory's
// builds through each file's make, and the content a level cannot be played or placed with.
#include "tests/support/ScriptFixture.h"

#include "core/Character.h"
#include "core/Delegate.h"
#include "core/Event.h"
#include "core/GameObject.h"
#include "core/LiveObjects.h"
#include "level/Level.h"
#include "level/LevelBlock.h"
#include "level/LevelBlockTerrain.h"
#include "level/OgreLevel.h"
#include "level/OgreLevelBlock.h"
#include "level/OgreLevelBlockTerrain.h"
#include "level/OgreLevelPagingManager.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>

using namespace Lumbra;

namespace {

// Writes small Lua content files, starts the script state on them and checks what the engine makes
// of each: the identifiers passed to make, who owns the objects, and the messages printed for
// content that cannot be used. SetUp writes the files before it calls start; the tests then go
// through the object factory, through OgreLevel::build, or through an OgreLevel given its blocks
// by hand. Some make functions store their argument in the Lua global madeWith, which the C++ side
// reads back.
class LevelScriptTest : public LumbraTest::ScriptFixture {
protected:
    void SetUp() override
    {
        // Each make records the identifier it was given.
        run.write("levels/forest1.lua",
                  "forest1 = {}\n"
                  "function forest1.make(id)\n"
                  "  madeWith = id\n"
                  "  return RenderableLevel(id)\n"
                  "end\n");
        run.write("blocks/meadow.lua",
                  "meadow = {}\n"
                  "function meadow.make(id)\n"
                  "  madeWith = id\n"
                  "  return RenderableLevelBlock(id)\n"
                  "end\n");
        run.write("terrains/hills.lua",
                  "hills = {}\n"
                  "function hills.make(id)\n"
                  "  madeWith = id\n"
                  "  return RenderableLevelBlockTerrain(id)\n"
                  "end\n");
        // The good level has exactly the minimum of three blocks and the short one has one fewer,
        // so the pair marks the limit. The plain level has enough blocks, which leaves its class
        // as the reason for refusing it.
        run.write("levels/good.lua", level("good", "RenderableLevel", 3));
        run.write("levels/short.lua", level("short", "RenderableLevel", 2));
        run.write("levels/plain.lua", level("plain", "Level", 3));
        run.write("blocks/plainblock.lua",
                  "plainblock = {}\n"
                  "function plainblock.make(id)\n"
                  "  return LevelBlock(id)\n"
                  "end\n");
        // The file itself runs without error and defines its table; the failure comes only when
        // make is called.
        run.write("blocks/broken.lua",
                  "broken = {}\n"
                  "function broken.make(id) error('no block here') end\n");
        // One object added twice, next to a character.
        run.write("blocks/stack.lua",
                  "stack = {}\n"
                  "function stack.make(id)\n"
                  "  local b = RenderableLevelBlock(id)\n"
                  "  local crate = GameObject(id .. 'crate')\n"
                  "  b:addObject(crate)\n"
                  "  b:addObject(Character(id .. 'hero'))\n"
                  "  b:addObject(crate)\n"
                  "  return b\n"
                  "end\n");
        start();
    }

    // A level content file of n blocks whose first player is a plain object.
    static std::string level(const std::string& name, const std::string& type, int n)
    {
        // With n = 2 the Lua loop adds meadow twice, for b1 and b2: the second argument keeps
        // blocks of the same content apart.
        return name + " = {}\n" + "function " + name + ".make(id)\n" + "  local l = " + type +
            "(id)\n" + "  for i = 1, " + std::to_string(n) +
            " do l:addBlock('meadow', 'b' .. i) end\n" + "  l:setPlayerObject1(GameObject('p'))\n" +
            "  return l\n" + "end\n";
    }

    // Gives the identifier from the latest make that stored one, so read it straight after the
    // build in question. Lua's print ends it with a newline, which the caller has to expect.
    std::string madeWith() { return lua("print(madeWith)"); }
};

// Counts the events a level raises.
struct EventCount {
    // Counts an event of whatever type, without looking at it.
    void count(Event*) { ++total; }
    int total = 0;
};

} // namespace

TEST_F(LevelScriptTest, LoadModesAndTerrainKindsHaveTheirNumbers)
{
    // Lua's print puts tabs between its values and a newline after them, hence the shape of the
    // expected text.
    EXPECT_EQ(lua("print(Level.FRONT_TO_BACK, Level.BACK_TO_FRONT, Terrain.FRONT)"), "1\t2\t3\n");
}

TEST_F(LevelScriptTest, BothLevelClassesKeepTheirPlayers)
{
    for (const char* type : {"Level", "RenderableLevel"}) {
        // The second player is asked for again once the first is set, so a setter that filled both
        // places would be caught.
        EXPECT_EQ(lua(std::string("local l = ") + type +
                      "('lvl')\n"
                      "print(l:getPlayerObject1() == nil, l:getPlayerObject2() == nil)\n"
                      "l:setPlayerObject1(GameObject('p1'))\n"
                      "print(l:getPlayerObject1():getID(), l:getPlayerObject2() == nil)\n"
                      "l:setPlayerObject2(GameObject('p2'))\n"
                      "print(l:getPlayerObject2():getID())\n"),
                  "true\ttrue\np1\ttrue\np2\n")
            << type;
    }
}

TEST_F(LevelScriptTest, TheFactoryHandsEachMakeItsIdentifier)
{
    struct Case {
        const char* what;
        // A function rather than a finished string: the build runs inside the loop, right before
        // madeWith is read, so one case cannot overwrite another's global.
        std::function<std::string()> build; // the built object's identifier
        const char* expected;
    };
    const Case cases[] = {
        {"level",
         [this] {
             // The built level is deleted when the lambda returns and only its identifier gets
             // out. After a failed build the cast of null gives null, so the check fails and an
             // empty string is returned instead of a crash.
             std::unique_ptr<Level> l(objects().getLevel("forest1", "testLevel"));
             EXPECT_NE(dynamic_cast<OgreLevel*>(l.get()), nullptr);
             return l ? l->getID() : "";
         },
         "forest1@testLevel_"},
        {"block, identifier as given",
         [this] {
             std::unique_ptr<LevelBlock> b(objects().getLevelBlock("meadow", "LV_x@b1_", false));
             EXPECT_NE(dynamic_cast<OgreLevelBlock*>(b.get()), nullptr);
             return b ? b->getID() : "";
         },
         "LV_x@b1_"},
        {"block, identifier composed",
         [this] {
             // With true the content name is worked in after the prefix: meadow and LV_b1_ give
             // LV_meadow@b1_. With false, as above, the identifier passes through unchanged.
             std::unique_ptr<LevelBlock> b(objects().getLevelBlock("meadow", "LV_b1_", true));
             return b ? b->getID() : "";
         },
         "LV_meadow@b1_"},
        {"terrain",
         [this] {
             // Terrains take no such flag and are composed here: hills and blk_t_ give
             // blk_hills@t_.
             std::unique_ptr<LevelBlockTerrain> t(
                 objects().getLevelBlockTerrain("hills", "blk_t_"));
             EXPECT_NE(dynamic_cast<OgreLevelBlockTerrain*>(t.get()), nullptr);
             return t ? t->getID() : "";
         },
         "blk_hills@t_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.build(), c.expected) << c.what;
        // Shows that the identifier is complete before make runs: the composed block's make
        // receives LV_meadow@b1_, not LV_b1_.
        EXPECT_EQ(madeWith(), std::string(c.expected) + "\n") << c.what;
    }
}

TEST_F(LevelScriptTest, ObjectsAddedToABlockArriveAsTheEngineObjects)
{
    std::unique_ptr<LevelBlock> block(objects().getLevelBlock("stack", "stack@lvl_", false));
    ASSERT_NE(block, nullptr);
    // A copy of the list, so the addresses can still be looked up after the block is gone; by then
    // they must not be dereferenced.
    const auto objects = block->getObjects();
    ASSERT_EQ(objects.size(), 3u);
    // The crate keeps both its entries, in the order they were added. The block's end must
    // therefore delete it once, not once per entry.
    EXPECT_EQ(objects[0], objects[2]);
    EXPECT_EQ(objects[0]->getID(), "stack@lvl_crate");
    auto* hero = dynamic_cast<Character*>(objects[1]);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getID(), "stack@lvl_hero");
    // The engine owns them now: the script state's end leaves them, the block's end takes them.
    delete LuaManager::getSingletonPtr();
    EXPECT_TRUE(LiveObjects::contains(objects[0]));
    EXPECT_TRUE(LiveObjects::contains(objects[1]));
    block.reset();
    EXPECT_FALSE(LiveObjects::contains(objects[0]));
    EXPECT_FALSE(LiveObjects::contains(objects[1]));
}

TEST_F(LevelScriptTest, OnlyARenderableLevelOfAtLeastThreeBlocksIsBuilt)
{
    struct Case {
        const char* name;
        std::string output; // empty: built
    };
    const Case cases[] = {
        {"good", ""},
        {"short",
         "OgreLevel::build : levels/short.lua: the level short@testLevel_ has 2 block(s); "
         "a level needs at least 3\n"},
        {"plain",
         "OgreLevel::build : levels/plain.lua: plain.make returns a Level, but only a "
         "RenderableLevel can be played\n"},
        {"nosuch",
         "OgreLevel::build : levels/nosuch.lua: no level was built from \"nosuch\" (the "
         "file is missing or broken)\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        // The name picks the file, while the messages may show the composed identifier: short and
        // testLevel read levels/short.lua but report short@testLevel_.
        std::unique_ptr<OgreLevel> built(OgreLevel::build(c.name, "testLevel"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.name;
        // A message and a level exclude each other: build either prints why it refused and returns
        // null, or stays silent and returns the level.
        EXPECT_EQ(built != nullptr, c.output.empty()) << c.name;
    }
}

TEST_F(LevelScriptTest, ABlockThatCannotBePlacedIsNotLoaded)
{
    // This level gets no scene and no player; loading a block works without them.
    OgreLevel level("lvl");
    // All four share the second argument, so their identifiers differ by content name alone, as in
    // plainblock@lvl_. Adding nosuch succeeds although it has no file: that comes out only on
    // loading.
    for (const char* file : {"plainblock", "nosuch", "broken", "meadow"})
        level.addBlock(file, "lvl");
    EventCount loaded;
    level.addEventListenerForAll(Delegate::fromMethod<EventCount>(&loaded, &EventCount::count));
    struct Case {
        const char* id;
        std::string output;
        bool loads;
    };
    // The identifier other@lvl_ was not added to the level, so it is refused before any file is
    // named, unlike nosuch@lvl_.
    const Case cases[] = {
        {"plainblock@lvl_",
         "OgreLevel::loadBlock : blocks/plainblock.lua: plainblock.make returns a LevelBlock, but "
         "only a RenderableLevelBlock can be placed\n",
         false},
        {"nosuch@lvl_",
         "OgreLevel::loadBlock : blocks/nosuch.lua: no level block was built for nosuch@lvl_ (the "
         "file is missing or broken); the level goes on without it\n",
         false},
        {"broken@lvl_",
         "OgreLevel::loadBlock : blocks/broken.lua: no level block was built for broken@lvl_ (the "
         "file is missing or broken); the level goes on without it\n",
         false},
        {"other@lvl_", "OgreLevel::loadBlock : lvl has no block other@lvl_\n", false},
        // Placed all the same, with a word about its missing ground.
        {"meadow@lvl_",
         "OgreLevel::loadBlock : blocks/meadow.lua: the block meadow@lvl_ has no terrain: it has "
         "no ground\n",
         true},
    };
    for (const Case& c : cases) {
        // The counter runs on through all cases, so each one looks at the difference.
        const int before = loaded.total;
        testing::internal::CaptureStdout();
        // Error output is captured only to be dropped; the comparison covers standard output.
        testing::internal::CaptureStderr();
        LevelBlock* block = level.loadBlock(c.id);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.id;
        EXPECT_EQ(block != nullptr, c.loads) << c.id;
        EXPECT_EQ(loaded.total - before, c.loads ? 1 : 0) << c.id;
        // For a refused block both sides are null, so nothing half built stays behind in the
        // level's list.
        EXPECT_EQ(level.getLoadedBlock(c.id), block) << c.id;
    }
    // Of the five identifiers tried, only meadow@lvl_ remains loaded.
    EXPECT_EQ(level.getNumberOfLoadedBlocks(), 1);
}

TEST_F(LevelScriptTest, ThePagerLoadsNothingOfALevelTooShort)
{
    OgreLevel level("lvl");
    level.addBlock("meadow", "b1");
    level.addBlock("meadow", "b2");
    // The pager is given the level's address, so it is declared after the level and destroyed
    // before it.
    OgreLevelPagingManager pager(&level);
    testing::internal::CaptureStdout();
    pager.start();
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "OgreLevelPagingManager::start : the level lvl has 2 block(s); a level needs at least "
        "3: nothing is loaded\n");
    EXPECT_EQ(level.getNumberOfLoadedBlocks(), 0);
    // The index is still -1, its value before the first load: start gives up at once rather than
    // loading the two blocks it has.
    EXPECT_EQ(level.getBlockIndex(), -1);
}
