#pragma once

struct lua_State;

namespace Lumbra {

// The script classes of the script layer and of the object model ("print",
// "getConfig", "GameObject", "LuaScriptComponent", ...). Registered first: the
// other folders' classes derive from "GameObjectComponent".
class ScriptBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
