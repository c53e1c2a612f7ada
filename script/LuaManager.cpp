/*
 * Owns the Lua state and runs the configuration and content scripts in it. The constructor opens
 * and narrows the libraries, stops the collector and sets the quit hook before any script runs;
 * then it registers the classes, loads config.lua and runs the content files, which need both.
 * Scripts go through runFile, which leaves the stack as it was and keeps the error text in
 * lastFileError. rerunFile builds on that to put a global back when the new run fails.
 */
#include "script/LuaManager.h"

#include "base/Config.h"
#include "base/HostSystem.h"
#include "base/Log.h"
#include "script/CoreBindings.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/ObjectFactory.h"
#include "script/ScriptBindings.h"

#include <OGRE/OgreException.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#include <luabind/luabind.hpp>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

template <>
Lumbra::LuaManager* Ogre::Singleton<Lumbra::LuaManager>::msSingleton = nullptr;

namespace Lumbra {

namespace {
std::vector<LuaManager::Bindings>& addedBindings()
{
    // Built on first use, so addBindings works even when called while other static objects are
    // still being initialised.
    static std::vector<LuaManager::Bindings> list;
    return list;
}

// How often (in virtual machine instructions) running scripts look at the quit flag.
const int kQuitCheckInterval = 10000;

// "file:line:" of the Lua code running at level, or "" for none.
std::string where(lua_State* L, int level)
{
    // Level 0 is the running function and level 1 its caller. For a C function currentline is -1,
    // so the result is empty.
    lua_Debug ar;
    if (lua_getstack(L, level, &ar) && lua_getinfo(L, "Sl", &ar) && ar.currentline > 0)
        return std::string(ar.short_src) + ":" + std::to_string(ar.currentline) + ":";
    return std::string();
}

// A script that never ends must not keep the game from quitting.
void quitHook(lua_State* L, lua_Debug*)
{
    if (!HostSystem::quitRequested())
        return;
    const std::string position = where(L, 0);
    lua_pushstring(L,
                   (position.empty() ? std::string() : position + " ")
                       .append("interrupted: the game is quitting")
                       .c_str());
    // The error unwinds to the nearest protected call. A script that catches it with pcall gets it
    // again after another kQuitCheckInterval instructions, as long as the quit request stands.
    lua_error(L);
}

// The collector stays stopped: the engine owns what scripts build, and a
// collection would free objects the engine still uses. Only "count" is served.
int guardedCollectGarbage(lua_State* L)
{
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "count") == 0) {
        // LUA_GCCOUNT gives whole kilobytes and LUA_GCCOUNTB the bytes left over: 300 and 512 make
        // 300.5.
        lua_pushnumber(L, lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0);
        return 1;
    }
    static bool told = false;
    if (!told) {
        told = true;
        Log::error() << where(L, 1) << " collectgarbage(\"" << option
                     << "\") is ignored: the engine owns what scripts build and the collector "
                        "stays stopped";
    }
    // Lua's own collectgarbage also gives 0 after a full collection, so scripts that use the
    // result still get a number.
    lua_pushnumber(L, 0);
    return 1;
}

// Content tells time and nothing more of the host: no ending the game, running commands,
// touching files by name or reading the environment.
void keepOnlyClocks(lua_State* L)
{
    lua_getglobal(L, "os");
    lua_newtable(L);
    for (const char* name : {"clock", "date", "difftime", "time"}) {
        // Here -2 is the old os table. Once the function is pushed, -2 in the next line is the new
        // table.
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_setglobal(L, "os");
    lua_pop(L, 1);
}

// Accepts "door_2"; refuses "", "2door", "my-door" and "end".
bool isLuaIdentifier(const std::string& name)
{
    static const char* const reserved[] = {
        "and", "break",    "do",     "else", "elseif", "end",   "false",
        "for", "function", "if",     "in",   "local",  "nil",   "not",
        "or",  "repeat",   "return", "then", "true",   "until", "while"};
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    // As an unsigned char the value is valid for isalnum. The 0x80 test refuses bytes that some
    // locales count as letters but Lua source should not rely on.
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_') || c >= 0x80)
            return false;
    return std::none_of(std::begin(reserved), std::end(reserved),
                        [&](const char* word) { return name == word; });
}

void configLine(const std::string& text)
{
    Log::error() << "config.lua: " << text;
}
} // namespace

void LuaManager::addBindings(Bindings bindings)
{
    // Call this before the LuaManager is constructed, because its constructor runs the list. A
    // function added twice is run once, and the order of adding is kept.
    std::vector<Bindings>& list = addedBindings();
    if (std::find(list.begin(), list.end(), bindings) == list.end())
        list.push_back(bindings);
}

void LuaManager::registerBindings()
{
    // The core classes come first because luabind needs a base class registered before the classes
    // derived from it.
    CoreBindings::registerClasses(state);
    ScriptBindings::registerClasses(state);
    for (Bindings bindings : addedBindings())
        bindings(state);
}

LuaManager::LuaManager()
{
    state = luaL_newstate();
    luabind::open(state);
    luaL_openlibs(state);
    keepOnlyClocks(state);
    // Objects made by scripts belong to the engine: nothing may ever be collected.
    lua_gc(state, LUA_GCSTOP, 0);
    // This must follow luaL_openlibs, which would otherwise put the standard function back in
    // place of the guarded one.
    lua_register(state, "collectgarbage", &guardedCollectGarbage);
    lua_sethook(state, &quitHook, LUA_MASKCOUNT, kQuitCheckInterval);
    try {
        registerBindings();
        loadConfiguration();
        if (!HostSystem::quitRequested())
            loadContentDirectories();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the state has to be closed here.
        lua_close(state);
        state = nullptr;
        throw;
    }
}

LuaManager::~LuaManager()
{
    if (state)
        lua_close(state);
    state = nullptr;
}

int LuaManager::reportErrors(lua_State* L, int status)
{
    // On failure exactly one value, the error, is taken off the stack. On status 0 the stack is
    // not touched.
    if (status != 0) {
        const char* message = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
        Log::error() << "status=" << status << ", "
                     << (message ? message : "(error with no message)");
        lua_pop(L, 1);
    }
    return status;
}

int LuaManager::loadSource(lua_State* L, const std::string& path)
{
    // Precompiled chunks skip the parser's checks, and a broken one can crash
    // the virtual machine: content is loaded from source only.
    char first = 0;
    // LUA_SIGNATURE begins with the escape character, which no Lua source starts with. The pushed
    // text and the status 1 look to callers like a failed luaL_loadfile. An empty or unreadable
    // file fails the get and is left to luaL_loadfile.
    if (std::ifstream(path, std::ios::binary).get(first) && first == LUA_SIGNATURE[0]) {
        lua_pushstring(L, "precompiled Lua is not loaded; give the Lua source instead");
        return 1;
    }
    return luaL_loadfile(L, path.c_str());
}

// For the path "a.lua", the message "a.lua:3: oops" stays as it is and "not enough memory" becomes
// "a.lua: not enough memory". The 12 is the length of "cannot open " and of "cannot read ".
std::string LuaManager::naming(const std::string& path, const std::string& message)
{
    // Some of Lua's own messages ("not enough memory", "constant table overflow")
    // and error values that are not text do not name the file.
    if (message.compare(0, path.size() + 1, path + ":") == 0 ||
        message.compare(0, 12 + path.size(), "cannot open " + path) == 0 ||
        message.compare(0, 12 + path.size(), "cannot read " + path) == 0)
        return message;
    return path + ": " + message;
}

int LuaManager::runFile(const std::string& path)
{
    // Cleared first, so that after a success lastFileError is empty and after a failure it belongs
    // to this run.
    lastFileError.clear();
    int status = loadSource(state, path);
    if (status == 0)
        status = lua_pcall(state, 0, 0, 0);
    if (status == 0)
        return 0;
    // The text is copied before the pop, since Lua guarantees the pointer only while the value is
    // on the stack. It is then pushed again in its named form because reportErrors logs and pops
    // the top value. The caller gets 1 for a failure, whatever status Lua gave.
    const std::string message =
        naming(path, lua_isstring(state, -1) ? lua_tostring(state, -1) : "(error with no message)");
    lua_pop(state, 1);
    lastFileError = message;
    lua_pushstring(state, message.c_str());
    return reportErrors(state, 1);
}

bool LuaManager::rerunFile(const std::string& path, const std::string& keep, std::string& error)
{
    // Only the one value before the latest rerun is kept.
    const auto previous = kept.find(keep);
    if (previous != kept.end()) {
        luaL_unref(state, LUA_REGISTRYINDEX, previous->second);
        kept.erase(previous);
    }
    // An undefined global is kept too: luaL_ref turns nil into a special reference that reads back
    // as nil, so restoring it removes whatever the failed run defined. What is kept is a reference
    // to the same table, not a copy of its fields.
    lua_getglobal(state, keep.c_str());
    kept[keep] = luaL_ref(state, LUA_REGISTRYINDEX);
    if (runFile(path) == 0) {
        error.clear();
        return true;
    }
    error = lastFileError;
    restoreKept(keep);
    return false;
}

// The reference stays in the registry until the next rerunFile with this name, so restoring again
// gives the same value, also after a rerun that succeeded.
void LuaManager::restoreKept(const std::string& keep)
{
    const auto value = kept.find(keep);
    if (value == kept.end())
        return;
    lua_rawgeti(state, LUA_REGISTRYINDEX, value->second);
    lua_setglobal(state, keep.c_str());
}

void LuaManager::runGameObjectFile(const std::string& name)
{
    Config* config = Config::getSingletonPtr();
    if (!config)
        return;
    // The result is not passed on: a failure is logged and its text left in lastFileError.
    runFile(config->contentFile("GAMEOBJECT_DIRECTORY", "GAMEOBJECT_FILEEXTENSION", name));
}

void LuaManager::loadConfiguration()
{
    if (!Config::getSingletonPtr())
        new Config();
    // The first error is the one to show: what follows from it says less.
    std::string failure;
    if (runFile("config.lua") != 0)
        failure = lastFileError;

    // luabind leaves the error value on the stack when a call fails, so the height is noted here
    // and restored after the handlers have read the message.
    const int top = lua_gettop(state);
    try {
        luabind::object config = luabind::globals(state)["config"];
        if (!failure.empty()) {
            // Reported already.
        } else if (luabind::type(config) != LUA_TTABLE) {
            failure = "config.lua does not define the table \"config\"";
        } else {
            luabind::object make = config["make"];
            if (luabind::type(make) != LUA_TFUNCTION) {
                failure = "config.lua: the table \"config\" has no function \"make\"";
            } else {
                // A Lua error inside make arrives as luabind::error, with its message on top of
                // the stack.
                luabind::object result = luabind::call_function<luabind::object>(make);
                if (luabind::type(result) != LUA_TNUMBER)
                    failure = "config.lua: config.make() must return a number";
            }
        }
        // Text equal to lastFileError was already logged by runFile, so only failures found here
        // are logged now.
        if (!failure.empty() && failure != lastFileError)
            Log::error() << "status=1, " << failure;
    } catch (const luabind::error&) {
        const char* message =
            lua_isstring(state, -1) ? lua_tostring(state, -1) : "(error with no message)";
        failure = message;
        // The 11 is the length of "config.lua:". A message such as "config.lua:12: oops" keeps its
        // position and is not prefixed twice.
        if (failure.compare(0, 11, "config.lua:") != 0)
            failure = "config.lua: " + failure;
        Log::error() << "status=1, " << failure;
    } catch (const std::exception& e) {
        failure = std::string("config.lua: ") + e.what();
        Log::error() << "status=1, " << failure;
    }
    lua_settop(state, top);
    // Interrupted by a quit: start-up ends quietly, not with an error box.
    if (HostSystem::quitRequested())
        return;
    if (!failure.empty())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    failure + "\n\nThe configuration could not be loaded.",
                    "LuaManager::loadConfiguration");
    // From here on problems are only logged: a missing folder or extension does not stop the
    // start.
    checkConfiguration();
}

void LuaManager::checkConfiguration()
{
    Config& config = Config::getSingleton();
    static const char* const directories[] = {"GAMEOBJECT_DIRECTORY", "LEVEL_DIRECTORY",
                                              "LEVELBLOCK_DIRECTORY", "LEVELBLOCKTERRAIN_DIRECTORY",
                                              "TEMPLATE_DIRECTORY",   "GESTURE_DIRECTORY",
                                              "SOUND_DIRECTORY",      "AWESOMIUM_DIRECTORY"};
    static const char* const extensions[] = {
        "GAMEOBJECT_FILEEXTENSION", "LEVEL_FILEEXTENSION",
        "LEVELBLOCK_FILEEXTENSION", "LEVELBLOCKTERRAIN_FILEEXTENSION",
        "TEMPLATE_FILEEXTENSION",   "GESTURE_FILEEXTENSION",
        "SOUND_FILEEXTENSION"};
    for (const char* key : directories) {
        std::string directory = config.get(key);
        if (directory.empty()) {
            configLine(std::string(key) + " is not defined: its content is not loaded");
            continue;
        }
        if (directory.back() != '/') {
            configLine(std::string(key) + " \"" + directory + "\" must end with \"/\"; using \"" +
                       directory + "/\"");
            // "content/levels" becomes "content/levels/". It is written back to the configuration
            // because loadContentDirectories joins folder and file name without adding a
            // separator.
            directory += '/';
            config.define(key, directory);
        }
        // With an error code is_directory does not throw; a folder that cannot be examined gives
        // false and is reported as well.
        std::error_code ec;
        if (!std::filesystem::is_directory(directory, ec))
            configLine(std::string(key) + " names the folder \"" + directory +
                       "\", which does not exist");
    }
    for (const char* key : extensions) {
        // Extensions are reported but not changed: "lua" and ".json" both get the message and are
        // still used as given.
        const std::string extension = config.get(key);
        if (extension.empty())
            configLine(std::string(key) + " is not defined: its content is not loaded");
        else if (extension.size() != 4 || extension[0] != '.')
            configLine(std::string(key) + " \"" + extension +
                       "\" should be a dot and three characters, like \".lua\"");
    }
}

void LuaManager::loadContentDirectories()
{
    Config* config = Config::getSingletonPtr();
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    // Null without a factory or with another kind of implementation; the files are then still run,
    // but their names are not recorded.
    auto* names = factory ? dynamic_cast<LuaObjectFactoryImp*>(factory->imp) : nullptr;

    struct Kind {
        const char* directoryKey;
        const char* extensionKey;
        void (LuaObjectFactoryImp::*add)(const std::string&);
    };
    // The order matters to the scripts: by the time level files run, the globals set by game
    // object, terrain and block files are already there.
    static const Kind kinds[] = {
        {"GAMEOBJECT_DIRECTORY", "GAMEOBJECT_FILEEXTENSION",
         &LuaObjectFactoryImp::addGameObjectName},
        {"LEVELBLOCKTERRAIN_DIRECTORY", "LEVELBLOCKTERRAIN_FILEEXTENSION",
         &LuaObjectFactoryImp::addLevelBlockTerrainName},
        {"LEVELBLOCK_DIRECTORY", "LEVELBLOCK_FILEEXTENSION",
         &LuaObjectFactoryImp::addLevelBlockName},
        {"LEVEL_DIRECTORY", "LEVEL_FILEEXTENSION", &LuaObjectFactoryImp::addLevelName},
    };
    for (const Kind& kind : kinds) {
        const std::string directory = config->get(kind.directoryKey);
        const std::string extension = config->get(kind.extensionKey);
        // Reported by checkConfiguration; never list the run folder instead.
        if (directory.empty() || extension.empty())
            continue;
        for (const std::string& file : HostSystem::listDirectory(directory, extension)) {
            // Checked before each file because the quit hook ends only the script that is running,
            // not this loop.
            if (HostSystem::quitRequested())
                return;
            // The content name is the file name less its extension, and names the
            // file's Lua table.
            const std::string name = file.substr(0, file.size() - extension.size());
            if (!isLuaIdentifier(name)) {
                Log::error() << directory << file << ": \"" << name
                             << "\" cannot name a content file: the name is also its Lua "
                                "table's, so use letters a-z and A-Z, digits and \"_\" only, not "
                                "starting with a digit and not a Lua keyword; the file is not "
                                "loaded";
                continue;
            }
            // A file that fails is logged and the loop goes on to the next. Its name is added all
            // the same, as the result is not looked at.
            runFile(directory + file);
            if (names)
                (names->*kind.add)(name);
        }
    }
}

} // namespace Lumbra
