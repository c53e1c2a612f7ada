#include "script/LuaObjectFactoryImp.h"

#include "app/Current.h"
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/NameHelpers.h"
#include "script/LuaManager.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>
#include <luabind/adopt_policy.hpp>

#include <algorithm>
#include <cstdio>

namespace Lumbra {

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

void reportContentError(const std::string& message) { std::fprintf(stderr, "status=%d, %s\n", 1, message.c_str()); }

// Calls name.make(fullId) and takes the result over from Lua. Errors in the
// content (no table, no make, a script error, a result of another class) are
// printed in the script error format and give none.
template<typename T>
T* callMake(const std::string& name, const std::string& fullId, const char* className)
{
    LuaManager* manager = LuaManager::getSingletonPtr();
    if (!manager || !manager->state)
        return nullptr;
    lua_State* L = manager->state;
    const int top = lua_gettop(L);
    T* result = nullptr;
    try {
        luabind::object table = luabind::globals(L)[name];
        if (luabind::type(table) != LUA_TTABLE) {
            reportContentError(name + ": the content file defines no table \"" + name + "\"");
        } else {
            luabind::object make = table["make"];
            if (luabind::type(make) != LUA_TFUNCTION)
                reportContentError(name + ": the table \"" + name + "\" has no function \"make\"");
            else
                result = luabind::call_function<T*>(make, fullId)[luabind::adopt(luabind::result)];
        }
    } catch (const luabind::cast_failed&) {
        reportContentError(name + ".make(\"" + fullId + "\") did not return a " + className);
    } catch (const luabind::error&) {
        if (lua_gettop(L) > top)
            LuaManager::reportErrors(L, 1);
        else
            reportContentError(name + ".make(\"" + fullId + "\") failed");
    } catch (const std::exception& e) {
        reportContentError(name + ".make(\"" + fullId + "\"): " + e.what());
    }
    lua_settop(L, top);
    return result;
}

} // namespace

GameObject* LuaObjectFactoryImp::getGameObject(const std::string& name, const std::string& id)
{
    if (!listed(gameObjectNames, name))
        return nullptr;
    GameObject* o = callMake<GameObject>(name, composeID(name, id), "GameObject");
    if (!o)
        return nullptr;
    Current* current = Current::getSingletonPtr();
    if (current && current->multiplayer) {
        // Two-player games give every built object a network component named
        // getID() + "network"; it is added here once networking exists.
    }
    if (GameObjectCollection* collection = GameObjectCollection::getSingletonPtr())
        collection->add(o);
    if (current && current->level) {
        // Collisions between the active player and o are registered here once
        // levels and physics components exist.
    }
    return o;
}

LevelBlockTerrain* LuaObjectFactoryImp::getLevelBlockTerrain(const std::string& name, const std::string& id)
{
    // Terrains, blocks and levels are built here once their classes exist.
    if (!listed(levelBlockTerrainNames, name))
        return nullptr;
    (void)id;
    return nullptr;
}

LevelBlock* LuaObjectFactoryImp::getLevelBlock(const std::string& name, const std::string& id, bool composeId)
{
    if (!listed(levelBlockNames, name))
        return nullptr;
    (void)id;
    (void)composeId;
    return nullptr;
}

Level* LuaObjectFactoryImp::getLevel(const std::string& name, const std::string& id)
{
    if (!listed(levelNames, name))
        return nullptr;
    (void)id;
    return nullptr;
}

} // namespace Lumbra
