#include "script/LuaObjectFactoryImp.h"

#include "base/Config.h"
#include "core/ComponentFamily.h"
#include "core/GameContext.h"
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/LiveObjects.h"
#include "core/NameHelpers.h"
#include "level/Level.h"
#include "level/LevelBlock.h"
#include "level/LevelBlockTerrain.h"
#include "physics/PhysicsComponent.h"
#include "physics/RagdollComponent.h"
#include "script/LuaManager.h"
#include "script/LuaOwnership.h"
#include "script/ScriptError.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <type_traits>

namespace Lumbra {

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

void reportContentError(const std::string& message)
{
    std::fprintf(stderr, "status=%d, %s\n", 1, message.c_str());
}

// The object a make returned, taken over by the engine, whoever owned it on
// the Lua side. Throws luabind::cast_failed for a value of another class.
template <typename T>
T* takeOver(const luabind::object& value)
{
    if (luabind::type(value) == LUA_TNIL)
        return nullptr;
    T* object = luabind::object_cast<T*>(value);
    LuaOwnership::giveToEngine(value);
    return object;
}

// Calls name.make(fullId) and takes the result over from Lua. Errors in the
// content (no table, no make, a script error, a result of another class) are
// printed in the script error format, naming the file, and give none. Inside
// another make (nested), a script error is passed on instead, so that the
// whole request fails with it.
template <typename T>
T* callMake(const std::string& name, const std::string& fullId, const char* className,
            const std::string& file, bool nested)
{
    LuaManager* manager = LuaManager::getSingletonPtr();
    if (!manager || !manager->state)
        return nullptr;
    lua_State* L = manager->state;
    const int top = lua_gettop(L);
    T* result = nullptr;
    std::string passOn;
    try {
        luabind::object table = luabind::globals(L)[name];
        if (luabind::type(table) != LUA_TTABLE) {
            reportContentError(file + ": the content file defines no table \"" + name + "\"");
        } else {
            luabind::object make = table["make"];
            if (luabind::type(make) != LUA_TFUNCTION)
                reportContentError(file + ": the table \"" + name + "\" has no function \"make\"");
            else
                result = takeOver<T>(luabind::call_function<luabind::object>(make, fullId));
        }
    } catch (const luabind::cast_failed&) {
        reportContentError(file + ": " + name + ".make(\"" + fullId + "\") did not return a " +
                           className);
    } catch (const luabind::error&) {
        std::string message = lua_gettop(L) > top && lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        if (message.empty())
            message = file + ": " + name + ".make(\"" + fullId + "\") failed";
        if (nested)
            passOn = message;
        else
            reportContentError(message);
    } catch (const std::exception& e) {
        reportContentError(file + ": " + name + ".make(\"" + fullId + "\"): " + e.what());
    }
    lua_settop(L, top);
    if (!passOn.empty())
        throw ScriptError(passOn);
    return result;
}

} // namespace

GameObject* LuaObjectFactoryImp::getGameObject(const std::string& name, const std::string& id)
{
    if (!listed(gameObjectNames, name))
        return nullptr;
    if (std::find(building.begin(), building.end(), name) != building.end()) {
        // Only reached from inside a make: the error fails the whole request.
        std::string chain;
        for (const std::string& outer : building)
            chain += outer + " -> ";
        throw ScriptError(gameObjectFile(name) + ": " + chain + name +
                          ": a make asks the factory for \"" + name +
                          "\", which it is building already (endless recursion)");
    }
    GameObject* o =
        request<GameObject>(name, composeID(name, id), "GameObject", gameObjectFile(name), true);
    return o;
}

template <typename T>
T* LuaObjectFactoryImp::request(const std::string& name, const std::string& fullId,
                                const char* className, const std::string& file, bool gameObject)
{
    const bool outermost = building.empty() && buildingOther == 0;
    // Entered for the make's run only, however it ends.
    struct Building {
        LuaObjectFactoryImp& factory;
        bool gameObject;
        Building(LuaObjectFactoryImp& factory, const std::string& name, bool gameObject)
            : factory(factory), gameObject(gameObject)
        {
            if (gameObject)
                factory.building.push_back(name);
            else
                ++factory.buildingOther;
        }
        ~Building()
        {
            if (gameObject)
                factory.building.pop_back();
            else
                --factory.buildingOther;
        }
    };
    T* result = nullptr;
    try {
        Building entered(*this, name, gameObject);
        result = callMake<T>(name, fullId, className, file, !outermost);
    } catch (...) {
        if (outermost)
            dropBuiltInRequest(true);
        throw;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
        if (result)
            registerBuilt(result);
    }
    // A request that failed leaves nothing half-built behind: what its nested requests built
    // goes too.
    if (outermost)
        dropBuiltInRequest(result == nullptr);
    return result;
}

void LuaObjectFactoryImp::dropBuiltInRequest(bool failed)
{
    if (failed)
        for (GameObject* built : builtInRequest)
            if (LiveObjects::contains(built))
                delete built;
    builtInRequest.clear();
}

namespace {
LuaObjectFactoryImp::ComponentMaker& networkComponentMaker()
{
    static LuaObjectFactoryImp::ComponentMaker maker = nullptr;
    return maker;
}
} // namespace

void LuaObjectFactoryImp::setNetworkComponentMaker(ComponentMaker maker)
{
    networkComponentMaker() = maker;
}

void LuaObjectFactoryImp::registerBuilt(GameObject* o)
{
    GameContext* game = GameContext::get();
    // Added after make: it takes the place of one the content file may have added itself.
    if (game && game->isTwoPlayer() && networkComponentMaker())
        o->addGOC(networkComponentMaker()(o->getID() + "network"));
    if (GameObjectCollection* collection = GameObjectCollection::getSingletonPtr())
        collection->add(o);
    // The active player hears of its collisions with every new object that has a body.
    GameObject* player = GameContext::activePlayer();
    if (player && player != o && LiveObjects::contains(player)) {
        auto* playerPhysics =
            dynamic_cast<PhysicsComponent*>(player->getComponent(ComponentFamily::PHYSICS));
        if (playerPhysics && o->getComponent(ComponentFamily::PHYSICS)) {
            playerPhysics->notifyOnCollisionWith(o);
            // Characters pass through the player; only their bones meet.
            auto* ragdoll =
                dynamic_cast<RagdollComponent*>(o->getComponent(ComponentFamily::PHYSICS));
            auto* playerRagdoll = dynamic_cast<RagdollComponent*>(playerPhysics);
            if (ragdoll && playerRagdoll)
                ragdoll->applyRagdollCollisionFilter(playerRagdoll);
        }
    }
    if (!building.empty())
        builtInRequest.push_back(o);
}

std::string LuaObjectFactoryImp::gameObjectFile(const std::string& name) const
{
    return contentFile("GAMEOBJECT_DIRECTORY", "GAMEOBJECT_FILEEXTENSION", name);
}

std::string LuaObjectFactoryImp::contentFile(const char* directoryKey, const char* extensionKey,
                                             const std::string& name) const
{
    Config* config = Config::getSingletonPtr();
    if (!config)
        return name;
    return config->contentFile(directoryKey, extensionKey, name);
}

LevelBlockTerrain* LuaObjectFactoryImp::getLevelBlockTerrain(const std::string& name,
                                                             const std::string& id)
{
    if (!listed(levelBlockTerrainNames, name))
        return nullptr;
    return request<LevelBlockTerrain>(
        name, composeID(name, id), "LevelBlockTerrain",
        contentFile("LEVELBLOCKTERRAIN_DIRECTORY", "LEVELBLOCKTERRAIN_FILEEXTENSION", name), false);
}

LevelBlock* LuaObjectFactoryImp::getLevelBlock(const std::string& name, const std::string& id,
                                               bool composeId)
{
    if (!listed(levelBlockNames, name))
        return nullptr;
    return request<LevelBlock>(
        name, composeId ? composeID(name, id) : id, "LevelBlock",
        contentFile("LEVELBLOCK_DIRECTORY", "LEVELBLOCK_FILEEXTENSION", name), false);
}

Level* LuaObjectFactoryImp::getLevel(const std::string& name, const std::string& id)
{
    if (!listed(levelNames, name))
        return nullptr;
    return request<Level>(name, composeID(name, id), "Level",
                          contentFile("LEVEL_DIRECTORY", "LEVEL_FILEEXTENSION", name), false);
}

} // namespace Lumbra
