/*
 * Checks what LuaManager does on construction: it runs config.lua, loads the content folders named
 * there, registers the content names with the factory, and throws if config.lua itself is
 * unusable. Each test therefore writes its files first and creates the manager afterwards, mostly
 * through start(). Manager and configuration are singletons that outlive the test body, so
 * TearDown() deletes them to give the next test a fresh start. BrokenConfigTest shares the fixture
 * but creates the manager itself, because it expects the exception.
 */
#include "tests/support/RunFolder.h"

#include "base/Config.h"
#include "script/LuaManager.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/ObjectFactory.h"

#include <OGRE/OgreException.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

using namespace Lumbra;
using LumbraTest::RunFolder;
using testing::HasSubstr;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

class LuaManagerTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Null when start-up failed or did not happen, and deleting null does nothing.
        delete LuaManager::getSingletonPtr();
        delete Config::getSingletonPtr();
        if (factory) {
            // The implementation is reached through the factory, so it has to go first.
            delete factory->imp;
            delete factory;
        }
    }

    // Starts the manager in the run folder; returns what it printed on stderr.
    std::string start()
    {
        // Has to exist before the manager, whose constructor already registers names.
        factory = new ObjectFactory(new LuaObjectFactoryImp());
        CaptureStderr();
        // The pointer is not kept, as the singleton gives access to it and TearDown() deletes it.
        // An exception here would leave the capture open.
        new LuaManager();
        return GetCapturedStderr();
    }

    LuaObjectFactoryImp& names() { return *static_cast<LuaObjectFactoryImp*>(factory->imp); }

    std::string globalField(const std::string& table, const std::string& field)
    {
        lua_State* L = LuaManager::getSingleton().state;
        // For a and kind this runs "return a and a.kind", so a missing table yields nil and then
        // an empty string instead of a Lua error.
        const std::string code = "return " + table + " and " + table + "." + field;
        EXPECT_EQ(luaL_dostring(L, code.c_str()), 0);
        // Copied before the pop, since Lua may free the text once it is off the stack.
        std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return value;
    }

    RunFolder run;
    ObjectFactory* factory = nullptr;
};

// The kind tells which file defined the table last. Returning nil from make is enough here, as
// these tests build no objects.
std::string table(const std::string& name, const std::string& kind)
{
    return name + " = { kind = '" + kind + "' }\nfunction " + name + ".make(id) return nil end\n";
}

} // namespace

TEST_F(LuaManagerTest, LoadsEveryContentFolderInOrderAndRegistersNames)
{
    run.write("config.lua", LumbraTest::configScript());
    // Written before a.lua, so the expected order "a", "b" cannot come from the order of writing.
    run.write("objects/b.lua", table("b", "object"));
    run.write("objects/a.lua", table("a", "object"));
    run.write("objects/broken.lua", "broken = { make = function( }\n");
    run.write("objects/notes.txt", "not lua at all");
    run.mkdir("blocks"); // empty folder
    run.write("levels/a.lua", table("a", "level"));
    // no terrains/ folder at all

    const std::string errors = start();

    // The file with the syntax error keeps its name in the list, while notes.txt is left out for
    // its extension.
    EXPECT_EQ(names().getGameObjectNames(), (std::vector<std::string>{"a", "b", "broken"}));
    EXPECT_TRUE(names().getLevelBlockTerrainNames().empty());
    EXPECT_TRUE(names().getLevelBlockNames().empty());
    EXPECT_EQ(names().getLevelNames(), (std::vector<std::string>{"a"}));
    // A syntax error is reported with its file and loading goes on.
    EXPECT_THAT(errors, HasSubstr("status=1, objects/broken.lua:1:"));
    // Looks for a second "status=" behind the first. Finding none means that neither the empty
    // folder nor the absent one added such a line.
    EXPECT_EQ(errors.find("status=", errors.find("status=") + 1), std::string::npos);
    // The same name in two folders: the level file ran last and owns the table.
    EXPECT_EQ(globalField("a", "kind"), "level");
    EXPECT_EQ(globalField("b", "kind"), "object");
}

TEST_F(LuaManagerTest, AnExtensionOfAnotherLengthIsReportedAndStillGivesTheName)
{
    run.write("config.lua", LumbraTest::configScript(".luax"));
    run.write("objects/thing.luax", "x = 1\n");
    run.write("objects/other.lua", "y = 1\n");
    const std::string errors = start();
    EXPECT_THAT(
        errors,
        HasSubstr(
            "config.lua: GAMEOBJECT_FILEEXTENSION \".luax\" should be a dot and three characters"));
    // The whole extension has to be cut off: removing a fixed four characters from "thing.luax"
    // would leave "thing.".
    EXPECT_EQ(names().getGameObjectNames(), (std::vector<std::string>{"thing"}));
}

TEST_F(LuaManagerTest, ConfigurationKeysAndScriptFunctions)
{
    run.write("config.lua",
              LumbraTest::configScript() +
                  "getConfig():define('K', 'first')\n"
                  "getConfig():define('K', 'second')\n"
                  "print('from config ' .. getConfig():get('K') .. '|' .. getConfig():get('NOPE') "
                  ".. '|')\n");
    CaptureStdout();
    start();
    const std::string out = GetCapturedStdout();
    // The second define replaced the first, and the unknown key gave an empty string, hence
    // nothing between the two bars.
    EXPECT_THAT(out, HasSubstr("from config second||\n"));
    Config& config = Config::getSingleton();
    EXPECT_EQ(config.get("GAMEOBJECT_DIRECTORY"), "objects/");
    const size_t before = config.getValues().size();
    EXPECT_EQ(config.get("NEVER_DEFINED"), "");
    // Reading an unknown key must not add it, as the index operator of a std::map would.
    EXPECT_EQ(config.getValues().size(), before);
    config.define("NEVER_DEFINED", "now");
    EXPECT_EQ(config.get("NEVER_DEFINED"), "now");
}

TEST_F(LuaManagerTest, RunGameObjectFileRereadsOneFile)
{
    run.write("config.lua", LumbraTest::configScript());
    run.write("objects/crate.lua", table("crate", "v1"));
    start();
    // Changed on disk after loading, so "v2" can only appear if the file is read again.
    run.write("objects/crate.lua", table("crate", "v2"));
    LuaManager::getSingleton().runGameObjectFile("crate");
    EXPECT_EQ(globalField("crate", "kind"), "v2");

    CaptureStderr();
    LuaManager::getSingleton().runGameObjectFile("missing");
    // Unlike a missing config.lua, a missing object file is only reported and does not throw.
    EXPECT_THAT(GetCapturedStderr(), HasSubstr("status=1, cannot open objects/missing.lua"));
}

struct BrokenConfig {
    const char* name;
    const char* script; // nullptr: no config.lua at all
    const char* message;
};

void PrintTo(const BrokenConfig& c, std::ostream* os)
{
    *os << c.name;
}

class BrokenConfigTest : public LuaManagerTest, public testing::WithParamInterface<BrokenConfig> {};

TEST_P(BrokenConfigTest, EndsStartUpWithAClearMessage)
{
    const BrokenConfig& c = GetParam();
    if (c.script)
        run.write("config.lua", c.script);
    // Set up by hand instead of with start(), so that the capture is also closed when the
    // constructor throws.
    factory = new ObjectFactory(new LuaObjectFactoryImp());
    CaptureStderr();
    // Stays empty if nothing is thrown, and then the check of the message fails.
    std::string description;
    try {
        new LuaManager();
    } catch (const Ogre::Exception& e) {
        description = e.getDescription();
    }
    const std::string errors = GetCapturedStderr();
    // The first error, with its file and line, comes first in what the error box shows.
    EXPECT_EQ(description.rfind(c.message, 0), 0u) << description;
    EXPECT_THAT(errors, HasSubstr("status=1, "));
    // The failed constructor must not leave the singleton pointing at a dead manager, which
    // TearDown() would delete again.
    EXPECT_EQ(LuaManager::getSingletonPtr(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenConfigTest,
    testing::Values(
        BrokenConfig{"SyntaxError", "config = {\nfunction config.make() return 0 end\n",
                     "config.lua:2: '(' expected near 'config'"},
        BrokenConfig{"Missing", nullptr, "cannot open config.lua"},
        BrokenConfig{"NoTable", "x = 1\n", "config.lua does not define the table \"config\""},
        BrokenConfig{"NoMake", "config = {}\n",
                     "config.lua: the table \"config\" has no function \"make\""},
        BrokenConfig{"MakeFails", "config = {}\nfunction config.make() error('boom') end\n",
                     "config.lua:2: boom"},
        BrokenConfig{"MakeReturnsText", "config = {}\nfunction config.make() return 'x' end\n",
                     "config.lua: config.make() must return a number"}),
    [](const testing::TestParamInfo<BrokenConfig>& info) { return std::string(info.param.name); });
