#pragma once

struct lua_State;

namespace Lumbra {

// The script classes of the script layer ("print", "getConfig",
// "LuaScriptComponent", ...). Registered right after the object model's
// (CoreBindings), whose "GameObjectComponent" its components derive from.
class ScriptBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
