#pragma once
#include "script/ScriptComponent.h"

#include <map>
#include <string>

struct lua_State;

#include <luabind/object_fwd.hpp>

namespace Lumbra {

class Event;

// Runs a Lua function whenever an event of its type reaches the owner.
class LuaScriptComponent : public ScriptComponent {
public:
    explicit LuaScriptComponent(const std::string& id);
    ~LuaScriptComponent() override;

    void beforeOwnerChange() override;
    void afterOwnerChange() override;

    // Replaces an earlier function for type; subscribes at once when owned.
    void addLuaEventListener(const std::string& type, const luabind::object& fn);
    // Calls the function stored for e's type; a script error is printed and
    // delivery goes on.
    void onLuaEvent(Event* e);

private:
    void subscribe(const std::string& type);
    void release(int ref);

    // Registry references into the Lua manager's state, so no script object
    // outlives the state it belongs to.
    std::map<std::string, int> luaListeners;
    lua_State* state = nullptr;
};

} // namespace Lumbra
