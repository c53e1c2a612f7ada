// Broken content and configuration as a level designer makes it: each mistake
// gives one line that names the file or key and what is wrong, and the game
// still starts with what it can load.
#include "tests/support/ScriptFixture.h"

#include "core/GameObject.h"
#include "core/GameObjectCollection.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace Lumbra;
using testing::HasSubstr;
using testing::Not;

namespace {

// config.lua with every copy of one line replaced (or dropped when the new line is empty).
std::string configWith(const std::string& line, const std::string& replacement)
{
    std::string config = LumbraTest::configScript();
    // If the wanted line is not in the usual script, the config would come back unbroken and its
    // case would test nothing, so that is reported here.
    EXPECT_NE(config.find(line), std::string::npos) << line;
    // Searching resumes behind the inserted text, so a replacement that contains the line is not
    // matched again. When the line is dropped, the search resumes at the same position, where the
    // following text has moved up. The line itself must not be empty: an empty one is found at
    // every position and the loop would not end.
    for (size_t at = config.find(line); at != std::string::npos;
         at = config.find(line, at + replacement.size()))
        config.replace(at, line.size(), replacement);
    return config;
}

// 262144 different constants: one more than a Lua 5.1 function can hold.
std::string tooManyConstants()
{
    std::string body = "local t = {";
    // Equal numbers share one slot in Lua's constant table, so all entries must differ: i = 0
    // gives 0.5, i = 1 gives 1.5, and the last one is 262144.5.
    for (int i = 0; i < 262145; ++i)
        body += std::to_string(i) + ".5,";
    return body + "}\n";
}

// One row of the table: what to put in the run folder, and what start-up must then report and
// load.
struct BrokenContent {
    // Becomes part of the gtest name, so it has to be unique and made of letters and digits only.
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // written besides a good "crate"
    std::string config; // empty: the usual one
    // Matched as substrings in any order, so an entry may stop before the part of a message that
    // does not matter, as the one for big.lua does.
    std::vector<std::string> lines; // each expected on standard error
    // Compared as a whole list, so order and count matter. An empty list also means that no crate
    // can be built.
    std::vector<std::string> loaded; // game object names expected
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const BrokenContent& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kCrate = "crate = {}\nfunction crate.make(id) return GameObject(id) end\n";
// Has to match the usual script to the character, indent included. The newline is part of it, so
// replacing it with nothing removes the whole line.
const std::string kCrateLine = "  c:define('GAMEOBJECT_DIRECTORY', 'objects/')\n";

std::vector<BrokenContent> cases()
{
    return {
        {"Precompiled",
         {{"objects/bin.lua", "\x1bLua\x51\x00\x01\x04\x08\x04\x08\x00garbage"}},
         "",
         {"status=1, objects/bin.lua: precompiled Lua is not loaded"},
         {"bin", "crate"}},
        {"ConstantTableOverflow",
         {{"objects/big.lua", tooManyConstants()}},
         "",
         {"status=1, objects/big.lua: "},
         {"big", "crate"}},
        {"ErrorWithoutText",
         {{"objects/odd.lua", "error({})\n"}},
         "",
         {"status=1, objects/odd.lua: (error with no message)"},
         {"crate", "odd"}},
        {"HostCallsAreNotThere",
         {{"objects/quit.lua", "local t = os.time() + os.clock()\nos.exit(3)\n"},
          {"objects/run.lua", "os.execute('touch ran')\n"},
          {"objects/env.lua", "local home = os.getenv('HOME')\n"}},
         "",
         {"status=1, objects/quit.lua:2: attempt to call field 'exit' (a nil value)",
          "status=1, objects/run.lua:1: attempt to call field 'execute' (a nil value)",
          "status=1, objects/env.lua:1: attempt to call field 'getenv' (a nil value)"},
         {"crate", "env", "quit", "run"}},
        {"SpaceInName",
         {{"objects/my crate.lua", "print('ran')\n"}},
         "",
         {"objects/my crate.lua: \"my crate\" cannot name a content file"},
         {"crate"}},
        {"LettersBeyondAscii",
         {{"objects/h\xc3\xa9ros.lua", "print('ran')\n"}},
         "",
         {"objects/h\xc3\xa9ros.lua: \"h\xc3\xa9ros\" cannot name a content file"},
         {"crate"}},
        {"LeadingDigitAndKeyword",
         {{"objects/1up.lua", "x = 1\n"}, {"objects/end.lua", "x = 1\n"}},
         "",
         {"objects/1up.lua: \"1up\" cannot name", "objects/end.lua: \"end\" cannot name"},
         {"crate"}},
        {"MissingFolder",
         {},
         configWith("'LEVEL_DIRECTORY', 'levels/'", "'LEVEL_DIRECTORY', 'nowhere/'"),
         {"config.lua: LEVEL_DIRECTORY names the folder \"nowhere/\", which does not exist"},
         {"crate"}},
        {"NoTrailingSlash",
         {},
         configWith(kCrateLine, "  c:define('GAMEOBJECT_DIRECTORY', 'objects')\n"),
         {"config.lua: GAMEOBJECT_DIRECTORY \"objects\" must end with \"/\"; using \"objects/\""},
         {"crate"}},
        // Without its directory a kind loads nothing; the run folder itself is never scanned.
        {"MissingDirectoryKey",
         {{"stray.lua", "print('the run folder was scanned')\n"}},
         configWith(kCrateLine, ""),
         {"config.lua: GAMEOBJECT_DIRECTORY is not defined: its content is not loaded"},
         {}},
        {"MissingExtensionKey",
         {},
         configWith("  c:define('GAMEOBJECT_FILEEXTENSION', '.lua')\n", ""),
         {"config.lua: GAMEOBJECT_FILEEXTENSION is not defined: its content is not loaded"},
         {}},
    };
}

// The fixture already brings testing::Test with it, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ContentErrorsTest : public LumbraTest::ScriptFixture,
                          public testing::WithParamInterface<BrokenContent> {};

TEST_P(ContentErrorsTest, OneLineNamesTheFileOrKeyAndTheGameStarts)
{
    const BrokenContent& c = GetParam();
    // A good file is present in every case, so its loading shows that a mistake elsewhere does not
    // stop the rest.
    writeObject("crate", kCrate);
    for (const auto& file : c.files)
        run.write(file.first, file.second);
    // The content prints while it is being loaded, so the capture has to surround start(), which
    // itself hands back only the error text.
    testing::internal::CaptureStdout();
    const std::string errors = start(c.config.empty() ? LumbraTest::configScript() : c.config);
    const std::string printed = testing::internal::GetCapturedStdout();

    for (const std::string& line : c.lines)
        EXPECT_THAT(errors, HasSubstr(line));
    // The files with a space or a non-ASCII letter in their name print this word, so finding it
    // would mean that a rejected file was executed.
    EXPECT_THAT(printed, Not(HasSubstr("ran")));
    // Printed by stray.lua, which lies directly in the run folder. It would show up if a missing
    // directory key were taken as an empty path.
    EXPECT_THAT(printed, Not(HasSubstr("scanned")));
    std::vector<std::string> loaded = objects().getGameObjectNames();
    EXPECT_EQ(loaded, c.loaded);
    if (!c.loaded.empty()) {
        // The caller owns what getGameObject returns, hence the unique_ptr.
        std::unique_ptr<GameObject> crate(objects().getGameObject("crate", "lvl"));
        EXPECT_NE(crate, nullptr);
    }
}

// The generator turns the row's name into the test's suffix, such as
// Cases/ContentErrorsTest.…/Precompiled, where gtest would otherwise use the row's index.
INSTANTIATE_TEST_SUITE_P(Cases, ContentErrorsTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<BrokenContent>& info) {
                             return std::string(info.param.name);
                         });

class ScriptErrorsTest : public LumbraTest::ScriptFixture {};

TEST_F(ScriptErrorsTest, PrintTakesAnyValuesAndTheFileGoesOn)
{
    writeObject("talk", "print('speed', 3, nil, true)\nprint()\nprint('after')\n");
    testing::internal::CaptureStdout();
    const std::string errors = start();
    // Arguments are joined by tabs, nil and true appear as words, and a print without arguments
    // still ends a line.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "speed\t3\tnil\ttrue\n\nafter\n");
    EXPECT_THAT(errors, Not(HasSubstr("status=")));
}

// A make that asks for a name being built fails as a whole: one line, none
// returned, and nothing that its nested requests built stays registered.
TEST_F(ScriptErrorsTest, RecursionFailsTheWholeRequest)
{
    writeObject("crate", kCrate);
    // The object o already exists when the nested request fails, so this covers cleaning up after
    // a make that had begun to build.
    writeObject("selfish",
                "selfish = {}\n"
                "function selfish.make(id)\n"
                "  local o = GameObject(id)\n"
                "  getObjectFactory():getGameObject('selfish', id)\n"
                "  return o\n"
                "end\n");
    // outer -> inner -> outer, after each has built a crate.
    writeObject("outer",
                "outer = {}\n"
                "function outer.make(id)\n"
                "  getObjectFactory():getGameObject('crate', 'o')\n"
                "  return getObjectFactory():getGameObject('inner', id)\n"
                "end\n");
    writeObject("inner",
                "inner = {}\n"
                "function inner.make(id)\n"
                "  getObjectFactory():getGameObject('crate', 'i')\n"
                "  return getObjectFactory():getGameObject('outer', id)\n"
                "end\n");
    start();
    struct Case {
        const char* name;
        const char* chain;
    };
    // A chain runs from the outermost request to the name that repeats, and the file is that of
    // the outermost one.
    for (const Case& c : {Case{"selfish", "objects/selfish.lua: selfish -> selfish: "},
                          Case{"outer", "objects/outer.lua: outer -> inner -> outer: "}}) {
        testing::internal::CaptureStderr();
        GameObject* o = objects().getGameObject(c.name, "lvl");
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(o, nullptr) << c.name;
        EXPECT_THAT(printed, HasSubstr(c.chain));
        EXPECT_THAT(printed, HasSubstr("endless recursion"));
        // For outer three requests are nested, yet only the outermost may report: one newline in
        // total.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        // Covers the crates 'o' and 'i' as well as the object that selfish.make had built. It is
        // checked in each round, so the second case starts from an empty collection.
        EXPECT_EQ(GameObjectCollection::getSingleton().size(), 0u) << c.name;
    }
    // The factory is usable afterwards.
    std::unique_ptr<GameObject> crate(objects().getGameObject("crate", "lvl"));
    // Fails if the names being built were not forgotten after the error.
    EXPECT_NE(crate, nullptr);
}

// Content may call the collector: nothing the engine owns is freed by it (the
// sanitizer build reports a use after free otherwise).
TEST_F(ScriptErrorsTest, TheCollectorNeverFreesWhatTheEngineOwns)
{
    start();
    testing::internal::CaptureStderr();
    // The component stays in the global c, while the only Lua reference to the object is dropped
    // before the collector is called. Using c afterwards touches memory that would be gone if the
    // collector had freed the object and its component. Asking for 'count' still has to work.
    EXPECT_EQ(lua("local o = GameObject('x')\n"
                  "c = LuaScriptComponent('x_script')\n"
                  "o:addGOC(c)\n"
                  "o = nil\n"
                  "collectgarbage()\n"
                  "collectgarbage('restart')\n"
                  "collectgarbage('collect')\n"
                  "c:addLuaEventListener('Lumbra::FrameEvent::NEW_FRAME', function() end)\n"
                  "print(collectgarbage('count') > 0)\n"),
              "true\n");
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                HasSubstr("collectgarbage(\"collect\") is ignored"));
}

// A script that kept a reference to something the engine has destroyed gets a
// script error, for the object called and for an object passed along.
TEST_F(ScriptErrorsTest, DestroyedObjectsGiveAScriptError)
{
    // Both references go into globals, so they outlive make and the deletion of the object.
    writeObject("keeper",
                "keeper = {}\n"
                "function keeper.make(id)\n"
                "  local o = GameObject(id)\n"
                "  kept = LuaScriptComponent(id .. '_script')\n"
                "  o:addGOC(kept)\n"
                "  keptObject = o\n"
                "  return o\n"
                "end\n");
    start();
    delete objects().getGameObject("keeper", "lvl");
    // The three calls use a destroyed component, a destroyed object, and a destroyed component
    // passed to a living object. pcall turns each error into a false and its message, so the
    // script reaches the next call.
    EXPECT_EQ(
        lua("local ok, e = pcall(function() kept:addLuaEventListener('t', function() end) end)\n"
            "print(ok, e)\n"
            "ok, e = pcall(function() return keptObject:getID() end)\n"
            "print(ok, e)\n"
            "ok, e = pcall(function() GameObject('other'):addGOC(kept) end)\n"
            "print(ok, e)\n"),
        "false\tthis component has been destroyed by the engine; it can no longer be used\n"
        "false\tthis game object has been destroyed by the engine; it can no longer be used\n"
        "false\tthis component has been destroyed by the engine; it can no longer be used\n");
}

} // namespace
