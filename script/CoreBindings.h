#pragma once

struct lua_State;

namespace Lumbra {

// The object model's script classes: "GameObject", "GameObjectComponent" and "Character". The
// object model knows no Lua, so the layer that brings Lua registers them, first: every other
// folder's classes build on them.
class CoreBindings {
public:
    static void registerClasses(lua_State* state);
};

} // namespace Lumbra
