/*
 * Keeps Lua functions by event type and calls the matching one when the owner raises such an
 * event. Functions are held as registry references, so Lua does not collect them while they are
 * stored. Subscriptions follow the owner: they are removed before it changes and made again from
 * the stored map afterwards, so functions can be added before there is an owner.
 */
#include "script/LuaScriptComponent.h"

#include "core/Event.h"
#include "core/GameObject.h"
#include "script/LuaManager.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <luabind/object.hpp>

namespace Lumbra {

namespace {
// The state is gone (or replaced) once the manager that made it is destroyed.
bool stateAlive(lua_State* L)
{
    LuaManager* manager = LuaManager::getSingletonPtr();
    return L && manager && manager->state == L;
}
} // namespace

LuaScriptComponent::LuaScriptComponent(const std::string& id) : ScriptComponent(id) {}

LuaScriptComponent::~LuaScriptComponent()
{
    if (GameObject* o = getOwner())
        o->removeEventListenersOf(this);
    for (auto& entry : luaListeners)
        release(entry.second);
}

void LuaScriptComponent::release(int ref)
{
    // Closing a state frees its registry with it, so a reference into a state that is gone needs
    // no release, and its pointer must not be used.
    if (stateAlive(state))
        luaL_unref(state, LUA_REGISTRYINDEX, ref);
}

void LuaScriptComponent::beforeOwnerChange()
{
    // Leaving an owner must leave no listener behind on it.
    if (GameObject* o = getOwner())
        o->removeEventListenersOf(this);
}

void LuaScriptComponent::afterOwnerChange()
{
    if (!getOwner())
        return;
    for (const auto& entry : luaListeners)
        subscribe(entry.first);
}

void LuaScriptComponent::subscribe(const std::string& type)
{
    getOwner()->addEventListener(type, this, &LuaScriptComponent::onLuaEvent);
}

void LuaScriptComponent::addLuaEventListener(const std::string& type, const luabind::object& fn)
{
    lua_State* L = fn.interpreter();
    if (!L)
        return;
    // A reference is a number with meaning in one state only, so those from an earlier state
    // cannot stay beside the new one.
    if (state && state != L) {
        for (auto& entry : luaListeners)
            release(entry.second);
        luaListeners.clear();
    }
    state = L;
    fn.push(L);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    auto it = luaListeners.find(type);
    if (it != luaListeners.end()) {
        release(it->second);
        it->second = ref;
    } else {
        luaListeners.emplace(type, ref);
    }
    if (getOwner())
        subscribe(type);
}

void LuaScriptComponent::onLuaEvent(Event* e)
{
    if (!e || !stateAlive(state))
        return;
    auto it = luaListeners.find(e->getType());
    // Clearing the map on a change of state leaves the owner's subscriptions, so an event can
    // arrive without a function.
    if (it == luaListeners.end())
        return;
    const int top = lua_gettop(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, it->second);
    if (lua_pcall(state, 0, 1, 0) != 0)
        LuaManager::reportErrors(state, 1);
    // Drops the function's one result, so repeated events do not grow the stack.
    lua_settop(state, top);
}

} // namespace Lumbra
