#include "script/LuaManager.h"

#include "app/Config.h"
#include "app/HostSystem.h"
#include "script/LuaObjectFactoryImp.h"
#include "script/ObjectFactory.h"

#include <OGRE/OgreException.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
#include <luabind/luabind.hpp>

#include <cstdio>

template<> Lumbra::LuaManager* Ogre::Singleton<Lumbra::LuaManager>::msSingleton = nullptr;

namespace Lumbra {

LuaManager::LuaManager()
{
    state = luaL_newstate();
    luabind::open(state);
    luaL_openlibs(state);
    // Objects made by scripts belong to the engine: nothing may ever be collected.
    lua_gc(state, LUA_GCSTOP, 0);
    try {
        registerBindings();
        loadConfiguration();
        loadContentDirectories();
    } catch (...) {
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
    if (status != 0) {
        const char* message = lua_isstring(L, -1) ? lua_tostring(L, -1) : nullptr;
        std::fprintf(stderr, "status=%d, %s\n", status, message ? message : "(error with no message)");
        lua_pop(L, 1);
    }
    return status;
}

int LuaManager::runFile(const std::string& path)
{
    int status = luaL_loadfile(state, path.c_str());
    if (status == 0)
        status = lua_pcall(state, 0, 0, 0);
    return reportErrors(state, status == 0 ? 0 : 1);
}

void LuaManager::runGameObjectFile(const std::string& name)
{
    Config* config = Config::getSingletonPtr();
    if (!config)
        return;
    runFile(config->get("GAMEOBJECT_DIRECTORY") + name + config->get("GAMEOBJECT_FILEEXTENSION"));
}

void LuaManager::loadConfiguration()
{
    if (!Config::getSingletonPtr())
        new Config();
    runFile("config.lua");

    const int top = lua_gettop(state);
    std::string failure;
    try {
        luabind::object config = luabind::globals(state)["config"];
        if (luabind::type(config) != LUA_TTABLE) {
            failure = "config.lua does not define the table \"config\"";
        } else {
            luabind::object make = config["make"];
            if (luabind::type(make) != LUA_TFUNCTION) {
                failure = "config.lua: the table \"config\" has no function \"make\"";
            } else {
                luabind::object result = luabind::call_function<luabind::object>(make);
                if (luabind::type(result) != LUA_TNUMBER)
                    failure = "config.lua: config.make() must return a number";
                else
                    (void)luabind::object_cast<int>(result);
            }
        }
    } catch (const luabind::error&) {
        const char* message = lua_isstring(state, -1) ? lua_tostring(state, -1) : "(error with no message)";
        failure = std::string("config.lua: ") + message;
    } catch (const std::exception& e) {
        failure = std::string("config.lua: ") + e.what();
    }
    lua_settop(state, top);
    if (!failure.empty()) {
        std::fprintf(stderr, "status=%d, %s\n", 1, failure.c_str());
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "The configuration could not be loaded: " + failure, "LuaManager::loadConfiguration");
    }
}

void LuaManager::loadContentDirectories()
{
    Config* config = Config::getSingletonPtr();
    ObjectFactory* factory = ObjectFactory::getSingletonPtr();
    auto* names = factory ? dynamic_cast<LuaObjectFactoryImp*>(factory->imp) : nullptr;

    struct Kind {
        const char* directoryKey;
        const char* extensionKey;
        void (LuaObjectFactoryImp::*add)(const std::string&);
    };
    static const Kind kinds[] = {
        {"GAMEOBJECT_DIRECTORY", "GAMEOBJECT_FILEEXTENSION", &LuaObjectFactoryImp::addGameObjectName},
        {"LEVELBLOCKTERRAIN_DIRECTORY", "LEVELBLOCKTERRAIN_FILEEXTENSION",
         &LuaObjectFactoryImp::addLevelBlockTerrainName},
        {"LEVELBLOCK_DIRECTORY", "LEVELBLOCK_FILEEXTENSION", &LuaObjectFactoryImp::addLevelBlockName},
        {"LEVEL_DIRECTORY", "LEVEL_FILEEXTENSION", &LuaObjectFactoryImp::addLevelName},
    };
    for (const Kind& kind : kinds) {
        const std::string directory = config->get(kind.directoryKey);
        const std::string extension = config->get(kind.extensionKey);
        for (const std::string& file : HostSystem::listDirectory(directory, extension)) {
            // The content name is the file name less its four-character extension.
            const std::string name = file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
            runFile(directory + file);
            if (names)
                (names->*kind.add)(name);
        }
    }
}

} // namespace Lumbra
