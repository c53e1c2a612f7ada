#include "script/LuaObjectFactoryImp.h"

#include "base/Config.h"
#include "base/Log.h"
#include "core/GameObject.h"
#include "core/GameObjectCollection.h"
#include "core/LiveObjects.h"
#include "core/NameHelpers.h"
#include "script/LuaManager.h"
#include "script/LuaOwnership.h"
#include "script/ScriptError.h"

extern "C" {
#include <lua.h>
}
#include <luabind/luabind.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Lumbra {

namespace {

void reportContentError(const std::string& message)
{
    Log::error() << "status=1, " << message;
}

// The object a make returned, taken over by the engine, whoever owned it on
// the Lua side. Throws luabind::cast_failed for a value of another class.
void* takeOver(const luabind::object& value, LuaObjectFactoryImp::Cast cast)
{
    if (luabind::type(value) == LUA_TNIL)
        return nullptr;
    void* object = cast(value);
    LuaOwnership::giveToEngine(value);
    return object;
}

// Calls name.make(fullId) and takes the result over from Lua. Errors in the
// content (no table, no make, a script error, a result of another class) are
// printed in the script error format, naming the file, and give none. Inside
// another make (nested), a script error is passed on instead, so that the
// whole request fails with it; except for a game object's, which costs that object
// only: a block is not lost to one broken kind of what stands in it.
void* callMake(const std::string& name, const std::string& fullId, const char* className,
               const std::string& file, bool nested, LuaObjectFactoryImp::Cast cast)
{
    LuaManager* manager = LuaManager::getSingletonPtr();
    if (!manager || !manager->state)
        return nullptr;
    lua_State* L = manager->state;
    const int top = lua_gettop(L);
    void* result = nullptr;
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
                result = takeOver(luabind::call_function<luabind::object>(make, fullId), cast);
        }
    } catch (const luabind::cast_failed&) {
        reportContentError(file + ": " + name + ".make(\"" + fullId + "\") did not return a " +
                           className);
    } catch (const luabind::error&) {
        std::string message = lua_gettop(L) > top && lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        if (message.empty())
            message = file + ": " + name + ".make(\"" + fullId + "\") failed";
        if (nested && std::strcmp(className, "GameObject") != 0)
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

bool LuaObjectFactoryImp::listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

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
    return static_cast<GameObject*>(request(name, composeID(name, id), "GameObject",
                                            gameObjectFile(name), true,
                                            [](const luabind::object& value) -> void* {
                                                return luabind::object_cast<GameObject*>(value);
                                            }));
}

void* LuaObjectFactoryImp::request(const std::string& name, const std::string& fullId,
                                   const char* className, const std::string& file, bool gameObject,
                                   Cast cast)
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
    void* result = nullptr;
    const std::size_t builtBefore = builtInRequest.size();
    try {
        Building entered(*this, name, gameObject);
        result = callMake(name, fullId, className, file, !outermost, cast);
    } catch (...) {
        if (outermost)
            dropBuiltInRequest(true);
        throw;
    }
    // A nested object that failed takes what it built along; its maker goes on without it.
    if (!outermost && !result) {
        for (std::size_t i = builtBefore; i < builtInRequest.size(); ++i)
            if (LiveObjects::contains(builtInRequest[i]))
                delete builtInRequest[i];
        builtInRequest.resize(std::min(builtBefore, builtInRequest.size()));
    }
    if (gameObject && result)
        registerBuilt(static_cast<GameObject*>(result));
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
std::vector<LuaObjectFactoryImp::BuildStep>& buildSteps()
{
    static std::vector<LuaObjectFactoryImp::BuildStep> steps;
    return steps;
}
} // namespace

void LuaObjectFactoryImp::addBuildStep(BuildStep step)
{
    auto& steps = buildSteps();
    if (std::find(steps.begin(), steps.end(), step) == steps.end())
        steps.push_back(step);
}

void LuaObjectFactoryImp::registerBuilt(GameObject* o)
{
    for (BuildStep step : buildSteps())
        step(o);
    if (GameObjectCollection* collection = GameObjectCollection::getSingletonPtr())
        collection->add(o);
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

} // namespace Lumbra
